/*
 * Runs SQL through the psql program and reads back its timings. run writes all statements into one
 * script behind \timing on, with query output sent to /dev/null. It runs psql once, collects every
 * "Time: … ms" line in order and sums those lines per group. number runs a single statement in
 * unaligned, tuples-only mode and reads the one value it prints.
 */
#include "bench/bare_psql.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <stdexcept>

namespace ravaru::bench {

namespace {

QByteArray runPsql(const QString& address, const QStringList& arguments) {
    QProcess psql;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8")); // a decimal point in \timing
    env.insert(QStringLiteral("PGCLIENTENCODING"), QStringLiteral("UTF8"));
    psql.setProcessEnvironment(env);
    psql.start(QStringLiteral("psql"),
               QStringList{QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                           QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-d"), address} +
                   arguments);
    // A missing psql program fails here rather than at the exit check.
    if (!psql.waitForStarted())
        throw std::runtime_error("psql cannot be started");
    psql.waitForFinished(-1);
    // ON_ERROR_STOP makes psql stop with a nonzero status at the first failing statement, so a bad
    // statement throws with psql's error text.
    if (psql.exitStatus() != QProcess::NormalExit || psql.exitCode() != 0)
        throw std::runtime_error("psql failed: " + psql.readAllStandardError().toStdString());
    return psql.readAllStandardOutput();
}

} // namespace

BarePsql::BarePsql(QString address) : m_address(std::move(address)) {}

std::vector<double> BarePsql::run(const std::vector<QStringList>& groups) const {
    QTemporaryFile script;
    if (!script.open())
        throw std::runtime_error("cannot write the psql script");
    script.write("\\timing on\n\\o /dev/null\n");
    for (const QStringList& group : groups)
        for (QString statement : group) {
            statement = statement.trimmed();
            // psql runs a statement only when it reaches a semicolon; trimming first lets a
            // trailing one be seen, so none is doubled.
            if (!statement.endsWith(QLatin1Char(';')))
                statement += QLatin1Char(';');
            script.write(statement.toUtf8() + '\n');
        }
    script.flush();
    const QString output = QString::fromUtf8(runPsql(m_address, {QStringLiteral("-f"), script.fileName()}));
    static const QRegularExpression timeLine(QStringLiteral("^Time: ([0-9.]+) ms"),
                                             QRegularExpression::MultilineOption);
    std::vector<double> times;
    // Timings are matched to statements by order alone. A group of two takes the next two lines:
    // 1.2 and 3.4 ms give 4.6.
    for (auto it = timeLine.globalMatch(output); it.hasNext();)
        times.push_back(it.next().captured(1).toDouble());
    std::vector<double> out;
    std::size_t at = 0;
    for (const QStringList& group : groups) {
        double sum = 0;
        for (int i = 0; i < group.size(); ++i, ++at) {
            if (at >= times.size())
                throw std::runtime_error("psql printed fewer timings than statements");
            sum += times[at];
        }
        out.push_back(sum);
    }
    return out;
}

long long BarePsql::number(const QString& statement) const {
    // Output that is not a whole number gives 0 from toLongLong.
    return runPsql(m_address, {QStringLiteral("-A"), QStringLiteral("-t"), QStringLiteral("-c"), statement})
        .trimmed()
        .toLongLong();
}

} // namespace ravaru::bench
