#pragma once

#include "bench/bare_sqlite.h"
#include "bench/bench_options.h"

#include <QMap>
#include <QString>
#include <vector>

namespace ravaru::bench {

// The bare engine's times; each list reopening is the row count plus the first page, kept
// apart as well to show which of the two costs.
struct BareFigures {
    std::vector<double> openIncoming;
    std::vector<double> openIncomingCpu;
    std::vector<double> keysCpu;
    std::vector<double> openIncomingCount;
    std::vector<double> openAll;
    std::vector<double> keys; // runs x keystrokes, in keystroke order
    std::vector<double> keysCount;
    std::vector<double> keysPage;
    std::vector<double> start;
    QMap<QString, long long> wordRows;

    void addOpen(std::vector<double>& total, std::vector<double>* countOnly, double count, double page) {
        total.push_back(count + page);
        if (countOnly)
            countOnly->push_back(count);
    }
    void addKey(double count, double page) {
        keys.push_back(count + page);
        keysCount.push_back(count);
        keysPage.push_back(page);
    }
};

// The list's statements through the sqlite3 library on the store file; with `withStart`
// also the sqlite3 program's start with them (when that program is installed).
BareFigures measureBareSqlite(const Options& o, const QString& storeFile, BareSqlite::Upper upper,
                              bool withStart);
// The same statements in psql on the PostgreSQL store, and psql's start with them.
BareFigures measureBarePostgres(const Options& o);

} // namespace ravaru::bench
