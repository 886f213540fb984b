/*
 * Small text helpers for fields, display, numbers, file names and printer bytes. Several of them
 * map characters through the Windows-1250 and code page 852 tables from code_page.h, and a
 * character missing from a table is treated as out of range.
 */
#include "common/text_routines.h"

#include "common/code_page.h"

#include <QRegularExpression>

namespace ravaru {

namespace {

bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

QString field(const QString& separators, const QString& text, int n) {
    QString result;
    if (n < 1)
        return result;
    // counter holds the number of the field being read, and each separator moves it to the next
    // field. With separators ',' and text 'a,,b', n = 3 gives 'b'.
    int counter = 1;
    for (const QChar c : text) {
        if (separators.contains(c))
            ++counter;
        else if (counter == n)
            result.append(c);
    }
    return result;
}

QString shortenForDisplay(const QString& text, int n) {
    if (text.size() <= n)
        return text;
    // For 'abcdefghij' and n = 8 the result is 'abc' + '...' + 'ij'.
    return text.left(3) + QStringLiteral("...") + text.right(qMax(0, n - 6));
}

QString removeSpaces(const QString& text) {
    QString result = text;
    result.remove(QLatin1Char(' '));
    return result;
}

QString replaceCharacter(const QVariant& value, QChar from, QChar to) {
    if (value.isNull())
        return {};
    QString result = value.toString();
    result.replace(from, to);
    return result;
}

QString numericCharacters(const QString& text) {
    QString result;
    for (const QChar c : text) {
        if (isAsciiDigit(c) || c == QLatin1Char(',') || c == QLatin1Char('.'))
            result.append(c);
    }
    return result;
}

int parseInteger(const QString& text) {
    bool ok = false;
    // Only digits and separators survive, so ' 12 db' reads as 12, while '1,5' fails toInt and
    // gives 0.
    const int n = numericCharacters(text).trimmed().toInt(&ok);
    return ok ? n : 0;
}

int countCharacter(QChar c, const QString& text) {
    return static_cast<int>(text.count(c));
}

QString joinLines(const QString& text, const QString& separator) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.split(lineBreak);
    // split leaves an empty last piece after a trailing break. Dropping it keeps 'a\nb\n' with
    // separator ';' as 'a;b;', which the chop turns into 'a;b'.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QString result;
    for (const QString& line : std::as_const(lines))
        result += line + separator;
    result.chop(1);
    return result;
}

QString fileNameSafe(const QString& text) {
    static const QString hyphenated = QStringLiteral(" !\"#%&'*+/:?@\\");
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (hyphenated.contains(c)) {
            result.append(QLatin1Char('-'));
            continue;
        }
        const std::optional<uchar> code = windows1250().code(c);
        result.append(!code || *code >= 129 ? QChar(u'_') : c);
    }
    return result.toLower();
}

QByteArray dosLetters(const QString& text) {
    static const QString hungarian = QStringLiteral("ÁÉÍÓÖŐÚÜŰáéíóöőúüű");
    QByteArray result;
    result.reserve(text.size());
    for (const QChar c : text) {
        // Control characters are checked first, so a tab or line break never reaches the code-page
        // lookups.
        if (c.unicode() < 32)
            result.append(' ');
        else if (hungarian.contains(c))
            result.append(static_cast<char>(*codePage852().code(c)));
        else
            result.append(static_cast<char>(windows1250().code(c).value_or('?')));
    }
    return result;
}

QString upperCaseIdentifier(const QString& text) {
    static const QString accented = QStringLiteral("ÁÉÍÓŐÖÚŰÜ");
    static const QString plain = QStringLiteral("AEIOOOUUU");
    QString result;
    result.reserve(text.size());
    for (const QChar original : text) {
        // Upper-casing comes first so that lower-case accented letters meet the accented table,
        // e.g. 'ő' → 'Ő' → 'O'. The accented and plain strings are matched index by index.
        QChar c = original.toUpper();
        if (c == QLatin1Char('"') || c == QLatin1Char('\''))
            c = QLatin1Char(' ');
        else if (const qsizetype i = accented.indexOf(c); i >= 0)
            c = plain.at(i);
        else if (const std::optional<uchar> code = windows1250().code(c); !code || *code > 128)
            c = QLatin1Char('#');
        result.append(c);
    }
    return result;
}

bool startsSearch(QChar c) {
    // Lower-casing first lets 'A' and 'Á' start a search just as 'a' and 'á' do.
    const QChar lower = c.toLower();
    if ((lower >= u'0' && lower <= u'9') || (lower >= u'a' && lower <= u'z'))
        return true;
    return QStringView(u"áéíóöőúüű").contains(lower);
}

} // namespace ravaru
