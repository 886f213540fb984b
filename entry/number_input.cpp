/*
 * Number input dialog whose field admits only digits and the minus sign. "OK" goes through
 * acceptNumber, which checks the text with checkNumberEntry and keeps the dialog open on an error.
 * inputNumber runs it modally and returns the stored value only after acceptance.
 */
#include "entry/number_input.h"

#include "ui_number_input.h"

#include "common/dialog_parent.h"
#include "common/form_conventions.h"
#include "common/user_interaction.h"
#include "entry/number_entry.h"

namespace ravaru {

Tfrm_Inp::Tfrm_Inp(const QString& title, const QString& prompt, int value, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::Tfrm_Inp>()), m_value(value) {
    m_ui->setupUi(this);
    new FormConventions(this);
    setWindowTitle(title);
    m_ui->lblSzoveg->setText(prompt);
    m_ui->edtSzam->setValidator(new CharacterSetValidator(kDigits + QLatin1Char('-'), m_ui->edtSzam));
    m_ui->edtSzam->setText(QString::number(value));
    // Selected, so that typing replaces the preset number.
    m_ui->edtSzam->selectAll();
    // "OK" does not accept directly; acceptNumber decides whether the dialog closes.
    connect(m_ui->btnOK, &QPushButton::clicked, this, &Tfrm_Inp::acceptNumber);
    connect(m_ui->btnMegsem, &QPushButton::clicked, this, &QDialog::reject);
}

Tfrm_Inp::~Tfrm_Inp() = default;

void Tfrm_Inp::acceptNumber() {
    const NumberEntry entry = checkNumberEntry(m_ui->edtSzam->text());
    // On failure the message is shown, focus returns to the field and the dialog stays open.
    if (!entry.value) {
        ui().showError(entry.error);
        m_ui->edtSzam->setFocus();
        return;
    }
    // m_value changes only after a passed check, so until then value() holds the preset.
    m_value = *entry.value;
    accept();
}

std::optional<int> inputNumber(const QString& title, const QString& prompt, int value, QWidget* parent) {
    // The number is read from the dialog before it is destroyed at the end of this call.
    Tfrm_Inp dialog(title, prompt, value, dialogParent(parent));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.value();
}

} // namespace ravaru
