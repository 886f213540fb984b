// The login dialog driven as a user drives it, on the backend under test.
#include "common/app_error.h"
#include "common/beall.h"
#include "common/form_conventions.h"
#include "common/ini_file.h"
#include "common/user_interaction.h"
#include "tests/users/gui_fixture.h"
#include "tests/users/user_fixture.h"
#include "users/login_dialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace ravaru;
using namespace ravaru::test;

namespace {

// The exact log line expected after a refused login; the "error: " prefix is how the log marks the
// kind of dialog shown.
const QString kInvalid = QStringLiteral("error: Érvénytelen felhasználó, vagy jelszó");

// Finds a child widget by object name; a renamed widget gives null and the test fails where it is
// used.
template <typename T> T* child(QWidget* form, const char* name) {
    return form->findChild<T*>(QString::fromLatin1(name));
}

} // namespace

// The program fixture and user store last for the whole case; each test gets reseeded users, reset
// state and a new dialog.
class TestLoginDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramFixture> m_program;
    std::unique_ptr<UserStore> m_store;
    // Resetting it destroys the dialog, which the runLogin tests need before their own modal
    // dialog is shown.
    std::unique_ptr<Tfrm_Login> m_dialog;

    // Replaces and destroys any earlier dialog; returns whether the new one was shown and active.
    bool openDialog() {
        m_dialog = std::make_unique<Tfrm_Login>();
        return showActive(m_dialog.get());
    }
    QLineEdit* edit(const char* name) { return child<QLineEdit>(m_dialog.get(), name); }
    QPushButton* button(const char* name) { return child<QPushButton>(m_dialog.get(), name); }
    void typeLogin(const QString& code, const QString& password) {
        typeInto(m_dialog.get(), "edtFelhasznalo", code);
        typeInto(m_dialog.get(), "edtJelszo", password);
    }

private Q_SLOTS:
    void initTestCase() {
        m_program = std::make_unique<ProgramFixture>();
        m_store = std::make_unique<UserStore>();
    }
    // Released in reverse order of creation.
    void cleanupTestCase() {
        m_store.reset();
        m_program.reset();
    }

    // Settings changed by a test reach the dialog only when it is opened anew, as the font-size
    // test does.
    void init() {
        seedUsers();
        ProgramFixture::resetState();
        QVERIFY(openDialog());
    }
    // The dialog is destroyed first; any queued answer still unused means a prompt the test
    // expected never appeared.
    void cleanup() {
        m_dialog.reset();
        QVERIFY2(allDialogsAnswered(), "a queued dialog step was left unused");
    }

    void layout() {
        QCOMPARE(m_dialog->objectName(), QStringLiteral("frm_Login"));
        QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Belépés azonosítás"));
        QCOMPARE(button("btnOK")->text(), QStringLiteral("OK"));
        QCOMPARE(button("btnUjJelszo")->text(), QStringLiteral("Új jelszó"));
        QCOMPARE(button("btnMegsem")->text(), QStringLiteral("Mégsem"));
        // Focus starts in the code box.
        QVERIFY(edit("edtFelhasznalo")->hasFocus());
    }

    // The font size is read from the settings when the dialog is made, so it is reopened after the
    // change.
    void fontSizeComesFromTheSettings() {
        beall().betumeret = 10;
        QVERIFY(openDialog());
        QCOMPARE(m_dialog->font().pointSize(), 10);
        QCOMPARE(edit("edtJelszo")->font().pointSize(), 10);
    }

    // The focused box gets kFocusColor; Return moves focus to the password box and the colour
    // follows it, and typed letters show as asterisks.
    void focusColourAndPasswordMask() {
        QCOMPARE(backgroundAtRightEnd(edit("edtFelhasznalo")), kFocusColor);
        QTest::keyClick(edit("edtFelhasznalo"), Qt::Key_Return);
        QVERIFY(edit("edtJelszo")->hasFocus());
        QCOMPARE(backgroundAtRightEnd(edit("edtJelszo")), kFocusColor);
        QVERIFY(backgroundAtRightEnd(edit("edtFelhasznalo")) != kFocusColor);
        QTest::keyClicks(edit("edtJelszo"), QStringLiteral("abc"));
        QCOMPARE(edit("edtJelszo")->displayText(), QStringLiteral("***"));
    }

    // Cases: a password differing only in letter case, an unknown code, an empty password for a
    // user without one, 1000-character inputs, and quote characters in the code with the wrong
    // password.
    void failedLoginKeepsTheDialogOpen_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::newRow("password in other case") << "admin"
                                                << "TITOK1";
        QTest::newRow("unknown user") << "senki"
                                      << "Titok1";
        QTest::newRow("user without password") << "nopass"
                                               << "";
        QTest::newRow("code of 1000 characters") << QString(1000, u'a') << "Titok1";
        QTest::newRow("password of 1000 characters") << "admin" << QString(1000, u'T');
        QTest::newRow("quotes, one wrong") << "o'brien"
                                           << "a'b'c";
    }
    // Each failure logs only the invalid message, leaves the dialog open and rejected, and sets no
    // user or rights; a correct login afterwards is still accepted.
    void failedLoginKeepsTheDialogOpen() {
        QFETCH(QString, code);
        QFETCH(QString, password);
        typeLogin(code, password);
        QTest::mouseClick(button("btnOK"), Qt::LeftButton);
        QCOMPARE(ui().log(), QStringList{kInvalid});
        QVERIFY(m_dialog->isVisible());
        QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
        QCOMPARE(beall().felhasznalo, QString());
        QVERIFY(!beall().rendszergazda);
        // Another attempt is allowed.
        typeLogin(QStringLiteral("admin"), QStringLiteral("Titok1"));
        QTest::mouseClick(button("btnOK"), Qt::LeftButton);
        QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    }

    // Each user gets a different mix of the administrator and master-data rights.
    void keyboardLoginSetsTheRights_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("administrator");
        QTest::addColumn<bool>("masterData");
        QTest::newRow("administrator") << "admin"
                                       << "Titok1" << true << false;
        QTest::newRow("master data only") << "kata"
                                          << "AbC" << false << true;
        QTest::newRow("quotes") << "o'brien"
                                << "a'b\"c" << false << false;
    }
    // Return in the code box moves to the password box, keypad Enter there moves to OK, and Return
    // on OK accepts without any message.
    void keyboardLoginSetsTheRights() {
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(bool, administrator);
        QFETCH(bool, masterData);
        typeText(edit("edtFelhasznalo"), code);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(edit("edtJelszo")->hasFocus());
        typeText(edit("edtJelszo"), password);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(button("btnOK")->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(ui().log(), QStringList());
        QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
        QVERIFY(!m_dialog->isVisible());
        QCOMPARE(beall().felhasznalo, code);
        QCOMPARE(beall().rendszergazda, administrator);
        QCOMPARE(beall().torzsSzerkeszt, masterData);
    }

    // Two queued answers serve the two prompts for the new password.
    void passwordChangeNeedsTheNewPasswordToLogIn() {
        typeLogin(QStringLiteral("kata"), QStringLiteral("AbC"));
        ui().pushAnswer(QStringLiteral("Új'jelszó12"));
        ui().pushAnswer(QStringLiteral("Új'jelszó12"));
        QTest::mouseClick(button("btnUjJelszo"), Qt::LeftButton);
        QCOMPARE(ui().takeLog(), (QStringList{"input: Add meg az új jelszót", "input: Add újra az új jelszót",
                                              "message: Jelszó változtatás kész."}));
        // The stored row is expected to hold the new password's first ten characters,
        // "Új'jelszó1", not all eleven typed.
        QCOMPARE(userRow(QStringLiteral("kata"), QStringLiteral("Új'jelszó1")),
                 QStringLiteral("kata|Kiss Kata|Új'jelszó1|N|I"));
        QVERIFY(m_dialog->isVisible());

        // The password box still holds the old password.
        QTest::mouseClick(button("btnOK"), Qt::LeftButton);
        QCOMPARE(ui().takeLog(), QStringList{kInvalid});
        QVERIFY(m_dialog->isVisible());

        typeInto(m_dialog.get(), "edtJelszo", QStringLiteral("Új'jelszó1"));
        QTest::mouseClick(button("btnOK"), Qt::LeftButton);
        QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
        QCOMPARE(beall().felhasznalo, QStringLiteral("kata"));
    }

    // A wrong current password asks nothing; differing new passwords give an error; a null answer
    // cancels at the first prompt. Each time the stored password stays "AbC".
    void passwordChangeRefusals_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QVariantList>("answers");
        QTest::addColumn<QString>("shown");
        QTest::newRow("wrong current password") << "abc" << QVariantList{} << kInvalid;
        QTest::newRow("new passwords differ")
            << "AbC" << QVariantList{"uj", "UJ"} << "error: A megadott jelszavak nem egyezőek";
        QTest::newRow("cancelled") << "AbC" << QVariantList{QVariant()} << "input: Add meg az új jelszót";
    }
    void passwordChangeRefusals() {
        QFETCH(QString, current);
        QFETCH(QVariantList, answers);
        QFETCH(QString, shown);
        typeLogin(QStringLiteral("kata"), current);
        for (const QVariant& answer : answers)
            ui().pushAnswer(answer);
        QTest::mouseClick(button("btnUjJelszo"), Qt::LeftButton);
        QCOMPARE(ui().log().last(), shown);
        QCOMPARE(userRow(QStringLiteral("kata"), QStringLiteral("AbC")),
                 QStringLiteral("kata|Kiss Kata|AbC|N|I"));
        QVERIFY(m_dialog->isVisible());
    }

    // The steps queued with onModalDialog run once runLogin shows its dialog; an accepted login
    // makes runLogin return true.
    void runLoginReportsTheOutcome() {
        m_dialog.reset();
        onModalDialog([](QDialog* dialog) {
            typeInto(dialog, "edtFelhasznalo", QStringLiteral("admin"));
            typeInto(dialog, "edtJelszo", QStringLiteral("Titok1"));
            QTest::mouseClick(child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
        });
        QVERIFY(runLogin());
        QCOMPARE(beall().felhasznalo, QStringLiteral("admin"));
        QVERIFY(beall().rendszergazda);

        const IniFile ini(appPaths().settingsFile);
        // The dialog position is saved on closing under the frm_Login section.
        QVERIFY(ini.valueExists(QStringLiteral("frm_Login"), QStringLiteral("Left")));
        QVERIFY(ini.valueExists(QStringLiteral("frm_Login"), QStringLiteral("Top")));
    }

    void cancelEndsTheLoginEvenAfterAPasswordChange_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Escape") << true;
        QTest::newRow("Mégsem") << false;
    }
    // Escape and the Mégsem button both end the login with false, but the password already changed
    // stays stored.
    void cancelEndsTheLoginEvenAfterAPasswordChange() {
        QFETCH(bool, escape);
        m_dialog.reset();
        ui().pushAnswer(QStringLiteral("uj"));
        ui().pushAnswer(QStringLiteral("uj"));
        onModalDialog([escape](QDialog* dialog) {
            typeInto(dialog, "edtFelhasznalo", QStringLiteral("kata"));
            typeInto(dialog, "edtJelszo", QStringLiteral("AbC"));
            QTest::mouseClick(child<QPushButton>(dialog, "btnUjJelszo"), Qt::LeftButton);
            if (escape)
                QTest::keyClick(child<QLineEdit>(dialog, "edtJelszo"), Qt::Key_Escape);
            else
                QTest::mouseClick(child<QPushButton>(dialog, "btnMegsem"), Qt::LeftButton);
        });
        QVERIFY(!runLogin());
        QCOMPARE(ui().log().last(), QStringLiteral("message: Jelszó változtatás kész."));
        QCOMPARE(userRow(QStringLiteral("kata"), QStringLiteral("uj")),
                 QStringLiteral("kata|Kiss Kata|uj|N|I"));
    }

    // Last: the store loses its user table.
    void unreadableUserTableIsRaisedBeforeShowing() {
        m_dialog.reset();
        // Dropping the user table makes runLogin throw DbError before it shows the dialog.
        Sql().execute(QStringLiteral("DROP TABLE felhasznalo;"));
        bool shown = false;
        onModalDialog([&shown](QDialog*) { shown = true; });
        QVERIFY_THROWS_EXCEPTION(DbError, runLogin());
        // Lets any pending queued step run, so an unwanted dialog would set shown.
        QCoreApplication::processEvents();
        QVERIFY(!shown);
        // The one queued step is left unused and dropped.
        QCOMPARE(dropDialogSteps(), 1); // the dialog never came
    }
};

// QTEST_MAIN rather than the guiless form, since the dialog needs widgets.
QTEST_MAIN(TestLoginDialog)
#include "dbtest_gui_login.moc"
