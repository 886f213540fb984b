// The filter dialog on a real store: its group list, and the condition it returns, run as the
// registry list runs it.
#include "common/sql.h"
#include "common/user_interaction.h"
#include "data/store.h"
#include "entry/filter_dialog.h"
#include "tests/entry/form_driver.h"
#include "tests/fixtures/program_fixture.h"
#include "tests/fixtures/query_text.h"
#include "tests/fixtures/test_store.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

using namespace ravaru;
using test::child;
using test::onModalDialog;
using test::typeText;

namespace {

// ravaru, ev, csoport_nev, nyomtatni, dat_erk, az1, torolve
const char* const kRecords[] = {
    "1,2024,'Alap csoport','I','03/15/2024',5,'N'",
    "2,2024,'Alap csoport','N','03/16/2024',5,'N'",
    "3,2024,'O''Brien 5%_','I','03/15/2024',0,'N'",
    "4,2024,'O''Brien 5%xy','N','03/15/2024',12,'N'",
    "5,2024,NULL,'I',NULL,NULL,'N'",
    "6,2024,'Bérügy',NULL,'03/15/2024',0,'N'",
    "7,2024,'Törölt csoport','I','03/15/2024',5,'I'",
    "8,2023,'Alap csoport','I','03/15/2024',5,'N'",
};

// The records of 2024 that the registry list shows with the condition.
QString listedRecords(const QString& condition) {
    // The condition is pasted right after "(ev=2024)", so it must be empty or start with " and (".
    // For example, " and (az1=12)" gives "... WHERE (ev=2024) and (az1=12) ORDER BY ravaru;".
    // Record 8, of 2023, is never listed. The expected values compare the rows as ";"-joined text,
    // with "" for no rows.
    return test::queryText(QStringLiteral("SELECT ravaru FROM ravaru WHERE (ev=2024)") + condition +
                           QStringLiteral(" ORDER BY ravaru;"));
}

// Space on the focused box flips it the way a user would, so it fires the same signals as a click.
// Pressing it when the box already matches would undo the wanted state, hence the early return.
void setTicked(QCheckBox* box, bool ticked) {
    if (box->isChecked() == ticked)
        return;
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Space);
}

// Ctrl+A and Backspace empty the field first; otherwise the typed text would be added to what is
// there, such as the "0" of edtFoszam.
void retype(QLineEdit* field, const QString& text) {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    typeText(field, text);
}

// Fills the open filter dialog and closes it with Enter, or Escape when `cancel` is set.
void fill(QDialog* dialog, const FilterChoices& choices, bool cancel) {
    setTicked(child<QCheckBox>(dialog, "chkNyomtatni"), choices.markedOnly);
    setTicked(child<QCheckBox>(dialog, "chkDatum"), choices.byDate);
    // An invalid date, as in the rows that leave it as {}, keeps the calendar on the day it
    // already shows.
    if (choices.date.isValid())
        child<QCalendarWidget>(dialog, "calDatum")->setSelectedDate(choices.date);
    setTicked(child<QCheckBox>(dialog, "chkFoszam"), choices.byMainNumber);
    // The main number is retyped even when its box stays unticked, so an empty string leaves the
    // field empty.
    retype(child<QLineEdit>(dialog, "edtFoszam"), choices.mainNumber);
    setTicked(child<QCheckBox>(dialog, "chkCsoport"), choices.byGroup);
    // Enter or Escape in the group list's own field.
    retype(child<QComboBox>(dialog, "cbCsoport")->lineEdit(), choices.group);
    // After the retype the focus is in the group list's line edit, so the key reaches the dialog
    // through that field.
    QTest::keyClick(QApplication::focusWidget(), cancel ? Qt::Key_Escape : Qt::Key_Return);
}

QString run(Tfrm_Szur& dialog, const FilterChoices& choices, bool cancel = false) {
    // The step is queued before run(), because run() blocks in the modal loop until the dialog is
    // closed; the step is used when the dialog appears.
    onModalDialog([&](QDialog* shown) { fill(shown, choices, cancel); });
    return dialog.run();
}

} // namespace

// Registers FilterChoices so that it can be a QTest data column.
Q_DECLARE_METATYPE(ravaru::FilterChoices)

class TestFilterDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ProgramFixture> m_program;
    // The store holds the file that kRavaruConnection opens; cleanupTestCase closes the connection
    // before this is reset.
    std::unique_ptr<test::TestStore> m_store;

private Q_SLOTS:
    void initTestCase() {
        // The fixture's date acts as today: the calendar is expected to show 2024-03-20 at
        // creation.
        m_program = std::make_unique<test::ProgramFixture>(QDate(2024, 3, 20));
        m_store = std::make_unique<test::TestStore>();
        openStore(kRavaruConnection, m_store->location());
        // Each row fills the first seven columns, and ",0" completes the VALUES list with irany.
        for (const char* values : kRecords)
            Sql().execute(
                QStringLiteral("INSERT INTO ravaru (ravaru,ev,csoport_nev,nyomtatni,dat_erk,az1,torolve,"
                               "irany) VALUES (%1,0);")
                    .arg(QString::fromUtf8(values)));
    }

    void cleanupTestCase() {
        Connection::close(kRavaruConnection);
        m_store.reset();
        m_program.reset();
    }
    void cleanup() { QVERIFY2(test::allDialogsAnswered(), "a queued dialog step was left unused"); }

    void createdWithTheGroupsAndToday() {
        Tfrm_Szur dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("frm_Szur"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Szűrés"));
        auto* groups = child<QComboBox>(&dialog, "cbCsoport");
        QStringList items;
        for (int i = 0; i < groups->count(); ++i)
            items.append(groups->itemText(i));
        // Groups of deleted records are not offered; a record without a group gives the empty line.
        QCOMPARE(items, QStringList({QString(), QStringLiteral("Alap csoport"), QStringLiteral("Bérügy"),
                                     QStringLiteral("O'Brien 5%_"), QStringLiteral("O'Brien 5%xy")}));
        // The empty first item is selected, so a new dialog starts with no group typed.
        QCOMPARE(groups->currentText(), QString());
        QCOMPARE(child<QCalendarWidget>(&dialog, "calDatum")->selectedDate(), QDate(2024, 3, 20));
        QCOMPARE(child<QLineEdit>(&dialog, "edtFoszam")->text(), QStringLiteral("0"));
    }

    void conditionSelectsTheRightRecords_data() {
        QTest::addColumn<FilterChoices>("choices");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("records");

        const QDate day(2024, 3, 15);
        const QString alap = QStringLiteral("Alap csoport");
        // Nothing ticked lists every 2024 record, including 7, whose torolve is 'I'.
        QTest::newRow("nothing ticked") << FilterChoices{} << false << "1;2;3;4;5;6;7";
        // Record 6 has a NULL nyomtatni, so it is not among the marked records.
        QTest::newRow("marked records")
            << FilterChoices{true, false, {}, false, {}, false, {}} << false << "1;3;5;7";
        // Record 2 is from 03/16, and record 5 has no date.
        QTest::newRow("day of receipt")
            << FilterChoices{false, true, day, false, {}, false, {}} << false << "1;3;4;6;7";
        QTest::newRow("marked records of a group")
            << FilterChoices{true, false, {}, true, alap, false, {}} << false << "1";
        // Records 3 and 4 both fit 'O''Brien 5%_' read as a LIKE pattern. Expecting only 3 shows
        // the text is compared exactly.
        QTest::newRow("quote, % and _ in a group stand for themselves")
            << FilterChoices{false, false, {}, true, QStringLiteral("O'Brien 5%_"), false, {}} << false
            << "3";
        // Read as a pattern, "%" would match every group; no record is expected.
        QTest::newRow("a group of % alone")
            << FilterChoices{false, false, {}, true, QStringLiteral("%"), false, {}} << false << "";
        // The quote stays inside the string, so "or (1=1" does not widen the result to every
        // record.
        QTest::newRow("a group that tries to break out of the string")
            << FilterChoices{false, false, {}, true, QStringLiteral("x') or (1=1"), false, {}} << false << "";
        QTest::newRow("main number") << FilterChoices{false, false, {}, false, {}, true, QStringLiteral("5")}
                                     << false << "1;2;7";
        // Only record 4 has az1=12, so "1x2" is expected to compare as 12.
        QTest::newRow("main number typed with letters")
            << FilterChoices{false, false, {}, false, {}, true, QStringLiteral("1x2")} << false << "4";
        // Record 5 has a NULL az1, so only 3 and 6 compare equal to 0.
        QTest::newRow("emptied main number compares with 0")
            << FilterChoices{false, false, {}, false, {}, true, {}} << false << "3;6";
        QTest::newRow("every box") << FilterChoices{true, true, day, true, alap, true, QStringLiteral("5")}
                                   << false << "1";
        // A cancelled dialog gives an empty condition, so the list is the same as with nothing
        // ticked.
        QTest::newRow("cancelled, whatever is ticked")
            << FilterChoices{true, true, day, true, alap, true, QStringLiteral("5")} << true
            << "1;2;3;4;5;6;7";
    }
    void conditionSelectsTheRightRecords() {
        QFETCH(FilterChoices, choices);
        QFETCH(bool, cancel);
        QFETCH(QString, records);

        Tfrm_Szur dialog;
        const QString condition = run(dialog, choices, cancel);
        // This is the form that listedRecords and the registry list rely on.
        QVERIFY(condition.isEmpty() || condition.startsWith(QStringLiteral(" and (")));
        if (cancel)
            QCOMPARE(condition, QString());
        QCOMPARE(listedRecords(condition), records);
    }

    void boxesKeepTheirStateBetweenUses() {
        Tfrm_Szur dialog;
        QVERIFY(!dialog.markedOnly());
        const QString first =
            run(dialog, FilterChoices{true, false, {}, false, {}, true, QStringLiteral("12")}, false);
        QCOMPARE(first, QStringLiteral(" and (nyomtatni='I') and (az1=12)"));
        // markedOnly follows the box's state after an accepted run.
        QVERIFY(dialog.markedOnly());

        // Shown again and accepted at once: the same condition.
        onModalDialog([](QDialog* shown) { QTest::keyClick(shown, Qt::Key_Return); });
        // No step retypes anything here; the kept boxes and the "12" give back the same text.
        QCOMPARE(dialog.run(), first);

        // Switching the filter off in the main window unticks the boxes; the values stay.
        dialog.clearChecks();
        QVERIFY(!dialog.markedOnly());
        onModalDialog([](QDialog* shown) {
            QCOMPARE(child<QLineEdit>(shown, "edtFoszam")->text(), QStringLiteral("12"));
            QTest::keyClick(shown, Qt::Key_Return);
        });
        // The values are still in the fields, but with every box unticked the condition is empty.
        QCOMPARE(dialog.run(), QString());
    }

    void emptiedMainNumberShowsZeroAgain() {
        Tfrm_Szur dialog;
        // Cancelling with the main number emptied still leaves "0" in the field afterwards.
        run(dialog, FilterChoices{false, false, {}, false, {}, false, {}}, true);
        QCOMPARE(child<QLineEdit>(&dialog, "edtFoszam")->text(), QStringLiteral("0"));
    }

    void tabOrderAndFocus() {
        Tfrm_Szur dialog;
        onModalDialog([](QDialog* shown) {
            // The focus starts on the date box, not the first box in the layout.
            QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("chkDatum"));
            // Nine focus stops are collected; the first eight are named widgets, and the ninth is
            // compared below through the calendar.
            const QStringList order = test::tabOrder(9);
            QCOMPARE(order.mid(0, 8), QStringList({"chkDatum", "chkNyomtatni", "chkFoszam", "edtFoszam",
                                                   "chkCsoport", "cbCsoport", "btnOK", "btnMegsem"}));
            // Last comes the calendar, whose focus is on an inner part.
            QVERIFY(child<QCalendarWidget>(shown, "calDatum")->isAncestorOf(QApplication::focusWidget()));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        QCOMPARE(dialog.run(), QString());
    }
};

// The .moc include below is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestFilterDialog)
#include "dbtest_filter_dialog.moc"
