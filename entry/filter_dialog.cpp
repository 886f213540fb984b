/*
 * Filter dialog whose group list is filled once at construction. Its controls keep their values
 * across runs, and on "OK" they are turned into a condition by filterCondition. run returns the
 * empty text on cancel. done normalises the main number field before every close, so the condition
 * is built from the normalised text.
 */
#include "entry/filter_dialog.h"

#include "ui_filter_dialog.h"

#include "common/clock.h"
#include "common/form_conventions.h"
#include "common/nullable.h"
#include "common/statements.h"
#include "entry/number_entry.h"

namespace ravaru {

Tfrm_Szur::Tfrm_Szur(QWidget* parent, const QString& connection)
    : QDialog(parent), m_ui(std::make_unique<Ui::Tfrm_Szur>()) {
    m_ui->setupUi(this);
    new FormConventions(this);
    // Non-digits are dropped as they are typed or pasted, so the field holds only digits or
    // nothing.
    m_ui->edtFoszam->setValidator(new CharacterSetValidator(kDigits, m_ui->edtFoszam));
    // Sorted, so that both backends offer the groups in the same order.
    fillChoices(m_ui->cbCsoport,
                QStringLiteral("SELECT DISTINCT csoport_nev FROM ravaru WHERE torolve=") +
                    sqlString(QStringLiteral("N")) + QStringLiteral(" ORDER BY 1;"),
                connection);
    // Only the first run starts on today; later runs show the day last chosen.
    m_ui->calDatum->setSelectedDate(Clock::today());
    connect(m_ui->btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->btnMegsem, &QPushButton::clicked, this, &QDialog::reject);
}

Tfrm_Szur::~Tfrm_Szur() = default;

QString Tfrm_Szur::run() {
    m_ui->chkDatum->setFocus();
    // Cancelling gives the same empty text as "OK" with no box ticked.
    if (exec() != QDialog::Accepted)
        return {};
    return filterCondition(choices());
}

void Tfrm_Szur::clearChecks() {
    m_ui->chkDatum->setChecked(false);
    m_ui->chkNyomtatni->setChecked(false);
    m_ui->chkFoszam->setChecked(false);
    m_ui->chkCsoport->setChecked(false);
}

bool Tfrm_Szur::markedOnly() const {
    return m_ui->chkNyomtatni->isChecked();
}

FilterChoices Tfrm_Szur::choices() const {
    return {m_ui->chkNyomtatni->isChecked(), m_ui->chkDatum->isChecked(),    m_ui->calDatum->selectedDate(),
            m_ui->chkCsoport->isChecked(),   m_ui->cbCsoport->currentText(), m_ui->chkFoszam->isChecked(),
            m_ui->edtFoszam->text()};
}

void Tfrm_Szur::done(int result) {
    // Closed either way, an emptied main number field shows 0 again.
    m_ui->edtFoszam->setText(mainNumberText(m_ui->edtFoszam->text()));
    QDialog::done(result);
}

} // namespace ravaru
