#include "users/login_dialog.h"

#include "ui_login_dialog.h"

#include "common/app_error.h"
#include "common/beall.h"
#include "common/form_conventions.h"
#include "common/sql.h"
#include "common/user_interaction.h"
#include "users/credentials.h"
#include "users/form_support.h"

#include <QKeyEvent>

namespace ravaru {

Tfrm_Login::Tfrm_Login(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::Tfrm_Login>()) {
    m_ui->setupUi(this);
    new FormConventions(this);
    maskPasswords(this);
    connect(m_ui->btnOK, &QPushButton::clicked, this, &Tfrm_Login::checkLogin);
    connect(m_ui->btnUjJelszo, &QPushButton::clicked, this, &Tfrm_Login::changePassword);
    connect(m_ui->btnMegsem, &QPushButton::clicked, this, &QDialog::reject);
    m_ui->edtFelhasznalo->setFocus();
}

Tfrm_Login::~Tfrm_Login() = default;

void Tfrm_Login::keyPressEvent(QKeyEvent* event) {
    // A focused button takes Enter itself; an edit box passes it on to here.
    if (isPlainEnter(event)) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Tfrm_Login::checkLogin() {
    try {
        if (verifyLogin(m_ui->edtFelhasznalo->text(), m_ui->edtJelszo->text(), beall()))
            accept();
    } catch (const AppError& e) {
        ui().showError(e.message());
    }
}

void Tfrm_Login::changePassword() {
    try {
        changeOwnPassword(m_ui->edtFelhasznalo->text(), m_ui->edtJelszo->text(), beall());
    } catch (const AppError& e) {
        ui().showError(e.message());
    }
}

bool runLogin(QWidget* parent) {
    // Read the table before showing the dialog: a store whose user table cannot be read ends the
    // start-up with the engine's message rather than with a dialog that nobody can pass.
    Sql().scalarInteger(QStringLiteral("SELECT COUNT(*) FROM felhasznalo;"), 0);
    Tfrm_Login dialog(parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace ravaru
