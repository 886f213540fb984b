#pragma once

#include <QByteArray>

namespace ravaru {

// Upper or lower case of UTF-8 text, letter by letter as QString::toUpper / toLower do it.
// ASCII and the two-byte letters (Hungarian and the other Latin, Greek and Cyrillic ones)
// are folded on the bytes; other text goes through QString. Used by the database's UPPER
// and LOWER, which run once per field and row of a search.
QByteArray foldCaseUtf8(const char* text, int bytes, bool upper);

} // namespace ravaru
