#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace ravaru {

// The n-th field (counted from 1) of a text whose fields are delimited by any character of
// `separators`. Consecutive separators delimit empty fields; a missing field or n < 1 gives "".
QString field(const QString& separators, const QString& text, int n);

// A text of at most n characters is shown whole; a longer one becomes its first three
// characters, "..." and its last n - 6 characters (n characters in all).
QString shortenForDisplay(const QString& text, int n);

// The text with every space removed.
QString removeSpaces(const QString& text);

// The value as text with every `from` replaced by `to`; NULL gives "".
QString replaceCharacter(const QVariant& value, QChar from, QChar to);

// Only the digits, commas and full stops of the text.
QString numericCharacters(const QString& text);

// The numeric characters of the text read as a decimal integer; 0 when they are empty or
// not an integer (a comma or full stop among them, or out of range).
int parseInteger(const QString& text);

// How many times c occurs in the text.
int countCharacter(QChar c, const QString& text);

// The lines of a multi-line text (CR LF, LF or CR breaks; a final break adds no line), each
// followed by the separator, with the last character of the result removed: a one-character
// separator thus stands only between the lines.
QString joinLines(const QString& text, const QString& separator);

// A file name made of the text: space and ! " # % & ' * + / : ? @ \ become "-", every
// character whose Windows-1250 code is 129 to 255 becomes "_" (so does a character that
// Windows-1250 lacks; the euro sign, code 128, stays), and the result is lower-cased.
QString fileNameSafe(const QString& text);

// The text in the bytes a code page 852 label printer expects: the Hungarian accented letters
// in their code page 852 codes, control characters below 32 as spaces, every other character
// in its Windows-1250 code ("?" when Windows-1250 lacks it).
QByteArray dosLetters(const QString& text);

// Upper case (letter by letter, so the length stays), quotes and apostrophes as spaces, the
// Hungarian accented capitals as their plain letters, and every remaining character above
// Windows-1250 code 128 (or missing from it) as "#".
QString upperCaseIdentifier(const QString& text);

// True for the characters that, typed in a list's grid, start a search: after turning to lower
// case, a digit, a letter a–z or one of á é í ó ö ő ú ü ű.
bool startsSearch(QChar c);

} // namespace ravaru
