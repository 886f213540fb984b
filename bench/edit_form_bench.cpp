// Benchmark of the record edit form on a registry store: opening the form for a new record (its
// window shown, every suggestion list ready to answer), the first answers of the suggestion
// lists, the lists read whole in the background, and saving a new record. Prints median and
// 95th percentile of each.
//
//   edit_form_bench --store <data folder or postgresql://address> [--year <n>] [--runs <n>]
//   edit_form_bench --store <...> --verify <n>
//
// The records the benchmark saves are deleted again at the end. --verify compares, for n typed
// beginnings drawn from the stored values, what each indexed list offers with what its whole
// list would offer.
#include "bench/statistics.h"
#include "common/app_error.h"
#include "common/app_paths.h"
#include "common/beall.h"
#include "common/db_location.h"
#include "common/sql.h"
#include "data/history_read.h"
#include "data/record_rules.h"
#include "data/store.h"
#include "entry/record_edit_form.h"
#include "entry/record_edit_storage.h"
#include "entry/record_suggestion_box.h"
#include "entry/record_suggestion_rules.h"
#include "entry/record_suggestions.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTimer>
#include <cstdio>
#include <map>

using namespace ravaru;
using ravaru::bench::summarize;

namespace {

void say(const QString& text) {
    std::printf("%s\n", qPrintable(text));
    // Flushed after every line, so each result appears as soon as it is measured.
    std::fflush(stdout);
}

void row(const QString& what, const std::vector<double>& timings) {
    const bench::Summary s = summarize(timings);
    // Width -52 left-aligns the label; the figures are right-aligned in 10 columns with one
    // decimal.
    say(QStringLiteral("%1 %2 %3 %4 %5")
            .arg(what, -52)
            .arg(s.count, 5)
            .arg(s.median, 10, 'f', 1)
            .arg(s.p95, 10, 'f', 1)
            .arg(s.max, 10, 'f', 1));
}

double since(const QElapsedTimer& clock) {
    return double(clock.nsecsElapsed()) / 1e6;
}

// Lets the window paint and the queued deliveries arrive.
void settle() {
    QApplication::processEvents();
    QApplication::processEvents();
}

// Returns at once if the lists are already there. Otherwise a local event loop runs until the form
// signals their arrival or the timeout fires, and then the flag is read again, so false means the
// timeout ended the wait.
bool waitForBackgroundLists(Tfrm_Szerkeszt& form, int timeoutMs) {
    if (form.backgroundListsLoaded())
        return true;
    QEventLoop loop;
    QObject::connect(&form, &Tfrm_Szerkeszt::backgroundListsArrived, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return form.backgroundListsLoaded();
}

// Typing into a list as the line edit announces it; the values it then offers.
QStringList type(SuggestionBox* box, const QString& text) {
    box->lineEdit()->setText(text);
    // setText does not emit textEdited, which Qt emits only for user edits, so it is emitted here
    // to drive the box the way typing would.
    Q_EMIT box->lineEdit()->textEdited(text);
    return box->offered();
}

int run(const QString& storeText, int year, int runs) {
    openStore(kRavaruConnection, DbLocation::parse(storeText));
    const Sql sql;
    // Year 0 means the store's latest year, or 2024 when the query gives no value.
    if (year == 0)
        year = sql.scalarInteger(QStringLiteral("SELECT MAX(ev) FROM ravaru;"), 2024);
    beall().ev = year;
    beall().mezok = QStringLiteral("IIIIIIIIIIIIIIIII");
    beall().felhasznalo = QStringLiteral("bench");
    say(QStringLiteral("Store %1: %2 records, year %3 with %4")
            .arg(DbLocation::parse(storeText).displayName())
            .arg(sql.scalarInteger(QStringLiteral("SELECT COUNT(*) FROM ravaru;"), 0))
            .arg(year)
            .arg(sql.scalarInteger(QStringLiteral("SELECT COUNT(*) FROM ravaru WHERE ev=%1;").arg(year), 0)));
    say(QStringLiteral("%1 %2 %3 %4 %5")
            .arg(QStringLiteral("ms"), -52)
            .arg(QStringLiteral("runs"), 5)
            .arg(QStringLiteral("median"), 10)
            .arg(QStringLiteral("p95"), 10)
            .arg(QStringLiteral("max"), 10));

    // Typical beginnings: one, two and three letters, and a long one.
    const QStringList typed{QStringLiteral("a"), QStringLiteral("Sz"), QStringLiteral("kov"),
                            QStringLiteral("számla 20")};
    const QStringList indexed{QStringLiteral("targy"), QStringLiteral("kitol"), QStringLiteral("hova"),
                              QStringLiteral("tarolo"), QStringLiteral("intezkedesre")};

    std::vector<double> open;
    std::vector<double> background;
    std::vector<double> dropDown;
    std::map<QString, std::vector<double>> typing;
    // Every run builds a fresh form, so the open time includes creating it. The background time
    // runs from the same start, so it includes the open time.
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        Tfrm_Szerkeszt form({});
        form.startNewRecord(0);
        form.show();
        settle();
        open.push_back(since(clock));
        if (!waitForBackgroundLists(form, 30000))
            say(QStringLiteral("the lists read in the background did not arrive in 30 s"));
        background.push_back(since(clock));

        // Each indexed list gets every typed beginning in turn; its text is then cleared so the
        // drop-down is timed on the list with nothing typed.
        for (const QString& column : indexed) {
            auto* box = form.findChild<SuggestionBox*>(column);
            for (const QString& text : typed) {
                QElapsedTimer keystroke;
                keystroke.start();
                type(box, text);
                typing[column + QStringLiteral(" \"") + text + QLatin1Char('"')].push_back(since(keystroke));
            }
            type(box, QString());
            QElapsedTimer drop;
            drop.start();
            box->showPopup();
            dropDown.push_back(since(drop));
            box->hidePopup();
        }
        // The form is closed without saving, so this loop leaves the store unchanged.
        form.reject();
    }
    row(QStringLiteral("open the form for a new record"), open);
    row(QStringLiteral("  ... until the three whole lists arrived"), background);
    row(QStringLiteral("drop-down of an indexed list (200 values)"), dropDown);
    for (const auto& [what, timings] : typing)
        row(QStringLiteral("typing into ") + what, timings);

    // The next history line number is noted before any save, so the cleanup can delete every
    // history line written from here on.
    const int firstLine = sql.scalarInteger(QStringLiteral("SELECT MAX(naplo) FROM naplo;"), 0) + 1;
    std::vector<double> save;
    QList<int> saved;
    for (int i = 0; i < runs; ++i) {
        Tfrm_Szerkeszt form({});
        form.startNewRecord(0);
        form.show();
        settle();
        form.findChild<SuggestionBox*>(QStringLiteral("targy"))
            ->setEditText(QStringLiteral("Mérési tétel %1 – árvíztűrő tükörfúrógép").arg(i));
        form.findChild<SuggestionBox*>(QStringLiteral("kitol"))->setEditText(QStringLiteral("O'Brien Kft."));
        QElapsedTimer clock;
        clock.start();
        form.accept();
        save.push_back(since(clock));
        // Only accepted saves are listed for deletion at the end.
        if (form.result() == QDialog::Accepted)
            saved.append(form.record().value(QStringLiteral("ravaru")).toInt());
        waitForBackgroundLists(form, 30000);
    }
    row(QStringLiteral("save a new record"), save);

    // The store's part of a save, with its history line and without: the same record inserted
    // by the form's storage, alternately through each.
    std::vector<double> withHistory;
    std::vector<double> withoutHistory;
    // Even iterations store with a history line and odd ones without, so with 30 runs there are 60
    // inserts, 30 of each, interleaved under the same conditions.
    for (int i = 0; i < 2 * runs; ++i) {
        QSqlRecord record = emptyRecord();
        applyNewRecordDefaults(record,
                               newRecordDefaults(sql, year, beall().felhasznalo, QDate::currentDate()));
        record.setValue(QStringLiteral("targy"),
                        QStringLiteral("Mérési tétel %1 – árvíztűrő tükörfúrógép").arg(i));
        record.setValue(QStringLiteral("kitol"), QStringLiteral("O'Brien Kft."));
        QElapsedTimer clock;
        clock.start();
        if (i % 2 == 0) {
            saveNewRecord(record);
            withHistory.push_back(since(clock));
        } else {
            insertRecord(record);
            withoutHistory.push_back(since(clock));
        }
        // These records are listed with the form's saves, so the cleanup deletes them too.
        saved.append(record.value(QStringLiteral("ravaru")).toInt());
    }
    row(QStringLiteral("store a new record with its history line"), withHistory);
    row(QStringLiteral("store a new record without history"), withoutHistory);

    // The history of a record (the edit form's page "Előzmények").
    std::vector<double> reading;
    // Histories are read round-robin over the saved numbers; with none saved, nothing is read.
    for (int i = 0; i < runs && !saved.isEmpty(); ++i) {
        QElapsedTimer clock;
        clock.start();
        [[maybe_unused]] const QList<history::Item> items =
            history::recordHistory({saved.at(i % saved.size()), year});
        reading.push_back(since(clock));
    }
    row(QStringLiteral("read a record's history"), reading);

    // Each record is deleted by its number and the working year.
    for (const int number : saved)
        sql.execute(QStringLiteral("DELETE FROM ravaru WHERE ravaru=%1 AND ev=%2;").arg(number).arg(year));
    // The benchmark's own history lines go too, the last ones of the chain.
    sql.execute(QStringLiteral("DELETE FROM naplo WHERE naplo>%1;").arg(firstLine - 1));
    Connection::close(kRavaruConnection);
    return saved.size() == runs ? 0 : 1;
}

// What the index seeks offer against a filter of the whole list, for typed beginnings of
// stored values in small letters, in capitals and as stored.
int verify(const QString& storeText, int samples) {
    // Checks the indexed source against a filter over the whole list. For each column, random
    // beginnings of stored values are drawn in small letters, in capitals or as stored. The
    // ordered lists are then compared, up to kTypedMatches entries each.
    openStore(kRavaruConnection, DbLocation::parse(storeText));
    const TextOrder order = storeTextOrder();
    // A fixed seed draws the same beginnings on every run, so any difference can be repeated.
    QRandomGenerator random(20240917);
    int mismatches = 0;
    // Only targy also takes values from deleted records; the other lists leave them out.
    for (const auto& [column, deletedToo] : {std::pair{QStringLiteral("targy"), true},
                                             {QStringLiteral("kitol"), false},
                                             {QStringLiteral("hova"), false},
                                             {QStringLiteral("tarolo"), false},
                                             {QStringLiteral("intezkedesre"), false}}) {
        QStringList whole;
        QSqlQuery query = Sql().query(distinctValuesSql(column, deletedToo));
        while (query.next())
            if (!query.value(0).isNull())
                whole.append(query.value(0).toString());
        IndexedSuggestions source(column, deletedToo, order);
        int checked = 0;
        for (int i = 0; i < samples && !whole.isEmpty(); ++i) {
            const QString value = whole.at(int(random.bounded(int(whole.size()))));
            // bounded(6) gives 0 to 5, so beginnings are 1 to 6 characters long; for a shorter
            // value, left() returns the whole value.
            QString typed = value.left(1 + int(random.bounded(6)));
            const int spelling = int(random.bounded(3));
            typed = spelling == 0 ? typed.toLower() : spelling == 1 ? typed.toUpper() : typed;
            QStringList expected;
            for (const QString& candidate : whole) {
                // A candidate has to pass both Qt's case-insensitive test and
                // beginsWithIgnoringCase. Matches are collected in the whole list's order and stop
                // at kTypedMatches, because the comparison below also checks order.
                if (candidate.startsWith(typed, Qt::CaseInsensitive) &&
                    beginsWithIgnoringCase(candidate, typed))
                    expected.append(candidate);
                if (expected.size() == SuggestionBox::kTypedMatches)
                    break;
            }
            const QStringList offered = source.startingWith(typed, SuggestionBox::kTypedMatches);
            ++checked;
            // QStringList equality checks length, order and each text, so any reordering counts as
            // a difference.
            if (offered != expected) {
                ++mismatches;
                say(QStringLiteral("%1 \"%2\": %3 offered, %4 expected")
                        .arg(column, typed)
                        .arg(offered.size())
                        .arg(expected.size()));
            }
        }
        say(QStringLiteral("%1: %2 distinct values, %3 typed beginnings checked")
                .arg(column)
                .arg(whole.size())
                .arg(checked));
    }
    say(QStringLiteral("%1 differences").arg(mismatches));
    Connection::close(kRavaruConnection);
    return mismatches == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption store(QStringLiteral("store"),
                                   QStringLiteral("Data folder or PostgreSQL address."),
                                   QStringLiteral("location"));
    const QCommandLineOption year(QStringLiteral("year"), QStringLiteral("Working year (the store's last)."),
                                  QStringLiteral("n"));
    const QCommandLineOption runs(QStringLiteral("runs"), QStringLiteral("Repetitions (30)."),
                                  QStringLiteral("n"));
    const QCommandLineOption check(
        QStringLiteral("verify"),
        QStringLiteral("Compare the suggestions for n typed beginnings with the whole lists."),
        QStringLiteral("n"));
    parser.addOptions({store, year, runs, check});
    parser.process(app);
    if (!parser.isSet(store))
        parser.showHelp(1);
    // Positions are neither read nor written: no settings file.
    appPaths().settingsFile.clear();
    try {
        if (parser.isSet(check))
            return verify(parser.value(store), parser.value(check).toInt());
        // An unset year reads as 0, which run() turns into the store's latest year; runs defaults
        // to 30.
        return run(parser.value(store), parser.value(year).toInt(),
                   parser.isSet(runs) ? parser.value(runs).toInt() : 30);
    } catch (const AppError& error) {
        // Program errors are printed and exit with 2; other exceptions are not caught here.
        say(error.message());
        return 2;
    }
}
