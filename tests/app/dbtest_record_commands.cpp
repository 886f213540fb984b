// Record commands and print marking driven through the main window.
#include "tests/app/main_window_fixture.h"
#include "tests/fixtures/modal_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>

using namespace ravaru;
using test::click;
using test::onModalDialog;
using test::queryText;
using test::typeInto;

namespace {

// Eight records: numbers 1 to 6 of 2024, and 5 and 6 of 2023. Commands run on the 2024 list must
// leave the matching 2023 rows alone. Record 2 starts marked ('I') and record 3 has no mark value
// (NULL).
void fill() {
    const Sql sql;
    // 2024: 1..6; 2023: 5 and 6 with the same numbers as records of 2024.
    const char* const rows[] = {
        "(1,2024,1,'Első',0,'N','N','03/01/2024','Híd','Kovács')",
        "(2,2024,1,'Második',1,'I','N','03/02/2024','Híd','O''Brien')",
        "(3,2024,2,'Harmadik',0,NULL,'I','03/03/2024','Út',NULL)",
        "(4,2024,2,'Negyedik',1,'N','N','03/04/2024',NULL,'Kovács')",
        "(5,2024,3,'Ötödik',0,'N','N','03/05/2024','Iskola','Tóth')",
        "(6,2024,3,'Hatodik',2,'N','N',NULL,NULL,NULL)",
        "(5,2023,3,'Tavalyi ötödik',0,'N','N','03/05/2023','Híd','Tóth')",
        "(6,2023,3,'Tavalyi hatodik',1,'N','N','03/06/2023',NULL,NULL)",
    };
    for (const char* values : rows)
        sql.execute(QStringLiteral(
                        "INSERT INTO ravaru (ravaru,ev,az1,targy,irany,nyomtatni,kiadva,dat_erk,projekt_nev,"
                        "kitol) VALUES ") +
                    QString::fromUtf8(values) + QLatin1Char(';'));
    // One statement gives every row torolve='N', instead of repeating the value in each VALUES
    // tuple.
    sql.execute("UPDATE ravaru SET torolve='N';");
}

// The mark column of every record in year-then-number order, so the whole marking state can be
// compared before and after a command.
const QString kMarks = QStringLiteral("SELECT ev,ravaru,nyomtatni FROM ravaru ORDER BY ev,ravaru;");

// "ev:ravaru" of every marked record, separated by spaces.
QString markedRecords() {
    // queryText joins columns with '|' and rows with ';', as the expected strings below show, so
    // "2023|5;2024:2" style output becomes "2023:5 2024:2"; with no marked rows the result is
    // whatever queryText gives for an empty result.
    return queryText("SELECT ev,ravaru FROM ravaru WHERE nyomtatni='I' ORDER BY ev,ravaru;")
        .replace('|', ':')
        .replace(';', ' ');
}

} // namespace

class TestRecordCommands : public QObject {
    Q_OBJECT

    std::unique_ptr<test::MainWindowFixture> m;

    // The connection is closed before a new fixture is built, so each test reopens a freshly
    // filled store, starts on 2024 and lists every record through aOsszes.
    void restore() {
        Connection::close(kRavaruConnection);
        m = std::make_unique<test::MainWindowFixture>(fill);
        m->start(2024);
        m->trigger("aOsszes");
    }

private Q_SLOTS:
    void init() { restore(); }

    void cleanup() {
        m->stop();
        // Fails if a handler queued with onModalDialog was never used by a dialog, which catches
        // commands that opened fewer dialogs than the test expected.
        QVERIFY(test::allDialogsAnswered());
        m.reset();
    }

    void deleteAsksAndKeepsOtherYears() {
        m->select(5);
        ui().pushAnswer(false);
        m->trigger("aTorol");
        // The first answer is no, so both rows numbered 5, of 2023 and 2024, are still there.
        QCOMPARE(queryText("SELECT COUNT(*) FROM ravaru WHERE ravaru=5;"), QStringLiteral("2"));
        ui().pushAnswer(true);
        m->trigger("aTorol");
        QCOMPARE(ui().takeLog(),
                 (QStringList{"ask: Valóban töröljem a sort?", "ask: Valóban töröljem a sort?"}));
        // The second answer deletes only the 2024 row. The list drops from 6 rows to 5 and goes
        // back to its first row.
        QCOMPARE(queryText("SELECT ev FROM ravaru WHERE ravaru=5;"), QStringLiteral("2023"));
        QCOMPARE(m->window()->currentRow(), 0);
        QCOMPARE(m->model()->rowCount(), 5);
    }

    void handOutAndTakeBack() {
        m->select(5);
        // The handler is queued before the command and runs when the command's modal dialog opens.
        // The name contains an apostrophe, and it must be stored exactly as typed.
        onModalDialog([](QWidget* d) {
            QCOMPARE(d->objectName(), QStringLiteral("frm_Kiad"));
            QCOMPARE(d->windowTitle(), QStringLiteral("Dokumentum kiadás"));
            d->findChild<QDateEdit*>("dtpDatum")->setDate(QDate(2024, 3, 15));
            d->findChild<QComboBox*>("cbKinek")->setCurrentText(QStringLiteral("Nagy 'Ödön'"));
            click(d, "btnOK");
        });
        m->trigger("aKiad");
        QCOMPARE(
            queryText("SELECT ev,kiadva,dat_kiadva,kiadva_kinek FROM ravaru WHERE ravaru=5 ORDER BY ev;"),
            QStringLiteral("2023|N|NULL|NULL;2024|I|2024-03-15|Nagy 'Ödön'"));
        QCOMPARE(m->currentSequence(), 5);
        QCOMPARE(m->window()->findChild<QLabel*>("lblKiadva")->text(), QStringLiteral("igen"));

        // A second hand-out of the same record is refused with an error and changes nothing.
        m->trigger("aKiad");
        QCOMPARE(ui().takeLog(), QStringList{"error: Ez a tétel már ki lett adva"});

        ui().pushAnswer(true);
        m->trigger("aVissza");
        QCOMPARE(queryText("SELECT kiadva,dat_kiadva,kiadva_kinek FROM ravaru WHERE ravaru=5 AND ev=2024;"),
                 QStringLiteral("N|NULL|NULL"));
        // Discards the confirmation question that aVissza logged, so the next comparison sees only
        // the refusal of a second take-back.
        ui().takeLog();
        m->trigger("aVissza");
        QCOMPARE(ui().takeLog(), QStringList{"error: Ez a tétel még nem lett kiadva"});
    }

    void handOutToNobodyOffersNamesOfIssuedRecords() {
        m->select(1);
        onModalDialog([](QWidget* d) {
            auto* names = d->findChild<QComboBox*>("cbKinek");
            QCOMPARE(names->count(), 1); // only record 3 is handed out, to nobody named
            click(d, "btnOK");
        });
        m->trigger("aKiad");
        QCOMPARE(queryText("SELECT kiadva,kiadva_kinek FROM ravaru WHERE ravaru=1 AND ev=2024;"),
                 QStringLiteral("I|NULL"));
    }

    // aFigyelmeztet opens two dialogs in turn, first the date and then the text. The queued
    // handlers are used in the order they were queued.
    void reminderSetAndCleared() {
        m->select(2);
        onModalDialog([](QWidget* d) {
            QCOMPARE(d->objectName(), QStringLiteral("frm_Datumbe"));
            d->findChild<QDateEdit*>("dtpDatum")->setDate(QDate(2020, 1, 31)); // the past is allowed
            click(d, "btnOK");
        });
        onModalDialog([](QWidget* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Figyelmeztetés"));
            typeInto(d, "edtSzoveg", QStringLiteral("Határidő: 'holnap'"));
            click(d, "btnOK");
        });
        m->trigger("aFigyelmeztet");
        QCOMPARE(queryText("SELECT dat_figy,figy_szoveg FROM ravaru WHERE ravaru=2 AND ev=2024;"),
                 QStringLiteral("2020-01-31|Határidő: 'holnap'"));
        QVERIFY(
            m->model()->index(m->window()->currentRow(), 0).data(RegistryListModel::ReminderRole).toBool());

        // When a reminder is already set, the command asks before clearing it. Answering no keeps
        // both columns, and answering yes sets both to NULL.
        ui().pushAnswer(false);
        m->trigger("aFigyelmeztet");
        QCOMPARE(queryText("SELECT figy_szoveg FROM ravaru WHERE ravaru=2 AND ev=2024;"),
                 QStringLiteral("Határidő: 'holnap'"));
        ui().pushAnswer(true);
        m->trigger("aFigyelmeztet");
        QCOMPARE(queryText("SELECT dat_figy,figy_szoveg FROM ravaru WHERE ravaru=2 AND ev=2024;"),
                 QStringLiteral("NULL|NULL"));
        // Drops the two questions from the log, so cleanup starts from an empty log.
        ui().takeLog();
    }

    // Three handlers are queued: two save and the third cancels. aUj keeps offering a new record
    // after each save, so one trigger makes records 7 and 8 with irany 0 and statusz 1, and the
    // last saved record stays current.
    void newRecordsOneAfterAnother() {
        for (const char* subject : {"Új levél 1", "Új 'levél' 2"})
            onModalDialog([subject](QWidget* d) {
                QCOMPARE(d->objectName(), QStringLiteral("frm_Szerkeszt"));
                d->findChild<QComboBox*>("targy")->lineEdit()->setText(QString::fromUtf8(subject));
                click(d, "btnOK");
            });
        onModalDialog([](QWidget* d) { click(d, "btnMegsem"); });
        m->trigger("aUj");
        QCOMPARE(
            queryText(
                "SELECT ravaru,targy,irany,statusz FROM ravaru WHERE ev=2024 AND ravaru>6 ORDER BY ravaru;"),
            QStringLiteral("7|Új levél 1|0|1;8|Új 'levél' 2|0|1"));
        QCOMPARE(m->currentSequence(), 8);
    }

    void editAndDetailedSearch() {
        m->select(2);
        onModalDialog([](QWidget* d) {
            QCOMPARE(d->findChild<QComboBox*>("targy")->currentText(), QStringLiteral("Második"));
            d->findChild<QComboBox*>("targy")->lineEdit()->setText(QStringLiteral("Átírt második"));
            click(d, "btnOK");
        });
        m->trigger("aSzerkeszt");
        QCOMPARE(queryText("SELECT ev,targy FROM ravaru WHERE ravaru=2;"),
                 QStringLiteral("2024|Átírt második"));
        QCOMPARE(m->currentSequence(), 2);

        // "ötöd" occurs in both 'Ötödik' (2024) and 'Tavalyi ötödik' (2023), letter case aside.
        // Both are number 5, so the check holds whichever the search dialog settles on.
        onModalDialog([](QWidget* d) {
            QCOMPARE(d->objectName(), QStringLiteral("frm_Keres"));
            typeInto(d, "edtKeresendo", QStringLiteral("ötöd"));
            click(d, "btnKeres");
            click(d, "btnMegvan");
        });
        m->trigger("aKeresReszletes");
        QCOMPARE(m->currentSequence(), 5);
    }

    void statusFromTheStatusList() {
        m->select(4);
        onModalDialog([](QWidget* d) {
            QCOMPARE(d->objectName(), QStringLiteral("frm_TorzsStatusz"));
            auto* grid = d->findChild<QTableView*>("grdLista");
            // Selects the row whose second column reads "Kész" and accepts it through the dialog's
            // own aElfogad action. There is no 2023 record 4, so the query returns a single row.
            for (int r = 0; r < grid->model()->rowCount(); ++r)
                if (grid->model()->index(r, 1).data().toString() == QStringLiteral("Kész"))
                    grid->setCurrentIndex(grid->model()->index(r, 1));
            d->findChild<QAction*>("aElfogad")->trigger();
        });
        m->trigger("aStatusz");
        QVERIFY2(ui().log().isEmpty(), qPrintable(ui().log().join('\n')));
        QCOMPARE(queryText("SELECT ev,statusz FROM ravaru WHERE ravaru=4 ORDER BY ev;"),
                 QStringLiteral("2024|3"));
        QCOMPARE(m->currentSequence(), 4);
        QCOMPARE(m->window()->currentRecord().value("statusz_nev").toString(), QStringLiteral("Kész"));
    }

    void attachKeepsThePathAsChosen() {
        m->select(4);
        const QString path = QStringLiteral("/home/iroda/O'Brien levele 100%.pdf");
        // The queued answer stands in for the file dialog's choice, and the dialog leaves an
        // "open: " entry in the log. The path holds an apostrophe and a percent sign, and both
        // must be stored unchanged.
        ui().pushAnswer(path);
        // Calls the panel's attachRequested by name instead of going through a widget of the
        // window.
        QMetaObject::invokeMethod(m->window()->findChild<QWidget*>("pnlReszletek"), "attachRequested");
        QCOMPARE(ui().takeLog(), QStringList{"open: File csatolása"});
        QCOMPARE(queryText("SELECT filenev FROM ravaru WHERE ravaru=4 AND ev=2024;"), path);
        ui().pushAnswer(QString(200, QLatin1Char('a')));
        QMetaObject::invokeMethod(m->window()->findChild<QWidget*>("pnlReszletek"), "attachRequested");
        const QStringList log = ui().takeLog();
        // A 200-character path logs the file dialog entry and then one error, and the stored path
        // keeps its earlier value.
        QCOMPARE(log.size(), 2);
        QVERIFY(log.at(1).startsWith("error: ")); // wider than the field: refused, nothing changed
        QCOMPARE(queryText("SELECT filenev FROM ravaru WHERE ravaru=4 AND ev=2024;"), path);
    }

    void markToggleMovesDown() {
        m->select(2);
        // F3 toggles the mark of the current row and then moves one row down, except on the last
        // row, where the current row stays.
        QTest::keyClick(m->window(), Qt::Key_F3); // 2 was marked: cleared
        QCOMPARE(m->currentSequence(), 3);
        QTest::keyClick(m->window(), Qt::Key_F3); // 3 had no value: marked
        QCOMPARE(queryText(kMarks),
                 QStringLiteral("2023|5|N;2023|6|N;2024|1|N;2024|2|N;2024|3|I;2024|4|N;2024|5|N;2024|6|N"));
        m->select(6);
        QTest::keyClick(m->window(), Qt::Key_F3); // the last row stays current
        QCOMPARE(m->currentSequence(), 6);
        // The count covers both years and NULL values. Clearing the marks leaves every row at 'N',
        // including those not in the list.
        m->trigger("aNyomniMegszuntet");
        QCOMPARE(queryText("SELECT COUNT(*) FROM ravaru WHERE nyomtatni<>'N' OR nyomtatni IS NULL;"),
                 QStringLiteral("0"));
    }

    // Each bulk command adds marks to the ones already set, so 2024:2, marked by fill(), appears
    // in every expected result.
    void bulkMarking_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("marked"); // "ev:ravaru" of every marked record after the command
        // az1=3 picks records 5 and 6 of both years. Range 4..5 picks 2024:4, 2024:5 and 2023:5.
        // The reversed range adds nothing. Incoming (irany 0) and outgoing (irany 1) cover both
        // years, and record 6 of 2024, with irany 2, is in neither.
        QTest::newRow("main number") << "aSzurFoszam" << QStringList{"3"}
                                     << "2023:5 2023:6 2024:2 2024:5 2024:6";
        QTest::newRow("range") << "aSzurSorszam" << QStringList{"4", "5"} << "2023:5 2024:2 2024:4 2024:5";
        QTest::newRow("reversed range") << "aSzurSorszam" << QStringList{"5", "4"} << "2024:2";
        QTest::newRow("incoming of every year")
            << "aSzurBejovo" << QStringList{} << "2023:5 2024:1 2024:2 2024:3 2024:5";
        QTest::newRow("outgoing") << "aSzurKimeno" << QStringList{} << "2023:6 2024:2 2024:4";
    }

    void bulkMarking() {
        QFETCH(QString, command);
        QFETCH(QStringList, typed);
        QFETCH(QString, marked);
        // One dialog per typed number, in the order given, each answered through edtSzam and OK.
        for (const QString& text : typed)
            onModalDialog([text](QWidget* d) {
                typeInto(d, "edtSzam", text);
                click(d, "btnOK");
            });
        m->trigger(command.toLatin1().constData());
        QCOMPARE(markedRecords(), marked);
    }

    void markingByChosenValue_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("marked");
        // "Híd" is the project of 2024:1, 2024:2 and 2023:5. Only 2024:2 has the sender O'Brien,
        // and it was already marked. Choosing the empty line leaves the records that have no
        // project unmarked.
        QTest::newRow("project of both years") << "aSzurProjekt"
                                               << "Híd"
                                               << "2023:5 2024:1 2024:2";
        QTest::newRow("sender with apostrophe") << "aSzurUgyfel1"
                                                << "O'Brien"
                                                << "2024:2";
        QTest::newRow("empty line marks nothing") << "aSzurProjekt"
                                                  << ""
                                                  << "2024:2";
    }

    void markingByChosenValue() {
        QFETCH(QString, command);
        QFETCH(QString, choice);
        QFETCH(QString, marked);
        onModalDialog([choice](QWidget* d) {
            auto* list = d->findChild<QListWidget*>("lbSorok");
            QVERIFY(list && list->count() > 0);
            QCOMPARE(list->item(0)->text(), QString()); // records without a value come first
            // Every item equal to the choice becomes current, so the last match wins. For the
            // empty choice this is the first empty line, item 0, at least.
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->text() == choice)
                    list->setCurrentRow(i);
            click(d, "btnOK");
        });
        m->trigger(command.toLatin1().constData());
        QCOMPARE(markedRecords(), marked);
    }

    // Records 3, 4 and 5 of 2024 fall in the period only if their dat_erk texts are read month
    // first, as the expected marks require. 2023:5 is outside the year, and record 6 has no date.
    void markingByPeriod() {
        onModalDialog([](QWidget* d) {
            QCOMPARE(d->objectName(), QStringLiteral("frm_Idoszak"));
            d->findChild<QDateEdit*>("dtpTol")->setDate(QDate(2024, 3, 3));
            d->findChild<QDateEdit*>("dtpIg")->setDate(QDate(2024, 3, 5));
            click(d, "btnOK");
        });
        m->trigger("aSzurIdoszak");
        QCOMPARE(markedRecords(), QStringLiteral("2024:2 2024:3 2024:4 2024:5"));
    }

    void emptyListChangesNothing() {
        onModalDialog([](QWidget* d) {
            typeInto(d, "edtSzam", "1999");
            click(d, "btnOK");
        });
        // The year 1999 has no records, so the list is empty. F3 and delete then have no row to
        // act on and leave kMarks unchanged.
        m->trigger("aEvMegad");
        QCOMPARE(m->model()->rowCount(), 0);
        const QString before = queryText(kMarks);
        QTest::keyClick(m->window(), Qt::Key_F3);
        ui().pushAnswer(true);
        m->trigger("aTorol");
        QCOMPARE(queryText(kMarks), before);
        // Clearing the marks does not depend on the list, so it still clears record 2, which is
        // marked in the store.
        m->trigger("aNyomniMegszuntet");
        QCOMPARE(queryText("SELECT COUNT(*) FROM ravaru WHERE nyomtatni='I';"), QStringLiteral("0"));
        // Discards whatever the commands on the empty list logged, so cleanup sees an empty log.
        ui().takeLog();
    }

    void filterCommand() {
        onModalDialog([](QWidget* d) {
            QCOMPARE(d->objectName(), QStringLiteral("frm_Szur"));
            d->findChild<QCheckBox*>("chkNyomtatni")->setChecked(true);
            click(d, "btnOK");
        });
        m->trigger("aSzur");
        QVERIFY(m->window()->action("aSzur")->isChecked());
        QCOMPARE(m->model()->rowCount(), 1); // record 2 is the only marked one of 2024
        QVERIFY(m->window()->markedOnlyFilter());
        // With the filter on, triggering aSzur again turns it off and opens no dialog. Triggering
        // it once more opens the dialog, and cancelling leaves the filter off with all 6 rows.
        m->trigger("aSzur"); // switches the filter off without asking
        QVERIFY(!m->window()->action("aSzur")->isChecked());
        QVERIFY(!m->window()->markedOnlyFilter());
        QCOMPARE(m->model()->rowCount(), 6);
        onModalDialog([](QWidget* d) { click(d, "btnMegsem"); });
        m->trigger("aSzur");
        QVERIFY(!m->window()->action("aSzur")->isChecked());
        QCOMPARE(m->model()->rowCount(), 6);
    }
};

QTEST_MAIN(TestRecordCommands)
#include "dbtest_record_commands.moc"
