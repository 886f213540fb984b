#pragma once

#include "bench/registry_data.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace ravaru::bench {

// The texts typed into the quick search, letter by letter.
inline const QStringList kDefaultWords = {QStringLiteral("kov"), QStringLiteral("lev"),
                                          QStringLiteral("szám"), QStringLiteral("önkor"),
                                          QStringLiteral("határoz")};

// What the benchmark measures and how often.
struct Options {
    QString sqliteFolder;
    QString postgresAddress;
    int year = DataShape().lastYear;
    int openRuns = 30;
    int typingRuns = 4;
    int startRuns = 8;
    QStringList words = kDefaultWords;
};

// One keystroke: the word being typed and the text in the field after it.
struct Keystroke {
    QString word;
    QString typed;
};

// Every keystroke of typing the words one after the other.
std::vector<Keystroke> keystrokesOf(const QStringList& words);

} // namespace ravaru::bench
