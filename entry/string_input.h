#pragma once

#include <QChar>
#include <QDialog>
#include <QString>
#include <memory>
#include <optional>

namespace Ui {
class Tfrm_InpStr;
}

namespace ravaru {

// Letter case of the string input dialog's field.
enum class LetterCase {
    AsTyped,            // the text is taken as typed
    UpperCaseIdentifier // every change is turned into an upper-case identifier
};

// The string input dialog: the prompt above one edit field, "OK" (Enter) and "Mégsem" (Escape).
class Tfrm_InpStr : public QDialog {
    Q_OBJECT

public:
    // A password character other than the null character is shown for every typed one.
    Tfrm_InpStr(const QString& title, const QString& prompt, const QString& text, QChar passwordCharacter,
                LetterCase letterCase, QWidget* parent = nullptr);
    ~Tfrm_InpStr() override;

    QString text() const;

private:
    void followLetterCase(const QString& text);

    std::unique_ptr<Ui::Tfrm_InpStr> m_ui;
    LetterCase m_letterCase;
};

// Shows the string input dialog; the text on "OK", nothing when cancelled.
std::optional<QString> inputString(const QString& title, const QString& prompt, const QString& text,
                                   QChar passwordCharacter = QChar(),
                                   LetterCase letterCase = LetterCase::AsTyped, QWidget* parent = nullptr);

} // namespace ravaru
