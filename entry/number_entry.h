#pragma once

#include <QLocale>
#include <QString>
#include <QValidator>
#include <optional>

namespace ravaru {

// The outcome of checking the text of the number input field when "OK" is pressed: either the
// integer to return, or the message to show while the dialog stays open.
struct NumberEntry {
    std::optional<int> value;
    QString error;
};

// Spaces are ignored; the rest must read as a decimal number in the locale's format and must not
// exceed 2147483647. The returned integer is then made of the text's digits alone, so a minus
// sign does not reach it ("-5" gives 5) and a fraction gives 0.
NumberEntry checkNumberEntry(const QString& text, const QLocale& locale = QLocale());

// The text with every character removed that `allowed` does not hold.
QString keepCharacters(const QString& text, const QString& allowed);

// Lets only the given characters into a line edit: a typed character outside the set is
// discarded, and pasted text keeps only the characters of the set.
class CharacterSetValidator : public QValidator {
    Q_OBJECT

public:
    CharacterSetValidator(QString allowed, QObject* parent);
    State validate(QString& input, int& position) const override;

private:
    QString m_allowed;
};

inline const QString kDigits = QStringLiteral("0123456789");

} // namespace ravaru
