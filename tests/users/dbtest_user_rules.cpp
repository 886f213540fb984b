// Credential check, own password change and the user table, on the backend under test.
#include "common/app_error.h"
#include "common/beall.h"
#include "common/user_interaction.h"
#include "data/password_storage.h"
#include "tests/fixtures/program_fixture.h"
#include "tests/users/user_fixture.h"
#include "users/credentials.h"
#include "users/user_edit_rules.h"
#include "users/user_table.h"

#include <QtTest>

using namespace ravaru;
using namespace ravaru::test;

namespace {

// Logged when the code and password do not match a user; a failed verifyLogin and a password
// change with a wrong current password both produce it.
const QString kInvalid = QStringLiteral("error: Érvénytelen felhasználó, vagy jelszó");

// Renders a check result compactly: "-" for no match, otherwise the code, a space and the two flag
// letters, administrator first; admin with administrator rights and no master data gives "admin
// IN".
QString rightsText(const std::optional<UserRights>& rights) {
    if (!rights)
        return QStringLiteral("-");
    return QStringLiteral("%1 %2%3").arg(rights->felhasznalo, flagLetter(rights->rendszergazda),
                                         flagLetter(rights->torzsSzerkeszt));
}

// True when checkCredentials finds a user for this code and password.
bool canLogIn(const QString& code, const QString& password) {
    return checkCredentials(code, password).has_value();
}

} // namespace

// GUI-free tests of the rules behind login, password change and the user table. The fixtures live
// for the whole run, and init reseeds the users before each test function and data row, so changes
// made by one test do not reach the next.
class TestUserRules : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramFixture> m_program;
    std::unique_ptr<UserStore> m_store;

private Q_SLOTS:
    void initTestCase() {
        m_program = std::make_unique<ProgramFixture>();
        m_store = std::make_unique<UserStore>();
    }
    void cleanupTestCase() {
        m_store.reset();
        m_program.reset();
    }

    void init() {
        seedUsers();
        ProgramFixture::resetState();
    }

    // Matching is exact: letter case counts in both code and password, spaces are not trimmed, and
    // text longer than the columns is rejected rather than cut to fit; a user with no stored
    // password cannot log in with any text, empty included.
    void credentials_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("rights");

        QTest::newRow("administrator") << "admin"
                                       << "Titok1"
                                       << "admin IN";
        QTest::newRow("master data only") << "kata"
                                          << "AbC"
                                          << "kata NI";
        QTest::newRow("quotes in code and password") << "o'brien"
                                                     << "a'b\"c"
                                                     << "o'brien NN";
        // kTwentyCharCode and a ten-character password fill the code and password columns
        // completely and still match.
        QTest::newRow("full widths") << kTwentyCharCode << "0123456789" << kTwentyCharCode + " NN";
        QTest::newRow("password in other case") << "admin"
                                                << "titok1"
                                                << "-";
        QTest::newRow("code in other case") << "Admin"
                                            << "Titok1"
                                            << "-";
        QTest::newRow("code with a trailing space") << "admin "
                                                    << "Titok1"
                                                    << "-";
        QTest::newRow("password with a trailing space") << "admin"
                                                        << "Titok1 "
                                                        << "-";
        QTest::newRow("unknown user") << "senki"
                                      << "Titok1"
                                      << "-";
        QTest::newRow("no stored password, empty typed") << "nopass"
                                                         << ""
                                                         << "-";
        QTest::newRow("no stored password, something typed") << "nopass"
                                                             << "x"
                                                             << "-";
        QTest::newRow("both empty") << ""
                                    << ""
                                    << "-";
        QTest::newRow("code of 1000 characters") << QString(1000, u'a') << "Titok1"
                                                 << "-";
        // Although its first twenty characters match, the longer code is refused, so input is not
        // cut before comparison.
        QTest::newRow("full code with more after it") << kTwentyCharCode + "x"
                                                      << "0123456789"
                                                      << "-";
        QTest::newRow("password of 1000 characters") << "admin" << QString(1000, u'T') << "-";
        QTest::newRow("full password with more after it") << kTwentyCharCode << "0123456789x"
                                                          << "-";
        // Quote characters are handled as data, so this text matches no user and yields no rights.
        QTest::newRow("statement in the code") << "' OR '1'='1"
                                               << "' OR '1'='1"
                                               << "-";
    }
    void credentials() {
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(QString, rights);
        QCOMPARE(rightsText(checkCredentials(code, password)), rights);
    }

    // A failed check logs kInvalid and leaves the record empty; a passed one logs nothing and
    // copies the code and both flags into it.
    void verifyLoginFillsTheRecordOrComplains() {
        TBeall record;
        QVERIFY(!verifyLogin(QStringLiteral("kata"), QStringLiteral("abc"), record));
        // takeLog also empties the log, so the check after the second call sees only what that
        // call added.
        QCOMPARE(ui().takeLog(), QStringList{kInvalid});
        QCOMPARE(record.felhasznalo, QString());

        QVERIFY(verifyLogin(QStringLiteral("kata"), QStringLiteral("AbC"), record));
        QVERIFY(ui().log().isEmpty());
        QCOMPARE(record.felhasznalo, QStringLiteral("kata"));
        QVERIFY(!record.rendszergazda);
        QVERIFY(record.torzsSzerkeszt);
    }

    // Answers are queued in the order the two prompts ask for them; a null QVariant cancels a
    // prompt, and stored "NULL" means the column holds no password.
    void passwordChange_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QVariantList>("answers");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QString>("stored");

        const QString first = QStringLiteral("input: Add meg az új jelszót");
        const QString second = QStringLiteral("input: Add újra az új jelszót");
        const QString done = QStringLiteral("message: Jelszó változtatás kész.");
        QTest::newRow("changed") << "AbC" << QVariantList{"Új'jel\"szó", "Új'jel\"szó"}
                                 << int(PasswordChange::Changed) << QStringList{first, second, done}
                                 << "Új'jel\"szó";
        // Thirteen characters typed twice are stored as their first ten.
        QTest::newRow("cut to ten characters")
            << "AbC" << QVariantList{"0123456789ABC", "0123456789ABC"} << int(PasswordChange::Changed)
            << QStringList{first, second, done} << "0123456789";
        // Two empty answers count as a change and store no password.
        QTest::newRow("empty stored as no password")
            << "AbC" << QVariantList{"", ""} << int(PasswordChange::Changed)
            << QStringList{first, second, done} << "NULL";
        // A wrong current password stops before any prompt, so no answers are queued and only
        // kInvalid is logged.
        QTest::newRow("wrong current password")
            << "abc" << QVariantList{} << int(PasswordChange::Refused) << QStringList{kInvalid} << "AbC";
        QTest::newRow("first prompt cancelled")
            << "AbC" << QVariantList{QVariant()} << int(PasswordChange::Cancelled) << QStringList{first}
            << "AbC";
        QTest::newRow("second prompt cancelled")
            << "AbC" << QVariantList{"uj", QVariant()} << int(PasswordChange::Cancelled)
            << QStringList{first, second} << "AbC";
        // uj and Uj differ only in case, which counts as a mismatch; nothing is stored.
        QTest::newRow("texts differ in letter case")
            << "AbC" << QVariantList{"uj", "Uj"} << int(PasswordChange::Mismatch)
            << QStringList{first, second, QStringLiteral("error: A megadott jelszavak nem egyezőek")}
            << "AbC";
    }
    // Checks the return value, the exact sequence of prompts and messages, and what the store then
    // holds for kata.
    void passwordChange() {
        QFETCH(QString, current);
        QFETCH(QVariantList, answers);
        QFETCH(int, outcome);
        QFETCH(QStringList, log);
        QFETCH(QString, stored);

        // Queued before the call, since the prompts are answered while changeOwnPassword runs.
        for (const QVariant& answer : answers)
            ui().pushAnswer(answer);
        TBeall record;
        QCOMPARE(int(changeOwnPassword(QStringLiteral("kata"), current, record)), outcome);
        QCOMPARE(ui().log(), log);
        QCOMPARE(storedPassword(QStringLiteral("kata"), stored), stored);
        // A passed check has filled the record, whatever happened after it.
        QCOMPARE(record.felhasznalo,
                 outcome == int(PasswordChange::Refused) ? QString() : QStringLiteral("kata"));
    }

    // The stored ten characters are the only password that works afterwards: the old AbC and the
    // full thirteen typed characters both fail, since login does not cut what is typed.
    void changedPasswordIsTheOnlyOneThatWorks() {
        ui().pushAnswer(QStringLiteral("0123456789ABC"));
        ui().pushAnswer(QStringLiteral("0123456789ABC"));
        TBeall record;
        QCOMPARE(changeOwnPassword(QStringLiteral("kata"), QStringLiteral("AbC"), record),
                 PasswordChange::Changed);
        QVERIFY(!canLogIn(QStringLiteral("kata"), QStringLiteral("AbC")));
        QVERIFY(!canLogIn(QStringLiteral("kata"), QStringLiteral("0123456789ABC")));
        QVERIFY(canLogIn(QStringLiteral("kata"), QStringLiteral("0123456789")));
    }

    // An empty new password leaves kata without a stored password, and like nopass the user then
    // cannot log in with empty text or with the old password.
    void emptyNewPasswordLocksTheUserOut() {
        ui().pushAnswer(QString());
        ui().pushAnswer(QString());
        TBeall record;
        QCOMPARE(changeOwnPassword(QStringLiteral("kata"), QStringLiteral("AbC"), record),
                 PasswordChange::Changed);
        QVERIFY(!canLogIn(QStringLiteral("kata"), QString()));
        QVERIFY(!canLogIn(QStringLiteral("kata"), QStringLiteral("AbC")));
    }

    // No password can be read from the store: the seeded ones and one set through the table
    // are kept only as hashes. A password that an older version kept as typed turns into its
    // hash at the user's first login, and the upgrade turns every remaining one.
    void passwordsAreKeptOnlyAsHashes() {
        // A password set through the table must also be kept only as a hash.
        UserTable().setPassword(QStringLiteral("kata"), QStringLiteral("Friss'jel"));
        const QString everything =
            queryText(QStringLiteral("SELECT * FROM felhasznalo ORDER BY felhasznalo;"));
        // The whole table dump is searched for every known password, including Friss''jel, the
        // quote-doubled form an SQL literal would hold.
        for (const char* password : {"Titok1", "Friss'jel", "Friss''jel", "a'b\"c", "0123456789"})
            QVERIFY2(!everything.contains(QString::fromUtf8(password)), password);

        // Rows written straight into jelszo, as an older version did, bypassing UserTable; both
        // get N for the two flags.
        for (const char* values : {"'regi','Régi Rudolf','Régi1'", "'regebbi','Régebbi Réka','Régebbi2'"})
            Sql().execute(
                QStringLiteral("INSERT INTO felhasznalo (felhasznalo,felhasznalo_nev,jelszo,rendszergazda,"
                               "torzsszerkeszt) VALUES (%1,'N','N');")
                    .arg(QString::fromUtf8(values)));
        // storedPassword reports this row differently from a hashed one, showing the plain form is
        // still there.
        QCOMPARE(storedPassword(QStringLiteral("regi"), QStringLiteral("Régi1")),
                 QStringLiteral("olvasható: Régi1"));
        // A failed login, here with the wrong case, leaves the plain form in place.
        QVERIFY(!canLogIn(QStringLiteral("regi"), QStringLiteral("régi1")));
        QCOMPARE(storedPassword(QStringLiteral("regi"), QStringLiteral("Régi1")),
                 QStringLiteral("olvasható: Régi1"));
        // The first successful login converts the password: afterwards storedPassword reports it
        // like a hashed one, the same text keeps working, and a case change still fails.
        QVERIFY(canLogIn(QStringLiteral("regi"), QStringLiteral("Régi1")));
        QCOMPARE(storedPassword(QStringLiteral("regi"), QStringLiteral("Régi1")), QStringLiteral("Régi1"));
        QVERIFY(canLogIn(QStringLiteral("regi"), QStringLiteral("Régi1")));
        QVERIFY(!canLogIn(QStringLiteral("regi"), QStringLiteral("régi1")));

        // hashPlainPasswords converts every remaining plain password, regebbi's included, and the
        // count below shows that no row keeps a value in jelszo.
        hashPlainPasswords();
        QCOMPARE(storedPassword(QStringLiteral("regebbi"), QStringLiteral("Régebbi2")),
                 QStringLiteral("Régebbi2"));
        QCOMPARE(queryText(QStringLiteral("SELECT COUNT(*) FROM felhasznalo WHERE jelszo IS NOT NULL;")),
                 QStringLiteral("0"));
        QVERIFY(canLogIn(QStringLiteral("regebbi"), QStringLiteral("Régebbi2")));
        // kata's password, set through the table before the legacy rows existed, is untouched by
        // the conversion.
        QVERIFY(canLogIn(QStringLiteral("kata"), QStringLiteral("Friss'jel")));
    }

    // A store of an older version has no column for the hashes: its passwords work as typed
    // until the upgrade adds the column and hashes them.
    void olderStoreKeepsPasswordsUntilTheUpgrade() {
        // Without jelszo_hash the store looks like an older one, and kata's plain password is put
        // back in jelszo.
        Sql().execute(QStringLiteral("ALTER TABLE felhasznalo DROP COLUMN jelszo_hash;"));
        Sql().execute(QStringLiteral("UPDATE felhasznalo SET jelszo='AbC' WHERE felhasznalo='kata';"));
        QVERIFY(canLogIn(QStringLiteral("kata"), QStringLiteral("AbC")));
        QVERIFY(!canLogIn(QStringLiteral("kata"), QStringLiteral("abc")));
        QVERIFY(
            !canLogIn(QStringLiteral("admin"), QStringLiteral("Titok1"))); // its hash went with the column
        // With no hash column, setPassword writes the plain text into jelszo, as the query below
        // shows.
        UserTable().setPassword(QStringLiteral("kata"), QStringLiteral("Új'1"));
        QCOMPARE(queryText(QStringLiteral("SELECT jelszo FROM felhasznalo WHERE felhasznalo='kata';")),
                 QStringLiteral("Új'1"));
        // The upgrade adds the hash column and converts kata's password, which still logs in
        // afterwards.
        hashPlainPasswords();
        QCOMPARE(storedPassword(QStringLiteral("kata"), QStringLiteral("Új'1")), QStringLiteral("Új'1"));
        QVERIFY(canLogIn(QStringLiteral("kata"), QStringLiteral("Új'1")));
    }

    // all() returns rows ordered by code, each with its flags; the password field does not carry
    // the stored value.
    void tableListsUsersInCodeOrder() {
        const QVector<UserRecord> users = UserTable().all();
        QStringList codes;
        for (const UserRecord& user : users)
            codes.append(user.felhasznalo);
        QCOMPARE(codes, (QStringList{"admin", kTwentyCharCode, "kata", "nopass", "o'brien"}));
        // A stored password is not read back: a stand-in for it is.
        QCOMPARE(users.at(4), (UserRecord{"o'brien", "O'Brien Pál", kKeptPassword, false, false}));
        // nopass has no stored password, so its password field is empty rather than kKeptPassword,
        // and both its flags are set.
        QCOMPARE(users.at(3), (UserRecord{"nopass", "Jelszó Nélkül", "", true, true}));
        // kTwentyCharCode's name reads back as an empty string.
        QCOMPARE(users.at(1).felhasznaloNev, QString());
    }

    // Quotes are stored as typed and a null name becomes NULL; over-long values are cut: 25 code
    // characters to 20, 12 password characters to 10 and the 26-character name to its first 20.
    void insertStoresCutValuesAndNulls() {
        UserTable().insert({QStringLiteral("új'kód\"1"), QString(), QStringLiteral("jel'szó"), true, false});
        QCOMPARE(userRow(QStringLiteral("új'kód\"1"), QStringLiteral("jel'szó")),
                 QStringLiteral("új'kód\"1|NULL|jel'szó|I|N"));

        UserTable().insert({QString(25, u'k'), QStringLiteral("Árvíztűrő Tükörfúrógép Kft"),
                            QString(12, u'p'), false, true});
        QCOMPARE(userRow(QString(20, u'k'), QString(10, u'p')),
                 QStringLiteral("%1|Árvíztűrő Tükörfúróg|%2|N|I").arg(QString(20, u'k'), QString(10, u'p')));
    }

    // For insert only newCode matters; for the other operations code names the existing row the
    // call targets and newCode the code the record carries.
    void tableRefusals_data() {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("newCode");
        // Local to this function, so tableRefusals switches on the plain values 0 to 3, which
        // follow the same order.
        enum { Insert, Update, Remove, SetPassword };
        QTest::newRow("insert: code in use") << int(Insert) << ""
                                             << "kata";
        QTest::newRow("insert: empty code") << int(Insert) << ""
                                            << "";
        QTest::newRow("update: onto a code in use") << int(Update) << "kata"
                                                    << "admin";
        QTest::newRow("update: to an empty code") << int(Update) << "kata"
                                                  << "";
        // senki is not among the seeded users, so there is no row to update, remove or give a
        // password.
        QTest::newRow("update: row gone") << int(Update) << "senki"
                                          << "senki";
        QTest::newRow("remove: row gone") << int(Remove) << "senki"
                                          << "";
        QTest::newRow("set password: row gone") << int(SetPassword) << "senki"
                                                << "";
    }
    // Every refusal throws DbError and leaves the whole table as it was, so no partial change
    // survives a refused call.
    void tableRefusals() {
        QFETCH(int, operation);
        QFETCH(QString, code);
        QFETCH(QString, newCode);
        const QString before = queryText(QStringLiteral("SELECT * FROM felhasznalo ORDER BY felhasznalo;"));
        const UserRecord user{newCode, QStringLiteral("Új Név"), QStringLiteral("x"), true, true};
        const UserTable table;
        switch (operation) {
        case 0:
            QVERIFY_THROWS_EXCEPTION(DbError, table.insert(user));
            break;
        case 1:
            QVERIFY_THROWS_EXCEPTION(DbError, table.update(code, user));
            break;
        case 2:
            QVERIFY_THROWS_EXCEPTION(DbError, table.remove(code));
            break;
        default:
            QVERIFY_THROWS_EXCEPTION(DbError, table.setPassword(code, QStringLiteral("x")));
        }
        QCOMPARE(queryText(QStringLiteral("SELECT * FROM felhasznalo ORDER BY felhasznalo;")), before);
    }

    // update can change the code itself: the old o'brien row disappears and o'neill carries all
    // the new values, then remove leaves four users.
    void updateRenamesAndRemoveDeletes() {
        UserTable().update(QStringLiteral("o'brien"), {QStringLiteral("o'neill"), QStringLiteral("O'Neill"),
                                                       QStringLiteral("q'"), true, true});
        QCOMPARE(userRow(QStringLiteral("o'brien")), QString());
        QCOMPARE(userRow(QStringLiteral("o'neill"), QStringLiteral("q'")),
                 QStringLiteral("o'neill|O'Neill|q'|I|I"));
        UserTable().remove(QStringLiteral("o'neill"));
        QCOMPARE(userRow(QStringLiteral("o'neill")), QString());
        QCOMPARE(userCount(), 4);
    }

    // Messages come back without the "error: " prefix the dialog adds when it logs them; an empty
    // message means the save went through.
    void saveUserMessages_data() {
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("message");
        const QString incomplete = QStringLiteral("Hiányos adat megadás");
        // An empty original means a new user, passed to saveUser as nullopt.
        QTest::newRow("new user") << ""
                                  << "uj"
                                  << "pw"
                                  << "pw"
                                  << "";
        QTest::newRow("edited user") << "kata"
                                     << "kata2"
                                     << "pw"
                                     << "pw"
                                     << "";
        QTest::newRow("new user, code in use") << ""
                                               << "kata"
                                               << "pw"
                                               << "pw" << incomplete;
        QTest::newRow("edited onto a code in use") << "kata"
                                                   << "admin"
                                                   << "pw"
                                                   << "pw" << incomplete;
        QTest::newRow("empty code") << ""
                                    << ""
                                    << "pw"
                                    << "pw" << incomplete;
        QTest::newRow("empty password") << ""
                                        << "uj"
                                        << ""
                                        << "" << incomplete;
        // pw and pW differ only in case, enough for the mismatch message.
        QTest::newRow("confirmation differs") << ""
                                              << "uj"
                                              << "pw"
                                              << "pW"
                                              << "Hibás jelszó megadás";
    }
    void saveUserMessages() {
        QFETCH(QString, original);
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, message);
        const QString before = queryText(QStringLiteral("SELECT * FROM felhasznalo ORDER BY felhasznalo;"));
        // The record's flags are administrator unset and master data set, which a successful save
        // shows as N|I.
        const UserRecord user{code, QStringLiteral("Név"), password, false, true};
        const std::optional<QString> originalCode =
            original.isEmpty() ? std::nullopt : std::optional<QString>(original);
        QCOMPARE(saveUser(UserTable(), user, confirmation, originalCode), message);
        // On success the row holds the new code; on refusal nothing in the table has changed.
        if (message.isEmpty()) {
            QCOMPARE(userRow(code, QStringLiteral("pw")), QStringLiteral("%1|Név|pw|N|I").arg(code));
        } else {
            QCOMPARE(queryText(QStringLiteral("SELECT * FROM felhasznalo ORDER BY felhasznalo;")), before);
        }
    }
};

// These tests open no widgets, so QTEST_GUILESS_MAIN, which creates only a QCoreApplication, is
// enough.
QTEST_GUILESS_MAIN(TestUserRules)
#include "dbtest_user_rules.moc"
