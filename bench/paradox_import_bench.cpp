// Times "2. Verzióváltás" on a Paradox data folder of N registry records: the import into a new
// store, then the schema upgrade and the index rebuild. The Paradox tables are written first
// with pxlib (not timed as part of the import).
//
//   paradox_import_bench [records] [--postgres postgresql://user@host:port/maintenance-db]
//
// Records default to 1,000,000, ten years of realistic registry data. Without --postgres the
// store is the SQLite file in the Paradox folder; with it, a database paradox_import_bench is
// created on that server and dropped at the end.
#include "bench/records_bench_main.h"
#include "bench/registry_data.h"
#include "common/app_error.h"
#include "common/connection.h"
#include "common/sql.h"
#include "data/schema.h"
#include "maint/maint_commands.h"
#include "maint/operation_report.h"
#include "tests/maint/paradox_writer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <sys/resource.h>

using namespace ravaru;

namespace {

// Notes the time of every closing message: the import's summary, the upgrade's and the
// rebuild's.
double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

class TimingReport : public OperationReport {
public:
    explicit TimingReport(QString folder) : m_folder(std::move(folder)) { m_timer.start(); }
    QList<double> marks;    // seconds since the start
    QList<double> cpuMarks; // processor seconds of this process at the same moments
    QStringList errors;
    QString summary;

    void setStatus(const QString&) override {}
    void setProgressMaximum(int) override {}
    void stepProgress() override {}
    void resetProgress() override {}
    void showError(const QString& text) override { errors.append(text); }
    void showMessage(const QString& text) override {
        marks.append(m_timer.nsecsElapsed() / 1e9);
        cpuMarks.append(processCpuSeconds());
        if (summary.isEmpty())
            summary = text;
    }
    QString chooseFolder(const QString&) override { return m_folder; }

private:
    QString m_folder;
    QElapsedTimer m_timer;
};

int paradoxType(const schema::Field& field) {
    switch (field.type) {
    case schema::FieldType::Int:
        return pxfLong;
    case schema::FieldType::AutoInc:
        return pxfAutoInc;
    case schema::FieldType::Date:
        return pxfDate;
    case schema::FieldType::Char:
        return pxfAlpha;
    }
    return pxfAlpha;
}

QVariant value(const bench::Cell& cell, const schema::Field& field) {
    if (std::holds_alternative<int>(cell))
        return std::get<int>(cell);
    if (const auto* text = std::get_if<std::string>(&cell)) {
        const QString s = QString::fromStdString(*text);
        if (field.type == schema::FieldType::Date)
            return QDate::fromString(s, Qt::ISODate);
        return s;
    }
    return {};
}

// One Paradox table of the schema's table `name` with the given columns and rows; large
// tables get the largest data blocks Paradox has, as the registry's own table had.
template <typename ForEach>
void writeTable(const QString& folder, const QString& name, const std::vector<std::string>& columns,
                ForEach forEach, int blockKb, qint64 expectedRecords) {
    const schema::Table* table = schema::table(name);
    QVector<test::ParadoxColumn> paradoxColumns;
    QVector<const schema::Field*> fields;
    for (const std::string& c : columns) {
        const schema::Field* f = table->field(QString::fromStdString(c));
        fields.append(f);
        paradoxColumns.append({f->name, paradoxType(*f), f->type == schema::FieldType::Char ? f->width : 0});
    }
    test::ParadoxWriter writer(QDir(folder).filePath(name + QStringLiteral(".DB")), paradoxColumns, 1250,
                               static_cast<int>(table->primaryKey.size()), blockKb, 0, expectedRecords);
    QVariantList values(fields.size());
    forEach([&](const bench::Row& row) {
        for (int i = 0; i < fields.size(); ++i)
            values[i] = value(row[static_cast<size_t>(i)], *fields.at(i));
        writer.add(values);
    });
}

int run(int records, const QString& server) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("paradox"));
    QDir().mkpath(folder);

    bench::DataShape shape;
    shape.recordsPerYear = std::max(1, records / shape.years());
    const bench::RegistryData data(shape);
    QElapsedTimer writing;
    writing.start();
    writeTable(
        folder, QStringLiteral("ravaru"), bench::RegistryData::recordColumns(),
        [&](const auto& take) { data.forEachRecord(take); }, 32, shape.records());
    // The master tables with every field of the current layout: the generator leaves out
    // those that the registry does not fill.
    for (const bench::TableRows& master : data.masterTables()) {
        const schema::Table* table = schema::table(QString::fromStdString(master.table));
        std::vector<std::string> columns;
        std::vector<int> source;
        for (const schema::Field& f : table->fields) {
            columns.push_back(f.name.toStdString());
            const auto at = std::find(master.columns.begin(), master.columns.end(), columns.back());
            source.push_back(at == master.columns.end() ? -1 : static_cast<int>(at - master.columns.begin()));
        }
        writeTable(
            folder, table->name, columns,
            [&](const auto& take) {
                bench::Row full(columns.size());
                for (const bench::Row& row : master.rows) {
                    for (size_t i = 0; i < columns.size(); ++i)
                        full[i] = source[i] < 0 ? bench::Cell{} : row[static_cast<size_t>(source[i])];
                    take(full);
                }
            },
            0, static_cast<qint64>(master.rows.size()));
    }
    std::printf("Paradox folder of %lld records written with pxlib in %.1f s\n", shape.records(),
                writing.nsecsElapsed() / 1e9);

    QString target = folder;
    if (!server.isEmpty()) {
        bench::adminExec(server, QStringLiteral("DROP DATABASE IF EXISTS paradox_import_bench WITH (FORCE)"));
        bench::adminExec(server, QStringLiteral("CREATE DATABASE paradox_import_bench"));
        QUrl url(server);
        url.setPath(QStringLiteral("/paradox_import_bench"));
        target = url.toString();
    }

    const double cpuStart = processCpuSeconds();
    TimingReport report(folder);
    runUpgradeCommand(target, report);
    if (!report.errors.isEmpty() || report.marks.size() != 3) {
        std::fprintf(stderr, "the tool failed: %s\n", qPrintable(report.errors.join(QLatin1Char('\n'))));
        return 1;
    }
    std::printf("%s\n", qPrintable(report.summary));
    std::printf("on %s:\n", server.isEmpty() ? "SQLite" : "PostgreSQL");
    // Elapsed time, and the processor time of this process (on PostgreSQL the server's own
    // work is not in it), which a machine busy with other work does not inflate.
    const char* steps[] = {"import of the Paradox tables", "schema upgrade", "index rebuild"};
    for (int i = 0; i < 3; ++i)
        std::printf("  %-28s %8.2f s elapsed %8.2f s processor%s\n", steps[i],
                    report.marks.at(i) - (i ? report.marks.at(i - 1) : 0.0),
                    report.cpuMarks.at(i) - (i ? report.cpuMarks.at(i - 1) : cpuStart),
                    i == 0 ? "   (target 30 s)" : "");
    if (!server.isEmpty())
        bench::adminExec(server, QStringLiteral("DROP DATABASE IF EXISTS paradox_import_bench WITH (FORCE)"));
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    return bench::recordsBenchMain(argc, argv, "paradox_import_bench", &run);
}
