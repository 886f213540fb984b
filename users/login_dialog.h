#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class Tfrm_Login;
}

namespace ravaru {

// The login dialog: user code and password are checked against table felhasznalo; "OK"
// accepts the dialog once they match, after filling the user name and rights of the settings
// record. "Új jelszó" lets the user change his own password; he then logs in with the new one.
// Enter in an edit box moves to the next control, Enter on a button presses it, Escape cancels.
class Tfrm_Login : public QDialog {
    Q_OBJECT

public:
    explicit Tfrm_Login(QWidget* parent = nullptr);
    ~Tfrm_Login() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void checkLogin();
    void changePassword();

    std::unique_ptr<Ui::Tfrm_Login> m_ui;
};

// Shows the login dialog modally. True when the user logged in: the user name and the two
// rights of beall() are then filled. False when the dialog was closed without a login; the
// program then ends. Throws DbError with the engine's text, before showing anything, when
// table felhasznalo cannot be read.
bool runLogin(QWidget* parent = nullptr);

} // namespace ravaru
