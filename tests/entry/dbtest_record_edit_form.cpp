// The record edit form through its real window on a real store: a new record's defaults and
// direction, the keyboard, the visible-fields mask, the suggestion lists, the choosers, main and
// sub numbers, attachments, an existing record, and awkward input stored as the fields allow.
#include "common/form_conventions.h"
#include "data/record_rules.h"
#include "entry/record_edit_storage.h"
#include "entry/record_suggestion_box.h"
#include "entry/record_suggestion_rules.h"
#include "tests/entry/record_edit_fixture.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCompleter>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QToolButton>

using namespace ravaru;
using namespace ravaru::test;

namespace {

const QString kAllShown = QStringLiteral("IIIIIIIIIIIIIIIII");

// Looks up the form's SuggestionBox by object name; the suggestion tests then read offered(),
// offering() and the completer popup of that box.
SuggestionBox* box(QWidget* form, const char* name) {
    return child<SuggestionBox>(form, name);
}

// Gives the object name of the widget that has keyboard focus, or an empty string when none has
// it, so focus checks still work after the form has closed.
QString focused() {
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

// What the whole list of the column would offer for the typed text, in the store's order.
QStringList wholeListMatches(const QString& column, const QString& typed, bool deletedToo) {
    // Builds the expected list apart from the form. For example, column kitol with deletedToo
    // false gives "SELECT DISTINCT kitol FROM ravaru WHERE torolve='N' ORDER BY 1;", with %2
    // appended straight after the table name. With deletedToo true, %2 is empty and deleted rows
    // count as well.
    QStringList out;
    QSqlQuery query =
        Sql().query(QStringLiteral("SELECT DISTINCT %1 FROM ravaru%2 ORDER BY 1;")
                        .arg(column, deletedToo ? QString() : QStringLiteral(" WHERE torolve='N'")));
    // NULL values are skipped and the prefix test runs here on each row, ignoring case, so the
    // result keeps the store's ORDER BY 1 order; an empty typed text matches every non-NULL value.
    while (query.next())
        if (!query.value(0).isNull() && beginsWithIgnoringCase(query.value(0).toString(), typed))
            out.append(query.value(0).toString());
    return out;
}

// A chooser that records the current key it was given and answers from a queue.
struct FakeChooser {
    // Records every key handed to the chooser, in call order, so a test can check what the form
    // passed for each click.
    QList<int> currentKeys;
    // Consumed front to back; a std::nullopt in the queue stands for a chooser that was cancelled.
    QList<std::optional<Choice>> answers;
    // The lambda captures this, so the FakeChooser must outlive every form that holds the
    // function; once the queue is empty, each further call answers std::nullopt.
    RecordChoosers::Chooser function() {
        return [this](int current) {
            currentKeys.append(current);
            return answers.isEmpty() ? std::nullopt : answers.takeFirst();
        };
    }
};

} // namespace

// A Qt Test case: a slot X with a matching X_data runs once per data row, init and cleanup wrap
// every test function, and the *TestCase slots wrap the whole run.
class TestRecordEditForm : public QObject {
    Q_OBJECT

    std::unique_ptr<RecordEditFixture> m_fixture;

private Q_SLOTS:
    // One fixture for all tests; it is destroyed only in cleanupTestCase.
    void initTestCase() { m_fixture = std::make_unique<RecordEditFixture>(); }
    void cleanupTestCase() { m_fixture.reset(); }
    void init() {
        // Both tables are emptied before every test, so a first new record in the working year
        // gets ravaru 1, which the checks on (1, 2024) rely on; tipus must be empty for the
        // MAX(tipus) lookup in choosersSetKeysAndNames.
        Sql().execute(QStringLiteral("DELETE FROM ravaru;"));
        Sql().execute(QStringLiteral("DELETE FROM tipus;"));
        // Called after the tables are emptied, so the case restarts on the cleared store.
        RecordEditFixture::startCase();
    }
    // An answer queued for a dialog that the test never opened fails the test, so each pushAnswer
    // must match a dialog actually raised.
    void cleanup() { QVERIFY2(allDialogsAnswered(), "a queued dialog step was left unused"); }

    // Each row maps the tab given to directionOfTab to the stored irany and the state of the two
    // radio buttons. Tab 3 behaves like tab 0, and tab 2 leaves both buttons unchecked and stores
    // 2.
    void newRecordStartsWithTheDefaultsAndTheDirection_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("irany");
        QTest::addColumn<bool>("incoming");
        QTest::addColumn<bool>("outgoing");
        QTest::newRow("bejövő") << 0 << 0 << true << false;
        QTest::newRow("kimenő") << 1 << 1 << false << true;
        QTest::newRow("egyéb: neither button") << 2 << 2 << false << false;
        QTest::newRow("összes") << 3 << 0 << true << false;
    }
    void newRecordStartsWithTheDefaultsAndTheDirection() {
        QFETCH(int, tab);
        QFETCH(int, irany);
        QFETCH(bool, incoming);
        QFETCH(bool, outgoing);
        // Seeds two years: the new number is one past the largest of the working year (7 in 2024
        // gives 8), and 40 of 2023 does not count.
        insertRecord(QStringLiteral("ravaru,ev"), QStringLiteral("7,2024"));
        insertRecord(QStringLiteral("ravaru,ev"), QStringLiteral("40,2023"));
        RecordEditOptions options;
        options.newRecordDirection = directionOfTab(tab);
        // -5 is a value no saved key can have, so the checks after the run prove that runNew wrote
        // the saved key back.
        int ravaru = -5;
        int year = -5;
        const bool saved = runNew(
            ravaru, year,
            [&](QDialog* form) {
                QCOMPARE(form->objectName(), QStringLiteral("frm_Szerkeszt"));
                QCOMPARE(form->windowTitle(), QStringLiteral("Szerkesztés"));
                QCOMPARE(form->font().pointSize(), 9);
                QCOMPARE(textOf(form, "ravaru"), QStringLiteral("8"));
                QCOMPARE(textOf(form, "ev"), QStringLiteral("2024"));
                QCOMPARE(focused(), QStringLiteral("az1"));
                QCOMPARE(child<QRadioButton>(form, "rbBejovo")->isChecked(), incoming);
                QCOMPARE(child<QRadioButton>(form, "rbKimeno")->isChecked(), outgoing);
                QVERIFY(!child<QCheckBox>(form, "gyujtos")->isChecked());
                QCOMPARE(child<QLabel>(form, "felhasznalo")->text(), QStringLiteral("kovacs.jozsefne"));
                // The stored row below shows kToday as 2024-03-20; the retention date is one year
                // later, 2025-03-20.
                QCOMPARE(child<QDateEdit>(form, "dat_erk")->date(), kToday);
                QCOMPARE(child<QDateEdit>(form, "dat_megorzes")->date(), QDate(2025, 3, 20));
                QCOMPARE(textOf(form, "statusz_nev"), QStringLiteral("Beérkezett"));
                // The type is picked from the list and cannot be typed in.
                QVERIFY(!child<QComboBox>(form, "tipus_nev")->isEditable());
                pressCtrlEnter();
            },
            options);
        QVERIFY(saved);
        QCOMPARE(ravaru, 8);
        QCOMPARE(year, 2024);
        // The expected row stores untouched fields as NULL, flag columns as 'N', status key 1
        // (shown above by name), and irany from the data row.
        QCOMPARE(
            queryText(QStringLiteral(
                "SELECT ravaru,ev,az1,az2,targy,gyujtos,dat_erk,dat_hatid,dat_megorzes,torolve,nyomtatni,"
                "irany,kiadva,felhasznalo,statusz,tipus,csoport,projekt FROM ravaru WHERE ev=2024 AND "
                "ravaru=8;")),
            QStringLiteral("8|2024|NULL|NULL|NULL|N|2024-03-20|2024-03-20|2025-03-20|N|N|%1|N|"
                           "kovacs.jozsefne|1|NULL|NULL|NULL")
                .arg(irany));
        // After the form closes, the fixture's environment holds a non-empty Left value under
        // frm_Szerkeszt.
        QVERIFY(!m_fixture->environment()
                     .value(QStringLiteral("frm_Szerkeszt"), QStringLiteral("Left"))
                     .isEmpty());
    }

    // A record typed from the keyboard alone: Enter goes from field to field in tab order and
    // finally presses "OK".
    void keyboardRecordWithEnter() {
        int ravaru = 0;
        int year = 0;
        // The focus order as Enter is pressed in each field; it ends on btnOK, where Enter saves.
        const QStringList expectedPath{
            "az1",       "az2",         "targy",         "csoport_nev",  "kitol",        "hova",
            "tarolo",    "dat_erk",     "dat_hatid",     "dat_megorzes", "intezkedesre", "hivszam",
            "tetelszam", "projekt_nev", "munkaszam_nev", "tipus_nev",    "filenev",      "filenev2",
            "filenev3",  "rbBejovo",    "gyujtos",       "statusz_nev",  "btnOK"};
        // Only these fields are typed; az2, the dates, tipus_nev, filenev2 and filenev3 are passed
        // with Enter as they stand.
        const QHash<QString, QString> typed{{"az1", "12"},
                                            {"targy", "Árvíztűrő tükörfúrógép"},
                                            {"csoport_nev", "Bérügy"},
                                            {"kitol", "Őry Ödön"},
                                            {"hova", "Ügyfélszolgálat"},
                                            {"tarolo", "Irattár 3"},
                                            {"intezkedesre", "Kiss Éva"},
                                            {"hivszam", "ab-12/c"},
                                            {"tetelszam", "T-7"},
                                            {"projekt_nev", "Új projekt"},
                                            {"munkaszam_nev", "M-2024"},
                                            {"filenev", "/adat/level.pdf"}};
        QStringList path;
        const bool saved = runNew(ravaru, year, [&](QDialog*) {
            // The loop is bounded by the path length and stops once no modal widget remains. An
            // early save therefore ends it instead of sending keys to another window, and shows up
            // as a shorter path.
            for (int step = 0; step < expectedPath.size() && QApplication::activeModalWidget(); ++step) {
                path.append(focused());
                if (typed.contains(focused()))
                    typeText(QApplication::focusWidget(), typed.value(focused()));
                // Space checks gyujtos, which is stored as 'I'.
                if (focused() == QLatin1String("gyujtos"))
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
                if (focused() == QLatin1String("statusz_nev")) // the next status by name
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
                // Enter is pressed after any typing, so each field is left with its value in
                // place.
                pressEnter();
            }
        });
        QCOMPARE(path, expectedPath);
        QVERIFY(saved);
        // Worked results: az2 became 1 because main number 12 had no sub numbers yet, and
        // "ab-12/c" was upper-cased to "AB-12/C". Status went from 1 to 2 through Key_Down, and
        // projekt stays NULL because the project name was typed, not chosen.
        QCOMPARE(
            queryText(QStringLiteral(
                "SELECT az1,az2,targy,csoport_nev,kitol,hova,tarolo,intezkedesre,hivszam,"
                "tetelszam,projekt_nev,munkaszam_nev,filenev,gyujtos,irany,statusz,projekt FROM ravaru;")),
            QStringLiteral("12|1|Árvíztűrő tükörfúrógép|Bérügy|Őry Ödön|Ügyfélszolgálat|Irattár 3|Kiss Éva|"
                           "AB-12/C|T-7|Új projekt|M-2024|/adat/level.pdf|I|0|2|NULL"));
    }

    void tabOrderAndFocusColour() {
        // These choosers never answer; they are passed only so that every chooser button is
        // enabled and takes its tab stop.
        FakeChooser none;
        RecordEditOptions options;
        // The six choosers in the order client, group, project, jobNumber, type, status, as
        // choosersSetKeysAndNames names them.
        options.choosers = {none.function(), none.function(), none.function(),
                            none.function(), none.function(), none.function()};
        int ravaru = 0;
        int year = 0;
        // The first argument is true, as for a new record; the stored-record tests pass false.
        runEdit(true, ravaru, year, options, [](QDialog* form) {
            // The 38 tab stops are the 23 on the Enter path, then btnMegsem, then 14 chooser, file
            // and new-main-number buttons.
            const QStringList order = tabOrder(38);
            QCOMPARE(order, QStringList(
                                {"az1",          "az2",          "targy",      "csoport_nev", "kitol",
                                 "hova",         "tarolo",       "dat_erk",    "dat_hatid",   "dat_megorzes",
                                 "intezkedesre", "hivszam",      "tetelszam",  "projekt_nev", "munkaszam_nev",
                                 "tipus_nev",    "filenev",      "filenev2",   "filenev3",    "rbBejovo",
                                 "gyujtos",      "statusz_nev",  "btnOK",      "btnMegsem",   "btnKitol",
                                 "btnProjekt",   "btnMunkaszam", "btnHova",    "btnTipus",    "btnValaszt1",
                                 "btnFuttat1",   "btnUjFoszam",  "btnCsoport", "btnValaszt2", "btnFuttat2",
                                 "btnValaszt3",  "btnFuttat3",   "btnStatusz"}));
            auto* kitol = box(form, "kitol");
            kitol->setFocus();
            // The focused field's Base colour is kFocusColor, and moving focus away gives it up;
            // the check runs both ways.
            QCOMPARE(kitol->palette().color(QPalette::Base), kFocusColor);
            child<QLineEdit>(form, "hivszam")->setFocus();
            QVERIFY(kitol->palette().color(QPalette::Base) != kFocusColor);
            QCOMPARE(child<QLineEdit>(form, "hivszam")->palette().color(QPalette::Base), kFocusColor);
        });
    }

    void escapeAndCancelStoreNothing_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Escape") << true;
        QTest::newRow("Mégsem") << false;
    }
    void escapeAndCancelStoreNothing() {
        QFETCH(bool, escape);
        insertRecord(QStringLiteral("ravaru,ev,kitol,torolve"), QStringLiteral("1,2023,'Szabó','N'"));
        int ravaru = 3;
        int year = 2020;
        const bool saved = runNew(ravaru, year, [&](QDialog* form) {
            // "Sz" matches the seeded 'Szabó', so the suggestion list is open before either way of
            // leaving the form.
            retype(box(form, "kitol"), QStringLiteral("Sz"));
            if (escape) {
                // The first Escape closes the offered list only.
                QVERIFY(box(form, "kitol")->offering());
                QTest::keyClick(box(form, "kitol")->lineEdit()->completer()->popup(), Qt::Key_Escape);
                QVERIFY(form->isVisible());
                QVERIFY(!box(form, "kitol")->offering());
                // The second Escape goes to the focused field and closes the form.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            } else {
                click(form, "btnMegsem");
            }
            QVERIFY(!form->isVisible());
        });
        // Cancelling leaves the key arguments at 3 and 2020 and adds no row beside the seed.
        QVERIFY(!saved);
        QCOMPARE(ravaru, 3);
        QCOMPARE(year, 2020);
        QCOMPARE(queryText(QStringLiteral("SELECT COUNT(*) FROM ravaru;")), QStringLiteral("1"));
    }

    // "Új", save, save, "Mégsem", as the main window repeats the form: two records in a row.
    void seriesOfNewRecords() {
        // Starts as a default RecordKey; each saved key is passed to the next call, as the main
        // window repeats the form.
        RecordKey last;
        int saves = 0;
        // The empty third subject clicks Mégsem; editRecord then returns no key and the loop
        // breaks.
        for (const char* subject : {"első", "második", ""}) {
            const QString text = QString::fromUtf8(subject);
            // Queues the callback for the next form that editRecord opens.
            onModalDialog([text](QDialog* form) {
                if (text.isEmpty()) {
                    click(form, "btnMegsem");
                    return;
                }
                retype(box(form, "targy"), text);
                pressCtrlEnter();
            });
            const std::optional<RecordKey> saved = editRecord(true, last);
            if (!saved)
                break;
            last = *saved;
            ++saves;
        }
        // Two saves, numbered 1 and 2 in the empty working year.
        QCOMPARE(saves, 2);
        QCOMPARE(last.ravaru, 2);
        QCOMPARE(queryText(QStringLiteral("SELECT ravaru,targy FROM ravaru ORDER BY ravaru;")),
                 QStringLiteral("1|első;2|második"));
    }

    void maskShowsOnlyItsGroups_data() {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QStringList>("shown");
        // These widgets stay visible whatever the mask, even an empty one.
        const QStringList always{"ravaru",     "az1",      "az2",         "ev",
                                 "targy",      "rbBejovo", "felhasznalo", "statusz_nev",
                                 "btnStatusz", "btnOK",    "btnMegsem",   "btnUjFoszam"};
        // kAllShown shows every group, for example gyujtos and kitol.
        QTest::newRow("every group") << kAllShown << QStringList()
                                     << always + QStringList{"gyujtos", "kitol"};
        // Position 17 of the mask controls gyujtos: N there hides it, while filenev3 and
        // btnFuttat3 stay shown.
        QTest::newRow("17th is N") << "IIIIIIIIIIIIIIIIN" << QStringList{"gyujtos"}
                                   << QStringList{"filenev3", "btnFuttat3"};
        // A space in position 2 hides kitol together with its button and label, while csoport_nev
        // and hova stay visible.
        QTest::newRow("a space hides") << "I IIIIIIIIIIIIIII" << QStringList{"kitol", "btnKitol", "lblKitol"}
                                       << QStringList{"csoport_nev", "hova"};
        // Positions past the end of a short mask count as hidden. With four I's, the csoport_nev,
        // kitol, hova and tarolo groups show, while dat_erk, hivszam, tipus_nev, the files and
        // gyujtos hide.
        QTest::newRow("shorter than 17")
            << "IIII" << QStringList{"dat_erk", "lblDatErk",   "hivszam",    "tipus_nev", "btnTipus",
                                     "filenev", "btnValaszt1", "btnFuttat1", "gyujtos"}
            << QStringList{"csoport_nev", "btnCsoport", "kitol", "hova", "tarolo"};
        // An empty mask hides every group, leaving only the always list.
        QTest::newRow("empty") << ""
                               << QStringList{"csoport_nev", "kitol",        "hova",         "tarolo",
                                              "dat_hatid",   "dat_megorzes", "intezkedesre", "tetelszam",
                                              "projekt_nev", "btnMunkaszam", "filenev2",     "filenev3",
                                              "gyujtos"}
                               << always;
    }
    void maskShowsOnlyItsGroups() {
        QFETCH(QString, mask);
        QFETCH(QStringList, hidden);
        QFETCH(QStringList, shown);
        // The mask is set before runNew, so the form reads it when it opens.
        beall().mezok = mask;
        int ravaru = 0;
        int year = 0;
        const bool saved = runNew(ravaru, year, [&](QDialog* form) {
            for (const QString& name : hidden)
                QVERIFY2(!form->findChild<QWidget*>(name)->isVisible(), qPrintable(name));
            for (const QString& name : shown)
                QVERIFY2(form->findChild<QWidget*>(name)->isVisible(), qPrintable(name));
            pressCtrlEnter();
        });
        QVERIFY(saved);
        // The hidden fields of a new record keep their defaults.
        QCOMPARE(stored("gyujtos", 1, 2024), QStringLiteral("N"));
        // 2025-03-20 is the working date plus one year, kept although the field was hidden.
        QCOMPARE(stored("dat_megorzes", 1, 2024), QStringLiteral("2025-03-20"));
    }

    void hiddenFieldsOfAStoredRecordKeepTheirValues() {
        // Fills fields that an empty mask hides, including gyujtos as NULL and the literal
        // '01/02/2024', which reads back as 2024-01-02.
        insertRecord(
            QStringLiteral("ravaru,ev,tarolo,gyujtos,dat_erk,kitol,irany,filenev,csoport,csoport_nev"),
            QStringLiteral("4,2024,'Polc 3',NULL,'01/02/2024','Régi Kft.',1,'/a/b.txt',2,'Bér'"));
        // An empty mask hides every group, so only the subject is edited.
        beall().mezok = QString();
        int ravaru = 4;
        int year = 2024;
        QVERIFY(runEdit(false, ravaru, year, {}, [](QDialog* form) {
            retype(box(form, "targy"), QStringLiteral("új tárgy"));
            pressCtrlEnter();
        }));
        // Every hidden value comes back unchanged; a NULL gyujtos stays NULL rather than taking
        // the new-record default 'N'.
        QCOMPARE(queryText(QStringLiteral("SELECT targy,tarolo,gyujtos,dat_erk,kitol,irany,filenev,csoport,"
                                          "csoport_nev FROM ravaru;")),
                 QStringLiteral("új tárgy|Polc 3|NULL|2024-01-02|Régi Kft.|1|/a/b.txt|2|Bér"));
    }

    void suggestionsWhileTyping() {
        const QString columns = QStringLiteral("ravaru,ev,kitol,targy,projekt_nev,tarolo,torolve");
        // Record 3 is the only deleted one (torolve 'I'); its values show whether a list leaves
        // deleted records out.
        insertRecord(columns, QStringLiteral("1,2024,'Szabó Béla','Számla 1','Projekt Alfa','Polc 1','N'"));
        insertRecord(columns, QStringLiteral("2,2023,'SZABÓ KFT','Szerződés','projekt béta','Polc 2','N'"));
        insertRecord(columns, QStringLiteral("3,2024,'Szabadka','Számla 3','Projekt törölt','Polc 3','I'"));
        insertRecord(columns, QStringLiteral("4,2024,'Kovács','Kérelem','Más','Akta','N'"));
        int ravaru = 0;
        int year = 0;
        runNew(ravaru, year, [](QDialog* form) {
            auto* kitol = box(form, "kitol");
            // "szab" matches "Szabó Béla" and "SZABÓ KFT" ignoring case; "Szabadka" belongs to the
            // deleted record.
            retype(kitol, QStringLiteral("szab"));
            // Both spellings, the deleted record's sender not.
            QCOMPARE(kitol->offered(),
                     wholeListMatches(QStringLiteral("kitol"), QStringLiteral("szab"), false));
            // The size check keeps the comparison from passing when both lists are empty.
            QCOMPARE(kitol->offered().size(), 2);
            QVERIFY(kitol->offering());
            // Down and Enter in the offered list take the value.
            QAbstractItemView* list = kitol->lineEdit()->completer()->popup();
            // Down selects the first item, and Return takes it and closes the list.
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Return);
            QVERIFY(!kitol->offering());
            QCOMPARE(kitol->currentText(), kitol->offered().first());

            // Subjects include those of deleted records.
            auto* targy = box(form, "targy");
            // "SZÁ" matches "Számla 1" and "Számla 3", the second from the deleted record;
            // "Szerződés" does not match. The helper gets true and a lower-case prefix, since the
            // match ignores case.
            retype(targy, QStringLiteral("SZÁ"));
            QCOMPARE(targy->offered(),
                     wholeListMatches(QStringLiteral("targy"), QStringLiteral("szá"), true));
            QCOMPARE(targy->offered().size(), 2);

            // The drop-down offers the list from where the text stands.
            auto* tarolo = box(form, "tarolo");
            tarolo->setFocus();
            // With empty text every non-deleted value is offered: "Polc 1", "Polc 2" and "Akta",
            // in store order.
            tarolo->showPopup();
            QCOMPARE(tarolo->offered(), wholeListMatches(QStringLiteral("tarolo"), QString(), false));
            QVERIFY(tarolo->offering());
            // Escape on the popup closes only the list; the form stays open.
            QTest::keyClick(tarolo->lineEdit()->completer()->popup(), Qt::Key_Escape);
            QVERIFY(form->isVisible());

            // Project names are read whole in the background.
            auto* project = box(form, "projekt_nev");
            // QTRY_VERIFY polls until the background read is done, so the prefix is matched
            // against the whole project list.
            QTRY_VERIFY(static_cast<Tfrm_Szerkeszt*>(form)->backgroundListsLoaded());
            retype(project, QStringLiteral("proj"));
            // "proj" matches "Projekt Alfa" and "projekt béta"; "Projekt törölt" is deleted.
            QCOMPARE(project->offered(),
                     wholeListMatches(QStringLiteral("projekt_nev"), QStringLiteral("proj"), false));
            QCOMPARE(project->offered().size(), 2);
        });
    }

    void storedRecordShowsItsValues() {
        // Record 5 of 2024 gets every kind of value, with NULL for dat_hatid, gyujtos and tipus,
        // and kiadva 'I' to be changed behind the form.
        insertRecord(
            QStringLiteral("ravaru,ev,az1,az2,targy,kitol,hova,dat_erk,dat_hatid,dat_megorzes,irany,gyujtos,"
                           "kiadva,kiadva_kinek,dat_figy,figy_szoveg,nyomtatni,felhasznalo,projekt,"
                           "projekt_nev,tipus,statusz,torolve"),
            QStringLiteral(
                "5,2024,3,1,'Kérelem','Szabó Béla','Hivatal','03/01/2024',NULL,'03/01/2025',2,"
                "NULL,'I','Kiss','04/01/2024','Határidő!','I','anna',7,'Régi projekt',NULL,2,'N'"));
        // Same number in another year; the key is number plus year, so this row must stay
        // untouched.
        insertRecord(QStringLiteral("ravaru,ev,targy"), QStringLiteral("5,2023,'Tavalyi'"));
        int ravaru = 5;
        int year = 2024;
        const bool saved = runEdit(false, ravaru, year, {}, [](QDialog* form) {
            QCOMPARE(textOf(form, "ravaru"), QStringLiteral("5"));
            QCOMPARE(textOf(form, "az1"), QStringLiteral("3"));
            QCOMPARE(textOf(form, "kitol"), QStringLiteral("Szabó Béla"));
            // The text cursor stands after the first character, nothing selected.
            QCOMPARE(box(form, "kitol")->lineEdit()->cursorPosition(), 1);
            QVERIFY(!box(form, "kitol")->lineEdit()->hasSelectedText());
            QCOMPARE(child<QDateEdit>(form, "dat_erk")->date(), QDate(2024, 3, 1));
            auto* deadline = child<QDateEdit>(form, "dat_hatid");
            // A NULL date is shown as the picker's minimum date.
            QCOMPARE(deadline->date(), deadline->minimumDate()); // shown empty
            // irany 2 leaves both direction buttons unchecked.
            QVERIFY(!child<QRadioButton>(form, "rbBejovo")->isChecked());
            QVERIFY(!child<QRadioButton>(form, "rbKimeno")->isChecked());
            // Status key 2 is shown by its name.
            QCOMPARE(textOf(form, "statusz_nev"), QStringLiteral("Feldolgozás alatt"));
            QCOMPARE(child<QLabel>(form, "felhasznalo")->text(), QStringLiteral("anna"));

            // A new project name typed, not chosen: the key stays.
            retype(box(form, "projekt_nev"), QStringLiteral("Új név"));
            // Another workstation takes the document back meanwhile.
            Sql().execute(QStringLiteral("UPDATE ravaru SET kiadva='N',kiadva_kinek=NULL WHERE ravaru=5 AND "
                                         "ev=2024;"));
            // The save follows the outside UPDATE while the form is still open.
            pressCtrlEnter();
        });
        QVERIFY(saved);
        QCOMPARE(ravaru, 5);
        QCOMPARE(year, 2024);
        // kiadva and kiadva_kinek hold the other workstation's 'N' and NULL, so the save did not
        // write back what was read at opening. projekt keeps key 7 with the typed name, the NULLs
        // stay NULL, and '04/01/2024' reads back as 2024-04-01.
        QCOMPARE(
            queryText(
                QStringLiteral("SELECT az1,az2,targy,dat_hatid,irany,gyujtos,kiadva,kiadva_kinek,dat_figy,"
                               "figy_szoveg,nyomtatni,felhasznalo,projekt,projekt_nev,tipus,statusz "
                               "FROM ravaru WHERE ravaru=5 AND ev=2024;")),
            QStringLiteral("3|1|Kérelem|NULL|2|NULL|N|NULL|2024-04-01|Határidő!|I|anna|7|Új név|NULL|2"));
        // The 2023 record keeps its subject.
        QCOMPARE(stored("targy", 5, 2023), QStringLiteral("Tavalyi"));
    }

    void emptyDateStartsFromTodayWhenChanged() {
        // A record with no dates at all.
        insertRecord(QStringLiteral("ravaru,ev"), QStringLiteral("1,2024"));
        int ravaru = 1;
        int year = 2024;
        QVERIFY(runEdit(false, ravaru, year, {}, [](QDialog* form) {
            auto* deadline = child<QDateEdit>(form, "dat_hatid");
            deadline->setFocus();
            // Up on an empty picker starts from today, so the date lands after today but within
            // two years, whichever section the arrow changed.
            QTest::keyClick(deadline, Qt::Key_Up);
            QVERIFY(deadline->date() > kToday);
            QVERIFY(deadline->date() < kToday.addYears(2));
            pressCtrlEnter();
        }));
        QVERIFY(stored("dat_hatid", 1, 2024) != QStringLiteral("NULL"));
        // dat_erk was never touched and stays NULL; only the changed date is stored.
        QCOMPARE(stored("dat_erk", ravaru, year), QStringLiteral("NULL"));
    }

    void choosersSetKeysAndNames() {
        FakeChooser client;
        FakeChooser group;
        FakeChooser project;
        FakeChooser jobNumber;
        FakeChooser type;
        FakeChooser status;
        // The client queue serves both btnKitol and btnHova: the first answer fills kitol, and the
        // second cancels, so hova stays empty.
        client.answers = {Choice{3, QStringLiteral("Kovács Kft.")}, std::nullopt};
        // Key 0 is taken as a real choice and stored as 0, not NULL.
        group.answers = {Choice{0, QStringLiteral("Alap csoport")}};
        // The first btnProjekt chooses 12; the second is cancelled and keeps "Projekt X".
        project.answers = {Choice{12, QStringLiteral("Projekt X")}, std::nullopt};
        // Cancelled, so munkaszam and munkaszam_nev stay NULL.
        jobNumber.answers = {std::nullopt};
        status.answers = {Choice{3, QStringLiteral("Kész")}};
        RecordEditOptions options;
        options.choosers = {client.function(),    group.function(), project.function(),
                            jobNumber.function(), type.function(),  status.function()};
        // The type list adds a type while it is open, and that one is chosen.
        options.choosers.type = [&type](int current) -> std::optional<Choice> {
            type.currentKeys.append(current);
            Sql().execute(QStringLiteral("INSERT INTO tipus (tipus_nev) VALUES ('Számla');"));
            return Choice{Sql().scalarInteger(QStringLiteral("SELECT MAX(tipus) FROM tipus;"), 0),
                          QStringLiteral("Számla")};
        };
        int ravaru = 0;
        int year = 0;
        QStringList focusAfter;
        const bool saved = runNew(
            ravaru, year,
            [&](QDialog* form) {
                // Eight clicks, btnProjekt twice; after each one the focused widget is recorded.
                for (const char* button : {"btnKitol", "btnHova", "btnCsoport", "btnProjekt", "btnProjekt",
                                           "btnMunkaszam", "btnTipus", "btnStatusz"}) {
                    click(form, button);
                    focusAfter.append(focused());
                }
                QCOMPARE(textOf(form, "kitol"), QStringLiteral("Kovács Kft."));
                QCOMPARE(textOf(form, "hova"), QString());
                QCOMPARE(textOf(form, "csoport_nev"), QStringLiteral("Alap csoport"));
                QCOMPARE(textOf(form, "projekt_nev"), QStringLiteral("Projekt X"));
                QCOMPARE(textOf(form, "tipus_nev"), QStringLiteral("Számla"));
                QCOMPARE(textOf(form, "statusz_nev"), QStringLiteral("Kész"));
                pressCtrlEnter();
            },
            options);
        QVERIFY(saved);
        // The focus goes on to what follows the button in tab order.
        QCOMPARE(focusAfter, QStringList({"btnProjekt", "btnTipus", "btnValaszt2", "btnMunkaszam",
                                          "btnMunkaszam", "btnHova", "btnValaszt1", "az1"}));
        // Current keys passed: -1 for client and group, 0 for an unset project, job number and
        // type, and 1 for the default status. The second project call gets the 12 chosen by the
        // first.
        QCOMPARE(client.currentKeys, QList<int>({-1, -1}));
        QCOMPARE(group.currentKeys, QList<int>({-1}));
        QCOMPARE(project.currentKeys, QList<int>({0, 12}));
        QCOMPARE(jobNumber.currentKeys, QList<int>({0}));
        QCOMPARE(type.currentKeys, QList<int>({0}));
        QCOMPARE(status.currentKeys, QList<int>({1}));
        // The group's key 0 is stored, the cancelled hova and job number are NULL, and status
        // holds the chosen 3.
        QCOMPARE(
            queryText(QStringLiteral("SELECT kitol,hova,csoport,csoport_nev,projekt,projekt_nev,munkaszam,"
                                     "munkaszam_nev,statusz FROM ravaru;")),
            QStringLiteral("Kovács Kft.|NULL|0|Alap csoport|12|Projekt X|NULL|NULL|3"));
        // The type key is looked up by name, since the chooser's INSERT assigned it.
        QCOMPARE(stored("tipus", 1, 2024),
                 queryText(QStringLiteral("SELECT tipus FROM tipus WHERE tipus_nev='Számla';")));
    }

    void withoutChoosersTheButtonsAreOff() {
        int ravaru = 0;
        int year = 0;
        // With default options no chooser is set.
        runNew(ravaru, year, [](QDialog* form) {
            for (const char* button : {"btnKitol", "btnHova", "btnCsoport", "btnProjekt", "btnMunkaszam",
                                       "btnTipus", "btnStatusz"})
                QVERIFY2(!child<QAbstractButton>(form, button)->isEnabled(), button);
            // The file button does not depend on the choosers and stays enabled.
            QVERIFY(child<QAbstractButton>(form, "btnValaszt1")->isEnabled());
        });
    }

    void mainAndSubNumbers() {
        const QString columns = QStringLiteral("ravaru,ev,az1,az2");
        // In 2024, main number 5 has sub numbers 1 and 2, main 0 has 6, and a NULL main has 9. The
        // 2023 rows have larger numbers and must not count.
        insertRecord(columns, QStringLiteral("1,2024,5,1"));
        insertRecord(columns, QStringLiteral("2,2024,5,2"));
        insertRecord(columns, QStringLiteral("3,2024,0,6"));
        insertRecord(columns, QStringLiteral("4,2024,NULL,9"));
        insertRecord(columns, QStringLiteral("9,2023,5,7"));
        insertRecord(columns, QStringLiteral("8,2023,30,1"));
        int ravaru = 0;
        int year = 0;
        const bool saved = runNew(ravaru, year, [](QDialog* form) {
            auto* main = child<QLineEdit>(form, "az1");
            auto* sub = child<QLineEdit>(form, "az2");
            typeText(main, QStringLiteral("5"));
            QTest::keyClick(main, Qt::Key_Tab);
            // Leaving az1 with 5 fills in the largest sub number plus one: 2 becomes 3.
            QCOMPARE(sub->text(), QStringLiteral("3"));
            // A sub number present is never changed.
            QTest::keyClick(sub, Qt::Key_Backtab);
            QTest::keyClick(main, Qt::Key_Tab);
            QCOMPARE(sub->text(), QStringLiteral("3"));
            // An empty main number counts as 0.
            retype(sub, QString());
            retype(main, QString());
            pressEnter();
            QCOMPARE(sub->text(), QStringLiteral("7"));
            // A new main number of the working year, which then gets sub number 1.
            retype(sub, QString());
            // The largest main number of 2024 is 5, giving 6; the 30 of 2023 is ignored, and focus
            // returns to az1.
            click(form, "btnUjFoszam");
            QCOMPARE(main->text(), QStringLiteral("6"));
            QCOMPARE(focused(), QStringLiteral("az1"));
            // Leaving az1 with 6, which has no sub numbers yet, gives 1.
            pressEnter();
            QCOMPARE(sub->text(), QStringLiteral("1"));
            // Letters are refused.
            retype(sub, QStringLiteral("1x2é"));
            // Non-digits are dropped as they are typed: "1x2é" becomes "12".
            QCOMPARE(sub->text(), QStringLiteral("12"));
            pressCtrlEnter();
        });
        QVERIFY(saved);
        // Record number 5 is the largest in 2024 (4) plus one.
        QCOMPARE(queryText(QStringLiteral("SELECT az1,az2 FROM ravaru WHERE ravaru=5 AND ev=2024;")),
                 QStringLiteral("6|12"));
    }

    // After the largest number the fields hold there is none: "+" and leaving the main number
    // refuse it as a typed one is refused, and nothing wrong reaches the record.
    void nextNumberBeyondTheLargestIsRefused() {
        // Both numbers sit at the int maximum, so one more would overflow.
        insertRecord(QStringLiteral("ravaru,ev,az1,az2"), QStringLiteral("1,2024,2147483647,2147483647"));
        const QString refused =
            QStringLiteral("error: Túl nagy szám: 2147483648. Legfeljebb 2147483647 lehet.");
        int ravaru = 0;
        int year = 0;
        const bool saved = runNew(ravaru, year, [&](QDialog* form) {
            auto* main = child<QLineEdit>(form, "az1");
            auto* sub = child<QLineEdit>(form, "az2");
            // The largest main number plus one is 2147483648, so it is refused; az1 stays empty
            // and the form stays open.
            click(form, "btnUjFoszam");
            // takeLog drains the log, so the next check sees only new entries.
            QCOMPARE(ui().takeLog(), QStringList{refused});
            QCOMPARE(main->text(), QString());
            QVERIFY(form->isVisible());
            typeText(main, QStringLiteral("2147483647"));
            // Leaving az1 at 2147483647 would make the sub number 2147483648, which is refused the
            // same way, leaving az2 empty.
            pressEnter();
            QCOMPARE(ui().takeLog(), QStringList{refused});
            QCOMPARE(sub->text(), QString());
            pressCtrlEnter();
        });
        QVERIFY(saved);
        // Saved as record 2 with the maximum main number and a NULL sub number.
        QCOMPARE(queryText(QStringLiteral("SELECT az1,az2 FROM ravaru WHERE ravaru=2 AND ev=2024;")),
                 QStringLiteral("2147483647|NULL"));
    }

    // Each date picker is one stop of Tab and Shift+Tab; typing and the arrow keys edit its parts.
    void datePickersAreOneTabStopEach() {
        int ravaru = 0;
        int year = 0;
        const bool saved = runNew(ravaru, year, [](QDialog* form) {
            // Starts on tarolo, the stop just before the dates.
            box(form, "tarolo")->setFocus();
            QStringList forward;
            for (int press = 0; press < 4; ++press) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                forward.append(focused());
            }
            // Four presses reach intezkedesre, so each picker took exactly one press and its
            // sections took none.
            QCOMPARE(forward, QStringList({"dat_erk", "dat_hatid", "dat_megorzes", "intezkedesre"}));
            QStringList back;
            for (int press = 0; press < 4; ++press) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
                back.append(focused());
            }
            // Shift+Tab passes each picker once as well and returns to tarolo.
            QCOMPARE(back, QStringList({"dat_megorzes", "dat_hatid", "dat_erk", "tarolo"}));

            // Tab from tarolo puts focus back on dat_erk for the editing checks.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            auto* arrival = child<QDateEdit>(form, "dat_erk");
            QTest::keyClick(arrival, Qt::Key_Up); // the year, the first part
            // The working date 2024-03-20 moves one year up to 2025-03-20.
            QCOMPARE(arrival->date(), QDate(2025, 3, 20));
            arrival->setSelectedSection(QDateTimeEdit::MonthSection);
            // Two digits in the month section set July and keep the day: 2025-07-20.
            typeText(arrival, QStringLiteral("07"));
            QCOMPARE(arrival->date(), QDate(2025, 7, 20));
            // Tab after editing a section still moves on to the next picker rather than to the
            // next section.
            QTest::keyClick(arrival, Qt::Key_Tab);
            QCOMPARE(focused(), QStringLiteral("dat_hatid"));
            pressCtrlEnter();
        });
        QVERIFY(saved);
        // The edited date is stored as shown.
        QCOMPARE(stored("dat_erk", ravaru, year), QStringLiteral("2025-07-20"));
    }

    // Ctrl+Enter saves from any field, also while its list of suggestions is open.
    void ctrlEnterSavesWhileTheListIsOpen() {
        // The seed 'Szabó' makes "Sz" open the list.
        insertRecord(QStringLiteral("ravaru,ev,kitol,torolve"), QStringLiteral("1,2023,'Szabó','N'"));
        int ravaru = 0;
        int year = 0;
        const bool saved = runNew(ravaru, year, [](QDialog* form) {
            auto* kitol = box(form, "kitol");
            retype(kitol, QStringLiteral("Sz"));
            QVERIFY(kitol->offering());
            // Ctrl+Return is sent to the popup itself, not to the field.
            QTest::keyClick(kitol->lineEdit()->completer()->popup(), Qt::Key_Return, Qt::ControlModifier);
            QVERIFY(!form->isVisible());
        });
        QVERIFY(saved);
        // The typed "Sz" is stored, not the offered "Szabó".
        QCOMPARE(stored("kitol", ravaru, year), QStringLiteral("Sz"));
    }

    void attachments() {
        // 16 + 190 + 4 = 210 characters, longer than the 128 that filenev keeps.
        const QString longPath =
            QStringLiteral("/home/ügyintéző/") + QString(190, QLatin1Char('x')) + QStringLiteral(".pdf");
        const QString quoted = QStringLiteral("/home/ügyintéző/O'Brien \"levele\" 100%.odt");
        int ravaru = 0;
        int year = 0;
        const bool saved = runNew(ravaru, year, [&](QDialog* form) {
            // Each answer is queued before the click that opens the file dialog, and the dialogs
            // consume them in order.
            ui().pushAnswer(longPath);
            click(form, "btnValaszt1");
            // The chosen path is cut to its first 128 characters at once.
            QCOMPARE(textOf(form, "filenev"), longPath.left(128));
            ui().pushAnswer(QVariant()); // cancelled
            click(form, "btnValaszt2");
            QCOMPARE(textOf(form, "filenev2"), QString());
            ui().pushAnswer(quoted);
            click(form, "btnValaszt3");
            // Opens the path held in filenev, logged as open-url.
            click(form, "btnFuttat1");
            click(form, "btnFuttat2"); // empty: nothing is opened
            retype(child<QLineEdit>(form, "filenev2"), QStringLiteral("https://example.org/a"));
            click(form, "btnFuttat2"); // the unsaved text is opened
            pressCtrlEnter();
        });
        QVERIFY(saved);
        // The log has one "open" per file dialog (three), then the two opened paths. The empty
        // filenev2 added nothing, and filenev3 was never opened.
        QCOMPARE(ui().takeLog(),
                 QStringList({"open: File csatolása", "open: File csatolása", "open: File csatolása",
                              "open-url: " + longPath.left(128), "open-url: https://example.org/a"}));
        QCOMPARE(stored("filenev", 1, 2024), longPath.left(128));
        QCOMPARE(stored("filenev2", 1, 2024), QStringLiteral("https://example.org/a"));
        // Single quotes, double quotes and the percent sign are stored unchanged.
        QCOMPARE(stored("filenev3", 1, 2024), quoted);
    }

    // Awkward input is stored as the field allows (cut to its width), never breaks a statement,
    // and reads back the same.
    void awkwardInputRoundTrips_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        const QString accents = QStringLiteral("Árvíztűrő tükörfúrógép ŐŰ őű");
        // 300 copies of one non-ASCII letter are cut to 255.
        QTest::newRow("subject of 300 characters")
            << "targy" << QString(300, QChar(0x0151)) << QString(255, QChar(0x0151));
        // Quotes, percent and underscore are kept as plain text.
        QTest::newRow("quotes and percent") << "kitol"
                                            << "O'Brien \"Bt.\" 100% _x_"
                                            << "O'Brien \"Bt.\" 100% _x_";
        // Stored as text; the row count check in the test shows that no row was deleted.
        QTest::newRow("statement in a field") << "intezkedesre"
                                              << "'); DELETE FROM ravaru; --"
                                              << "'); DELETE FROM ravaru; --";
        QTest::newRow("Hungarian letters") << "hova" << accents << accents;
        // Cut from 60 to 50.
        QTest::newRow("storage of 60")
            << "tarolo" << QString(60, QLatin1Char('t')) << QString(50, QLatin1Char('t'));
        // The reference number is upper-cased, accented letters too: ő becomes Ő.
        QTest::newRow("reference in capitals") << "hivszam"
                                               << "ab'c%ő"
                                               << "AB'C%Ő";
        QTest::newRow("item number") << "tetelszam"
                                     << "%_%"
                                     << "%_%";
        // Cut from 30 to 25.
        QTest::newRow("group of 30") << "csoport_nev" << QString(30, QChar(0x00C9))
                                     << QString(25, QChar(0x00C9));
        QTest::newRow("project") << "projekt_nev"
                                 << "Pro'jekt"
                                 << "Pro'jekt";
        QTest::newRow("job number of 60")
            << "munkaszam_nev" << QString(60, QLatin1Char('m')) << QString(50, QLatin1Char('m'));
        // Cut from 200 to 128, like a chosen attachment path.
        QTest::newRow("path of 200") << "filenev3" << QString(200, QLatin1Char('p'))
                                     << QString(128, QLatin1Char('p'));
        // Letters are dropped as typed, leaving the digits.
        QTest::newRow("main number with letters") << "az1"
                                                  << "12ab3"
                                                  << "123";
        // A lone space is stored as a space.
        QTest::newRow("only a space") << "targy"
                                      << " "
                                      << " ";
    }
    void awkwardInputRoundTrips() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        int ravaru = 0;
        int year = 0;
        QVERIFY(runNew(ravaru, year, [&](QDialog* form) {
            // The widget is found by the row's name; retype takes any QWidget.
            retype(form->findChild<QWidget*>(field), typed);
            pressCtrlEnter();
        }));
        // Exactly one row shows that no typed text ran as a statement.
        QCOMPARE(queryText(QStringLiteral("SELECT COUNT(*) FROM ravaru;")), QStringLiteral("1"));
        // The field names are ASCII, so toLatin1 keeps them; ravaru and year hold the key that
        // runNew saved.
        QCOMPARE(stored(field.toLatin1().constData(), ravaru, year), expected);
        QString shown;
        // Reopening and saving without changes must show and keep the same value, checked by the
        // two comparisons that follow.
        QVERIFY(runEdit(false, ravaru, year, {}, [&](QDialog* form) {
            shown = textOf(form, field.toLatin1().constData());
            pressCtrlEnter();
        }));
        QCOMPARE(shown, expected);
        QCOMPARE(stored(field.toLatin1().constData(), ravaru, year), expected);
    }

    void numberTooLargeKeepsTheFormOpen() {
        int ravaru = 0;
        int year = 0;
        const bool saved = runNew(ravaru, year, [](QDialog* form) {
            // Ten digits exceed the int maximum of 2147483647.
            retype(child<QLineEdit>(form, "az1"), QStringLiteral("9999999999"));
            pressCtrlEnter();
            QVERIFY(form->isVisible());
            // Only the start of the first logged entry is compared.
            QCOMPARE(ui().takeLog().value(0).left(20), QStringLiteral("error: Túl nagy szám"));
            // The int maximum is accepted and the save closes the form.
            retype(child<QLineEdit>(form, "az1"), QStringLiteral("2147483647"));
            pressCtrlEnter();
        });
        QVERIFY(saved);
        // Stored in record 1 of 2024.
        QCOMPARE(stored("az1", 1, 2024), QStringLiteral("2147483647"));
    }
};

// Creates the application object the widgets need and runs every private slot in turn.
QTEST_MAIN(TestRecordEditForm)
#include "dbtest_record_edit_form.moc"
