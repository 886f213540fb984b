/*
 * Builds the date input dialog from its designer form and presets its picker. inputDate runs the
 * dialog modally on the stack and reads the picker only after an accepted close.
 */
#include "entry/date_input.h"

#include "ui_date_input.h"

#include "common/dialog_parent.h"
#include "common/form_conventions.h"
#include "entry/date_pickers.h"

namespace ravaru {

Tfrm_Datumbe::Tfrm_Datumbe(const QDate& date, const QString& title, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::Tfrm_Datumbe>()) {
    m_ui->setupUi(this);
    new FormConventions(this);
    // With an empty title the dialog keeps the title its form gives.
    if (!title.isEmpty())
        setWindowTitle(title);
    m_ui->imgKep->setPixmap(calendarPicture(this));
    preparePicker(m_ui->dtpDatum, date);
    connect(m_ui->btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->btnMegsem, &QPushButton::clicked, this, &QDialog::reject);
}

Tfrm_Datumbe::~Tfrm_Datumbe() = default;

QDate Tfrm_Datumbe::date() const {
    return m_ui->dtpDatum->date();
}

std::optional<QDate> inputDate(const QDate& date, const QString& title, QWidget* parent) {
    // The dialog lives only for this call, so the picked date is read before it is destroyed.
    Tfrm_Datumbe dialog(date, title, dialogParent(parent));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.date();
}

} // namespace ravaru
