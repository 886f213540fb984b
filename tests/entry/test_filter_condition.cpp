// The condition text that the filter dialog hands to the registry list.
#include "entry/filter_condition.h"

#include <QtTest>

using namespace ravaru;

// Lets FilterChoices sit in a QVariant, which QTest::addColumn and QFETCH need to carry it from
// the data rows to condition().
Q_DECLARE_METATYPE(ravaru::FilterChoices)

class TestFilterCondition : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void condition_data() {
        QTest::addColumn<FilterChoices>("choices");
        QTest::addColumn<QString>("condition");

        const QDate day(2024, 3, 15);
        // Only ticked parts count: the group name and the main number "7" are filled in here, yet
        // the expected condition is the empty string.
        QTest::newRow("nothing ticked, whatever the controls hold")
            << FilterChoices{false,
                             false,
                             day,
                             false,
                             QStringLiteral("Alap csoport"),
                             false,
                             QStringLiteral("7")}
            << "";
        QTest::newRow("marked records and a group")
            << FilterChoices{true, false, day, true, QStringLiteral("Alap csoport"), false, {}}
            << " and (nyomtatni='I') and (csoport_nev='Alap csoport')";
        // Each ticked part adds " and (...)" in a fixed order: marked, day, group, main number.
        // The day is written month first, so 15 March 2024 becomes '03/15/2024'.
        QTest::newRow("every part, in its order")
            << FilterChoices{true, true, day, true, QStringLiteral("Posta"), true, QStringLiteral("12")}
            << " and (nyomtatni='I') and (dat_erk='03/15/2024') and (csoport_nev='Posta') and (az1=12)";
        QTest::newRow("day of receipt") << FilterChoices{false, true, QDate(2025, 1, 2), false, {}, false, {}}
                                        << " and (dat_erk='01/02/2025')";
        // An emptied main number still compares with a number, matching mainNumberText("") giving
        // "0".
        QTest::newRow("emptied main number compares with 0")
            << FilterChoices{false, false, day, false, {}, true, {}} << " and (az1=0)";
        // The single quote is doubled, so O'Brien becomes O''Brien. % and _ are left as written
        // because the group is compared with =, not LIKE.
        QTest::newRow("quote in the group is doubled, wildcards stay as written")
            << FilterChoices{false, false, day, true, QStringLiteral("O'Brien 5%_"), false, {}}
            << " and (csoport_nev='O''Brien 5%_')";
        QTest::newRow("a text that tries to end the statement stays inside the string")
            << FilterChoices{false, false, day, true, QStringLiteral("x') or (1=1"), false, {}}
            << " and (csoport_nev='x'') or (1=1')";
        // Everything but digits is dropped from "1) or (1=1", which leaves 1, 1, 1, so the
        // condition compares with 111.
        QTest::newRow("main number keeps only its digits")
            << FilterChoices{false, false, day, false, {}, true, QStringLiteral("1) or (1=1")}
            << " and (az1=111)";
    }
    void condition() {
        QFETCH(FilterChoices, choices);
        QFETCH(QString, condition);
        QCOMPARE(filterCondition(choices), condition);
    }

    void mainNumberText_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty gives 0") << ""
                                       << "0";
        QTest::newRow("digits stay as typed") << "007"
                                              << "007";
        // The letter and the space of "1a 2" are dropped, which joins the digits into "12".
        QTest::newRow("anything else is dropped") << "1a 2"
                                                  << "12";
    }
    void mainNumberText() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        // Qualified because, inside this slot, the unqualified name would find the slot
        // mainNumberText itself rather than the free function.
        QCOMPARE(ravaru::mainNumberText(field), text);
    }
};

QTEST_MAIN(TestFilterCondition)
#include "test_filter_condition.moc"
