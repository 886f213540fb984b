// The rules behind the user list and the edit dialog that need no database.
#include "common/text_routines.h"
#include "users/user_edit_rules.h"
#include "users/user_search.h"

#include <QtTest>

using namespace ravaru;

class TestUserListRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void searchStartCharacters_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("starts");
        for (const char* yes : {"a", "z", "K", "0", "9"})
            QTest::newRow(yes) << QString::fromLatin1(yes) << true;
        for (const QChar accented : QStringLiteral("áéíóöőúüűÁÉÍÓÖŐÚÜŰ"))
            QTest::newRow(qPrintable(QString(accented))) << QString(accented) << true;
        for (const QString& no : {QStringLiteral(" "), QStringLiteral("-"), QStringLiteral("'"),
                                  QStringLiteral("ä"), QStringLiteral("ô"), QStringLiteral("\t")})
            QTest::newRow(qPrintable(QStringLiteral("not %1").arg(no))) << no << false;
    }
    void searchStartCharacters() {
        QFETCH(QString, typed);
        QFETCH(bool, starts);
        QCOMPARE(startsSearch(typed.front()), starts);
    }

    void firstCodeStartingIgnoresCase_data() {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("row");
        QTest::newRow("lower finds upper") << "k" << 1;
        QTest::newRow("longer prefix") << "kov" << 2;
        QTest::newRow("accented, other case") << "ÁR" << 3;
        QTest::newRow("empty: the first") << "" << 0;
        QTest::newRow("none") << "x" << -1;
    }
    void firstCodeStartingIgnoresCase() {
        QFETCH(QString, prefix);
        QFETCH(int, row);
        const QStringList codes{QStringLiteral("admin"), QStringLiteral("Kata"), QStringLiteral("kovacs"),
                                QStringLiteral("árpád")};
        QCOMPARE(firstCodeStarting(codes, prefix), row);
    }

    void textColumnsShareTheRest() {
        const TextColumnWidths widths = textColumnWidths(505);
        QCOMPARE(widths.code, 100);
        QCOMPARE(widths.name, 200);
        const TextColumnWidths rounded = textColumnWidths(206);
        QCOMPARE(rounded.code, 0);
        QCOMPARE(rounded.name, 1);
        QCOMPARE(textColumnWidths(100).code, 0);
    }

    void userInputChecks_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("message");
        QTest::newRow("matching") << "Titok"
                                  << "Titok"
                                  << "";
        QTest::newRow("empty password") << ""
                                        << ""
                                        << "Hiányos adat megadás";
        QTest::newRow("empty password, filled confirmation") << ""
                                                             << "x"
                                                             << "Hiányos adat megadás";
        QTest::newRow("letter case differs") << "Titok"
                                             << "titok"
                                             << "Hibás jelszó megadás";
        QTest::newRow("confirmation one longer") << "0123456789"
                                                 << "0123456789A"
                                                 << "Hibás jelszó megadás";
    }
    void userInputChecks() {
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, message);
        UserRecord user{QStringLiteral("kata"), {}, password, false, false};
        QCOMPARE(checkUserInput(user, confirmation), message);
    }
};

QTEST_APPLESS_MAIN(TestUserListRules)
#include "test_user_list_rules.moc"
