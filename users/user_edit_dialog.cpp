/*
 * Dialog that edits one user and hands the edits to saveUser on OK. The constructor copies the
 * record into the boxes, and editedUser reads them back into a UserRecord. storeUser passes that
 * record, the confirmation box and the original code to saveUser. It accepts only when saveUser
 * returns an empty text, so a refused input leaves the dialog open with its boxes as typed. The
 * table is held by reference and must outlive the dialog.
 */
#include "users/user_edit_dialog.h"

#include "ui_user_edit_dialog.h"

#include "common/form_conventions.h"
#include "common/user_interaction.h"
#include "users/form_support.h"
#include "users/user_edit_rules.h"

#include <QKeyEvent>
#include <QShortcut>

namespace ravaru {

Tfrm_FelhasznaloSzerkeszt::Tfrm_FelhasznaloSzerkeszt(const UserTable& table, const UserRecord& user,
                                                     std::optional<QString> originalCode, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::Tfrm_FelhasznaloSzerkeszt>()), m_table(table),
      m_originalCode(std::move(originalCode)) {
    m_ui->setupUi(this);
    new FormConventions(this);
    maskPasswords(this);
    m_ui->edtFelhasznalo->setText(user.felhasznalo);
    m_ui->cbRendszergazda->setChecked(user.rendszergazda);
    m_ui->cbTorzsszerkeszt->setChecked(user.torzsSzerkeszt);
    m_ui->edtFelhasznaloNev->setText(user.felhasznaloNev);
    m_ui->edtJelszo->setText(user.jelszo);
    // The confirmation is a copy of the stored password, so an unchanged existing user passes
    // checkUserInput. For a record without a password both boxes start empty, and the check
    // refuses it until a password is typed twice.
    m_ui->edtJelszoUjra->setText(m_ui->edtJelszo->text());
    connect(m_ui->btnOK, &QPushButton::clicked, this, &Tfrm_FelhasznaloSzerkeszt::storeUser);
    connect(m_ui->btnMegsem, &QPushButton::clicked, this, &QDialog::reject);
    // Ctrl+Enter presses "OK" wherever the focus is, a focused button included.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)})
        connect(new QShortcut(keys, this), &QShortcut::activated, m_ui->btnOK, &QPushButton::click);
    m_ui->edtFelhasznalo->setFocus();
}

Tfrm_FelhasznaloSzerkeszt::~Tfrm_FelhasznaloSzerkeszt() = default;

UserRecord Tfrm_FelhasznaloSzerkeszt::editedUser() const {
    return {m_ui->edtFelhasznalo->text(), m_ui->edtFelhasznaloNev->text(), m_ui->edtJelszo->text(),
            m_ui->cbRendszergazda->isChecked(), m_ui->cbTorzsszerkeszt->isChecked()};
}

void Tfrm_FelhasznaloSzerkeszt::keyPressEvent(QKeyEvent* event) {
    // A focused button takes Enter itself; the edit and check boxes pass it on to here.
    if (isPlainEnter(event)) {
        // Enter in a box moves focus on rather than accepting, so only OK or Ctrl+Enter stores the
        // user.
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Tfrm_FelhasznaloSzerkeszt::storeUser() {
    const QString refusal = saveUser(m_table, editedUser(), m_ui->edtJelszoUjra->text(), m_originalCode);
    if (!refusal.isEmpty()) {
        ui().showError(refusal);
        return;
    }
    accept();
}

} // namespace ravaru
