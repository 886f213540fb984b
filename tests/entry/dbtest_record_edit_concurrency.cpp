// The record edit form beside a second workstation (a second connection to the same store):
// a sequence number taken meanwhile keeps the typed record and stores it under the next free
// number; a record deleted before or during editing is reported and no other record changes;
// two workstations editing one record each keep what they changed, and where both changed the
// same field the later one decides in "Ütköző módosítás" which value stays.
#include "entry/record_edit_storage.h"
#include "tests/entry/record_edit_fixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTimer>

using namespace ravaru;
using namespace ravaru::test;

namespace {

const QString kOtherWorkstation = QStringLiteral("Ravaru2");

void atTheOtherWorkstation(const QString& statement) {
    Sql(kOtherWorkstation).execute(statement);
}

QString numberTakenMessage(int taken, int next) {
    return QStringLiteral(
               "message: Ezt a sorszámot (%1) közben egy másik munkaállomás már kiosztotta. A tétel a "
               "következő szabad sorszámmal (%2) lett mentve.")
        .arg(taken)
        .arg(next);
}

// The status command's statement, run at the other workstation.
void statusSetAtTheOtherWorkstation(int statusz) {
    atTheOtherWorkstation(
        QStringLiteral("UPDATE ravaru SET statusz=%1 WHERE (ravaru=5) AND (ev=2024);").arg(statusz));
}

// The other workstation opens record 5 of 2024 in its own edit form, types into the fields
// and saves.
void editedAtTheOtherWorkstation(const QList<std::pair<const char*, QString>>& typed) {
    int ravaru = 5;
    int year = 2024;
    RecordEditOptions options;
    options.connection = kOtherWorkstation;
    const bool saved = runEdit(false, ravaru, year, options, [&typed](QDialog* form) {
        for (const auto& [field, text] : typed)
            retype(form->findChild<QWidget*>(QString::fromLatin1(field)), text);
        child<QAbstractButton>(form, "btnOK")->click();
    });
    QVERIFY(saved);
}

// Record 5 of 2024 as both workstations open it.
void insertSharedRecord() {
    insertRecord(QStringLiteral("ravaru,ev,targy,kitol,tarolo,statusz,torolve"),
                 QStringLiteral("5,2024,'Eredeti tárgy','Eredeti feladó','Polc 1',1,'N'"));
}

// The next status in the form's status list (Beérkezett, Feldolgozás alatt, Kész).
void chooseNextStatus(QDialog* form) {
    QWidget* list = form->findChild<QWidget*>(QStringLiteral("statusz_nev"));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
}

QString labelText(QDialog* dialog, const QString& name) {
    const auto* label = dialog->findChild<QLabel*>(name);
    return label ? label->text() : QStringLiteral("(nincs %1)").arg(name);
}

// The conflict dialog's lines, each as caption|other workstation's value|this user's value.
QStringList conflictLines(QDialog* dialog) {
    QStringList lines;
    for (const QLabel* caption : dialog->findChildren<QLabel*>()) {
        if (!caption->objectName().startsWith(QStringLiteral("lblMezo_")))
            continue;
        const QString name = caption->objectName().mid(8);
        lines.append(caption->text() + QLatin1Char('|') +
                     labelText(dialog, QStringLiteral("lblMasike_") + name) + QLatin1Char('|') +
                     labelText(dialog, QStringLiteral("lblEnyem_") + name));
    }
    return lines;
}

QString everyRecord() {
    return queryText(QStringLiteral("SELECT * FROM ravaru ORDER BY ev,ravaru;"));
}

} // namespace

class TestRecordEditConcurrency : public QObject {
    Q_OBJECT

    std::unique_ptr<RecordEditFixture> m_fixture;

private Q_SLOTS:
    void initTestCase() {
        m_fixture = std::make_unique<RecordEditFixture>();
        openStore(kOtherWorkstation, m_fixture->store().location());
    }
    void cleanupTestCase() {
        Connection::close(kOtherWorkstation);
        m_fixture.reset();
    }
    void init() {
        Sql().execute(QStringLiteral("DELETE FROM ravaru;"));
        RecordEditFixture::startCase();
    }
    void cleanup() { QVERIFY2(allDialogsAnswered(), "a queued dialog step was left unused"); }

    void numberTakenMeanwhileKeepsTheTypedRecord() {
        for (const char* values : {"1,2024", "2,2024", "3,2024", "4,2023"})
            insertRecord(QStringLiteral("ravaru,ev"), QString::fromLatin1(values));
        const QString subject = QStringLiteral("Árvíz 'kár' \"jegyzőkönyv\" 100%");
        int ravaru = 0;
        int year = 0;
        const bool saved = runNew(ravaru, year, [&](QDialog* form) {
            QCOMPARE(textOf(form, "ravaru"), QStringLiteral("4"));
            retype(form->findChild<QWidget*>(QStringLiteral("targy")), subject);
            retype(form->findChild<QWidget*>(QStringLiteral("kitol")), QStringLiteral("Őry Ödön"));
            retype(form->findChild<QWidget*>(QStringLiteral("az1")), QStringLiteral("7"));

            atTheOtherWorkstation(QStringLiteral(
                "INSERT INTO ravaru (ravaru,ev,targy,torolve) VALUES (4,2024,'Másik gép','N');"));
            pressCtrlEnter();
            // Stored at once under the next free number: asking to save again would let the
            // other workstations take that one too.
            QVERIFY(!form->isVisible());
        });
        QCOMPARE(ui().takeLog(), QStringList({numberTakenMessage(4, 5)}));
        QVERIFY(saved);
        QCOMPARE(ravaru, 5);
        QCOMPARE(year, 2024);
        QCOMPARE(
            queryText(QStringLiteral("SELECT ravaru,ev,targy,kitol,az1 FROM ravaru WHERE ravaru>=4 ORDER BY "
                                     "ev,ravaru;")),
            QStringLiteral("4|2023|NULL|NULL|NULL;4|2024|Másik gép|NULL|NULL;5|2024|%1|Őry Ödön|7")
                .arg(subject));
    }

    void recordDeletedBeforeEditingIsReported() {
        insertRecord(QStringLiteral("ravaru,ev,targy"), QStringLiteral("5,2024,'Ez'"));
        insertRecord(QStringLiteral("ravaru,ev,targy"), QStringLiteral("5,2023,'Tavalyi'"));
        insertRecord(QStringLiteral("ravaru,ev,targy"), QStringLiteral("6,2024,'Másik'"));
        atTheOtherWorkstation(QStringLiteral("DELETE FROM ravaru WHERE ravaru=5 AND ev=2024;"));
        const QString before = everyRecord();
        // No form opens: nothing to answer.
        QVERIFY(!editRecord(false, {5, 2024}));
        QCOMPARE(ui().takeLog(), QStringList({"message: A tétel nem található, valószínűleg közben egy másik "
                                              "munkaállomáson törölték."}));
        QCOMPARE(everyRecord(), before);
    }

    void editingAnEmptyListOpensNothing() {
        QVERIFY(!editRecord(false, {0, 0}));
        QCOMPARE(ui().takeLog().size(), 1);
    }

    void recordDeletedWhileOpenIsNotRecreated() {
        insertRecord(QStringLiteral("ravaru,ev,targy"), QStringLiteral("5,2024,'Ez'"));
        insertRecord(QStringLiteral("ravaru,ev,targy"), QStringLiteral("5,2023,'Tavalyi'"));
        int ravaru = 5;
        int year = 2024;
        const bool saved = runEdit(false, ravaru, year, {}, [](QDialog* form) {
            retype(form->findChild<QWidget*>(QStringLiteral("targy")), QStringLiteral("módosított"));
            atTheOtherWorkstation(QStringLiteral("DELETE FROM ravaru WHERE ravaru=5 AND ev=2024;"));
            pressCtrlEnter();
            // The form stays open with the text, so that nothing typed is lost unseen.
            QVERIFY(form->isVisible());
            QCOMPARE(textOf(form, "targy"), QStringLiteral("módosított"));
            child<QAbstractButton>(form, "btnMegsem")->click();
        });
        QVERIFY(!saved);
        QCOMPARE(ui().takeLog(),
                 QStringList({"error: Ezt a tételt közben egy másik munkaállomáson törölték, a "
                              "módosítás nem menthető."}));
        QCOMPARE(queryText(QStringLiteral("SELECT ravaru,ev,targy FROM ravaru ORDER BY ev,ravaru;")),
                 QStringLiteral("5|2023|Tavalyi"));
    }

    void editingChangesOnlyTheRecordOfItsYear() {
        insertRecord(QStringLiteral("ravaru,ev,targy"), QStringLiteral("5,2024,'Ez'"));
        insertRecord(QStringLiteral("ravaru,ev,targy"), QStringLiteral("5,2023,'Tavalyi'"));
        int ravaru = 5;
        int year = 2024;
        QVERIFY(runEdit(false, ravaru, year, {}, [](QDialog* form) {
            retype(form->findChild<QWidget*>(QStringLiteral("targy")), QStringLiteral("módosított"));
            pressCtrlEnter();
        }));
        QCOMPARE(queryText(QStringLiteral("SELECT ravaru,ev,targy FROM ravaru ORDER BY ev,ravaru;")),
                 QStringLiteral("5|2023|Tavalyi;5|2024|módosított"));
    }

    // Each workstation writes only what its user changed: the other's subject, a status set with
    // "Státusz" meanwhile and this user's sender all stay, and nobody is asked.
    void changesToDifferentFieldsAllStay() {
        insertSharedRecord();
        int ravaru = 5;
        int year = 2024;
        int unexpectedDialogs = 0;
        const bool saved = runEdit(false, ravaru, year, {}, [&](QDialog* form) {
            retype(form->findChild<QWidget*>(QStringLiteral("kitol")), QStringLiteral("Kovács Béla"));
            editedAtTheOtherWorkstation({{"targy", QStringLiteral("A másik gép tárgya")}});
            statusSetAtTheOtherWorkstation(3);
            onModalDialog([&unexpectedDialogs](QDialog*) { ++unexpectedDialogs; });
            child<QAbstractButton>(form, "btnOK")->click();
        });
        QVERIFY(saved);
        QCOMPARE(dropDialogSteps(), 1); // no conflict was asked about
        QCOMPARE(unexpectedDialogs, 0);
        QCOMPARE(ui().takeLog(), QStringList());
        QCOMPARE(queryText(QStringLiteral("SELECT targy,kitol,tarolo,statusz FROM ravaru;")),
                 QStringLiteral("A másik gép tárgya|Kovács Béla|Polc 1|3"));
    }

    void bothChangedTheSameFieldTheUserDecides_data() {
        QTest::addColumn<QString>("decision");
        QTest::addColumn<QString>("stored");
        QTest::newRow("field by field") << "rbMasike_targy,rbEnyem_statusz"
                                        << "A másik gép tárgya|Kovács Béla|Polc 9|2";
        QTest::newRow("mine everywhere") << "btnMindEnyem"
                                         << "Az én tárgyam|Kovács Béla|Polc 9|2";
        QTest::newRow("theirs everywhere") << "btnMindMasike"
                                           << "A másik gép tárgya|Kovács Béla|Polc 9|3";
    }
    // Subject and status changed at both workstations: the dialog shows both values of each; the
    // sender changed only here and the store changed to this user's own value are no question.
    void bothChangedTheSameFieldTheUserDecides() {
        QFETCH(QString, decision);
        QFETCH(QString, stored);
        insertSharedRecord();
        int ravaru = 5;
        int year = 2024;
        QStringList lines;
        bool okBeforeChoosing = true;
        const bool saved = runEdit(false, ravaru, year, {}, [&](QDialog* form) {
            retype(form->findChild<QWidget*>(QStringLiteral("targy")), QStringLiteral("Az én tárgyam"));
            retype(form->findChild<QWidget*>(QStringLiteral("kitol")), QStringLiteral("Kovács Béla"));
            retype(form->findChild<QWidget*>(QStringLiteral("tarolo")), QStringLiteral("Polc 9"));
            chooseNextStatus(form);
            editedAtTheOtherWorkstation(
                {{"targy", QStringLiteral("A másik gép tárgya")}, {"tarolo", QStringLiteral("Polc 9")}});
            statusSetAtTheOtherWorkstation(3);
            onModalDialog([&](QDialog* dialog) {
                QCOMPARE(dialog->windowTitle(), QStringLiteral("Ütköző módosítás"));
                lines = conflictLines(dialog);
                okBeforeChoosing = child<QAbstractButton>(dialog, "btnOK")->isEnabled();
                for (const QString& button : decision.split(QLatin1Char(',')))
                    child<QAbstractButton>(dialog, button.toLatin1().constData())->click();
                child<QAbstractButton>(dialog, "btnOK")->click();
            });
            child<QAbstractButton>(form, "btnOK")->click();
        });
        QVERIFY(saved);
        QCOMPARE(lines,
                 QStringList({"tárgy|A másik gép tárgya|Az én tárgyam", "Státusz|Kész|Feldolgozás alatt"}));
        QVERIFY(!okBeforeChoosing);
        QCOMPARE(ui().takeLog(), QStringList());
        QCOMPARE(queryText(QStringLiteral("SELECT targy,kitol,tarolo,statusz FROM ravaru;")), stored);
    }

    // "Mégsem" in the conflict dialog returns to the form with nothing saved; a value the other
    // workstation changes again while the user decides is asked about again, with that value.
    void conflictIsDecidedOnTheNewestValue() {
        insertSharedRecord();
        int ravaru = 5;
        int year = 2024;
        QStringList shownTheirs;
        const auto keepMine = [&shownTheirs](QDialog* dialog) {
            shownTheirs.append(labelText(dialog, QStringLiteral("lblMasike_targy")));
            child<QAbstractButton>(dialog, "rbEnyem_targy")->click();
        };
        const bool saved = runEdit(false, ravaru, year, {}, [&](QDialog* form) {
            retype(form->findChild<QWidget*>(QStringLiteral("targy")), QStringLiteral("Az én tárgyam"));
            atTheOtherWorkstation(QStringLiteral("UPDATE ravaru SET targy='Második' WHERE ravaru=5;"));
            onModalDialog([&](QDialog* dialog) {
                shownTheirs.append(labelText(dialog, QStringLiteral("lblMasike_targy")));
                child<QAbstractButton>(dialog, "btnMegsem")->click();
            });
            child<QAbstractButton>(form, "btnOK")->click();
            QVERIFY(form->isVisible());
            QCOMPARE(textOf(form, "targy"), QStringLiteral("Az én tárgyam"));
            QCOMPARE(stored("targy", 5, 2024), QStringLiteral("Második"));

            onModalDialog([&](QDialog* dialog) {
                keepMine(dialog);
                atTheOtherWorkstation(QStringLiteral("UPDATE ravaru SET targy='Harmadik' WHERE ravaru=5;"));
                child<QAbstractButton>(dialog, "btnOK")->click();
            });
            onModalDialog([&](QDialog* dialog) {
                keepMine(dialog);
                child<QAbstractButton>(dialog, "btnOK")->click();
            });
            child<QAbstractButton>(form, "btnOK")->click();
        });
        QVERIFY(saved);
        QCOMPARE(shownTheirs, QStringList({"Második", "Második", "Harmadik"}));
        QCOMPARE(stored("targy", 5, 2024), QStringLiteral("Az én tárgyam"));
        QCOMPARE(ui().takeLog(), QStringList());
    }

    // The check and the write are one statement: a field changed after the reading (by a third
    // workstation) makes it write nothing, so that the change is read and asked about again.
    void writeHappensOnlyWhileTheFieldsHoldWhatWasRead() {
        insertRecord(QStringLiteral("ravaru,ev,targy,dat_erk"),
                     QStringLiteral("5,2024,'Eredeti','03/01/2024'"));
        const RecordKey key{5, 2024};
        const QList<FieldChange> mine{{QStringLiteral("targy"), QStringLiteral("Enyém")},
                                      {QStringLiteral("kitol"), QStringLiteral("Kovács Béla")}};
        const auto held = [](const char* subject) {
            return QList<FieldChange>{{QStringLiteral("targy"), QString::fromUtf8(subject)},
                                      {QStringLiteral("kitol"), QVariant()},
                                      {QStringLiteral("dat_erk"), QDate(2024, 3, 1)}};
        };
        atTheOtherWorkstation(QStringLiteral("UPDATE ravaru SET targy='Második' WHERE ravaru=5;"));
        QVERIFY(!writeIfStillHeld(key, mine, held("Eredeti")));
        QCOMPARE(queryText(QStringLiteral("SELECT targy,kitol FROM ravaru;")),
                 QStringLiteral("Második|NULL"));
        QVERIFY(writeIfStillHeld(key, mine, held("Második")));
        QCOMPARE(queryText(QStringLiteral("SELECT targy,kitol FROM ravaru;")),
                 QStringLiteral("Enyém|Kovács Béla"));
        QVERIFY(!writeIfStillHeld({5, 2023}, mine, {}));
    }

    // Last, as it takes a column away: the store's error is shown and no form opens.
    void missingColumnIsReportedBeforeTheFormOpens() {
        // A store that lacks a column has none of the triggers of the search column either.
        if (Sql().backend() == Backend::Sqlite) {
            Sql().execute(QStringLiteral("DROP TRIGGER ravaru_kereso_uj;"));
            Sql().execute(QStringLiteral("DROP TRIGGER ravaru_kereso_mod;"));
        } else {
            Sql().execute(QStringLiteral("DROP TRIGGER ravaru_kereso ON ravaru;"));
        }
        Sql().execute(QStringLiteral("ALTER TABLE ravaru DROP COLUMN munkaszam_nev;"));
        bool formOpened = false;
        onModalDialog([&formOpened](QDialog*) { formOpened = true; });
        QVERIFY(!editRecord(true, {0, 0}));
        QCoreApplication::processEvents();
        QVERIFY(!formOpened);
        QCOMPARE(dropDialogSteps(), 1); // the form never came
        const QStringList log = ui().takeLog();
        QCOMPARE(log.size(), 1);
        QVERIFY2(log.first().startsWith(QStringLiteral("error: ")) &&
                     log.first().contains(QStringLiteral("munkaszam_nev")),
                 qPrintable(log.first()));
    }
};

QTEST_MAIN(TestRecordEditConcurrency)
#include "dbtest_record_edit_concurrency.moc"
