/*
 * Asks the user for one line of text in a modal dialog, optionally masked and optionally turned
 * into an upper-case identifier while it is typed. The constructor builds the form, connects
 * textChanged to followLetterCase before the starting text is put in, and connects the two buttons
 * to accept and reject. inputString runs the dialog with exec and turns acceptance into a value
 * and cancellation into an empty optional.
 */
#include "entry/string_input.h"

#include "ui_string_input.h"

#include "common/dialog_parent.h"
#include "common/form_conventions.h"
#include "common/text_routines.h"

#include <QIcon>
#include <QStyle>

namespace ravaru {

Tfrm_InpStr::Tfrm_InpStr(const QString& title, const QString& prompt, const QString& text,
                         QChar passwordCharacter, LetterCase letterCase, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::Tfrm_InpStr>()), m_letterCase(letterCase) {
    m_ui->setupUi(this);
    new FormConventions(this);
    setWindowTitle(title);
    m_ui->imgKep->setPixmap(QIcon::fromTheme(QStringLiteral("accessories-text-editor"),
                                             style()->standardIcon(QStyle::SP_FileIcon))
                                .pixmap(32, 32));
    m_ui->lblSzoveg->setText(prompt);
    // A null QChar means plain echo; any other character switches the field to password echo, and
    // the style sheet gets the character's Unicode number.
    if (!passwordCharacter.isNull()) {
        m_ui->edtSzoveg->setEchoMode(QLineEdit::Password);
        m_ui->edtSzoveg->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: %1; }")
                                           .arg(passwordCharacter.unicode()));
    }
    // Connected before setText below, so the starting text goes through followLetterCase as well.
    connect(m_ui->edtSzoveg, &QLineEdit::textChanged, this, &Tfrm_InpStr::followLetterCase);
    m_ui->edtSzoveg->setText(text);
    connect(m_ui->btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->btnMegsem, &QPushButton::clicked, this, &QDialog::reject);
}

Tfrm_InpStr::~Tfrm_InpStr() = default;

QString Tfrm_InpStr::text() const {
    return m_ui->edtSzoveg->text();
}

void Tfrm_InpStr::followLetterCase(const QString& text) {
    if (m_letterCase != LetterCase::UpperCaseIdentifier)
        return;
    const QString identifier = upperCaseIdentifier(text);
    // Setting the text only when it differs ends the recursion: setText emits textChanged again,
    // and the converted text then equals itself.
    if (identifier != text)
        m_ui->edtSzoveg->setText(identifier);
    // Moves the cursor to the end without selecting, so typing goes on after a replaced text.
    m_ui->edtSzoveg->end(false);
}

std::optional<QString> inputString(const QString& title, const QString& prompt, const QString& text,
                                   QChar passwordCharacter, LetterCase letterCase, QWidget* parent) {
    Tfrm_InpStr dialog(title, prompt, text, passwordCharacter, letterCase, dialogParent(parent));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.text();
}

} // namespace ravaru
