#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace ravaru::bench {

// PostgreSQL used through psql, without Qt or any layer of the program: the bare engine that
// the program's figures are compared with. Times are psql's own \timing (client round trip,
// rows received and discarded), in one session, so connecting is not counted.
class BarePsql {
public:
    explicit BarePsql(QString address);

    // Runs every group of statements in one psql session; returns each group's milliseconds
    // (the sum of its statements' times) in order.
    std::vector<double> run(const std::vector<QStringList>& groups) const;
    // The first column of the first row of one statement, as a number.
    long long number(const QString& statement) const;

private:
    QString m_address;
};

} // namespace ravaru::bench
