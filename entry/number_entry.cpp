/*
 * Checks the number field's text and filters the characters of line edits. checkNumberEntry
 * validates with a strict locale parse as a double, then takes the integer through parseInteger.
 * CharacterSetValidator strips characters outside its set with keepCharacters and keeps the cursor
 * at the same place.
 */
#include "entry/number_entry.h"

#include "common/text_routines.h"

#include <cmath>
#include <limits>

namespace ravaru {

NumberEntry checkNumberEntry(const QString& text, const QLocale& locale) {
    constexpr int maximum = std::numeric_limits<int>::max();
    const QString compact = removeSpaces(text);
    QLocale strict = locale;
    // A group separator makes the text invalid instead of being skipped.
    strict.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    // Parsing as a double lets values past the int range still read, so they get the size message
    // rather than the format one.
    const double number = strict.toDouble(compact, &ok);
    if (!ok || !std::isfinite(number))
        return {std::nullopt, QStringLiteral("Nem megfelelő érték.")};
    // For example "3000000000" reads as 3e9, which is above 2147483647.
    if (number > maximum)
        return {std::nullopt, QStringLiteral("Túl nagy érték. Maximum %1 lehet.").arg(maximum)};
    return {parseInteger(compact), {}};
}

QString keepCharacters(const QString& text, const QString& allowed) {
    QString result;
    result.reserve(text.size());
    for (const QChar c : text)
        if (allowed.contains(c))
            result.append(c);
    return result;
}

CharacterSetValidator::CharacterSetValidator(QString allowed, QObject* parent)
    : QValidator(parent), m_allowed(std::move(allowed)) {}

QValidator::State CharacterSetValidator::validate(QString& input, int& position) const {
    const int removedBeforeCursor =
        static_cast<int>(position - keepCharacters(input.left(position), m_allowed).size());
    input = keepCharacters(input, m_allowed);
    position -= removedBeforeCursor;
    // Always Acceptable, because the input has already been reduced to allowed characters.
    return Acceptable;
}

} // namespace ravaru
