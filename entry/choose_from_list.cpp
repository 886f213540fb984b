/*
 * Shows a modal list of lines and reports which one the user picked. The dialog selects the first
 * line. OK and a double-click accept only while a line is actually selected; otherwise OK rejects.
 * chooseFromList runs the dialog and turns a rejection into -1.
 */
#include "entry/choose_from_list.h"

#include "ui_choose_from_list.h"

#include "common/dialog_parent.h"
#include "common/form_conventions.h"

namespace ravaru {

Tfrm_Valaszt::Tfrm_Valaszt(const QString& title, const QStringList& lines, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::Tfrm_Valaszt>()) {
    m_ui->setupUi(this);
    new FormConventions(this);
    setWindowTitle(title);
    m_ui->lbSorok->addItems(lines);
    if (m_ui->lbSorok->count() > 0)
        m_ui->lbSorok->setCurrentRow(0);
    m_ui->lbSorok->setFocus();
    connect(m_ui->btnOK, &QPushButton::clicked, this, &Tfrm_Valaszt::acceptChoice);
    connect(m_ui->btnMegsem, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->lbSorok, &QListWidget::itemDoubleClicked, this, &Tfrm_Valaszt::chooseItem);
}

Tfrm_Valaszt::~Tfrm_Valaszt() = default;

int Tfrm_Valaszt::selectedIndex() const {
    const QListWidgetItem* item = m_ui->lbSorok->currentItem();
    // A line can be current yet deselected, for example after a Ctrl-click, so the selection state
    // is checked as well.
    return item && item->isSelected() ? m_ui->lbSorok->row(item) : -1;
}

void Tfrm_Valaszt::acceptChoice() {
    // An empty list leaves nothing to choose; "OK" then counts as cancelling.
    if (selectedIndex() < 0)
        reject();
    else
        accept();
}

void Tfrm_Valaszt::chooseItem(QListWidgetItem* item) {
    if (item && item->isSelected())
        accept();
}

int chooseFromList(const QString& title, const QStringList& lines, QWidget* parent) {
    Tfrm_Valaszt dialog(title, lines, dialogParent(parent));
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return dialog.selectedIndex();
}

} // namespace ravaru
