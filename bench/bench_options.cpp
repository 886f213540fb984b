/*
 * Turns words into keystrokes, one per letter, each holding the word and the text typed so far:
 * "kov" gives "k", "ko", "kov".
 */
#include "bench/bench_options.h"

namespace ravaru::bench {

std::vector<Keystroke> keystrokesOf(const QStringList& words) {
    std::vector<Keystroke> out;
    for (const QString& word : words)
        for (int n = 1; n <= word.size(); ++n)
            out.push_back({word, word.left(n)});
    return out;
}

} // namespace ravaru::bench
