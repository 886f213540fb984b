/*
 * Runs the document-issue dialog. The constructor presets the date, offers earlier recipients as
 * choices and routes Enter keys through eventFilter. askIssue returns the chosen date and name, or
 * nothing when the dialog is cancelled.
 */
#include "app/issue_dialog.h"

#include "ui_issue_dialog.h"

#include "common/dialog_parent.h"
#include "common/form_conventions.h"
#include "common/statements.h"
#include "entry/date_pickers.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace ravaru {

Tfrm_Kiad::Tfrm_Kiad(const QDate& date, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::Tfrm_Kiad>()) {
    m_ui->setupUi(this);
    new FormConventions(this);
    preparePicker(m_ui->dtpDatum, date);
    // The choices are every distinct recipient stored in the table so far, in sorted order.
    fillChoices(m_ui->cbKinek, QStringLiteral("SELECT DISTINCT kiadva_kinek\nFROM ravaru\nORDER BY 1;"));
    m_ui->cbKinek->lineEdit()->setMaxLength(25);
    // Starts with an empty name even though the list of choices has entries.
    m_ui->cbKinek->setCurrentText(QString());
    for (QWidget* w : {static_cast<QWidget*>(m_ui->dtpDatum), static_cast<QWidget*>(m_ui->cbKinek)})
        w->installEventFilter(this);
    // Key presses reach the combo box's inner line edit, so the line edit needs the filter as well
    // as the combo box.
    m_ui->cbKinek->lineEdit()->installEventFilter(this);
    connect(m_ui->btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->btnMegsem, &QPushButton::clicked, this, &QDialog::reject);
    m_ui->dtpDatum->setFocus();
}

Tfrm_Kiad::~Tfrm_Kiad() = default;

QDate Tfrm_Kiad::date() const {
    return m_ui->dtpDatum->date();
}

QString Tfrm_Kiad::name() const {
    return m_ui->cbKinek->currentText();
}

bool Tfrm_Kiad::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Plain Enter moves on to the next field, and Ctrl+Enter accepts from any field. The key
        // is consumed either way, so the dialog's default button is never pressed by it.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (key->modifiers() & Qt::ControlModifier)
                accept();
            else
                focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

std::optional<Issue> askIssue(const QDate& date, QWidget* parent) {
    Tfrm_Kiad dialog(date, dialogParent(parent));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return Issue{dialog.date(), dialog.name()};
}

} // namespace ravaru
