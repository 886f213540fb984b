// The record edit form beside a second workstation (a second connection to the same store):
// a sequence number taken meanwhile keeps the typed record and moves it to the next free
// number; a record deleted before or during editing is reported and no other record changes.
#include "tests/entry/record_edit_fixture.h"

#include <QAbstractButton>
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
               "message: Ezt a sorszámot (%1) közben egy másik munkaállomás már kiosztotta. A tétel új "
               "sorszáma: %2. A mentéshez nyomja meg ismét az OK gombot.")
        .arg(taken)
        .arg(next);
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
        QStringList messages;
        const bool saved = runNew(ravaru, year, [&](QDialog* form) {
            QCOMPARE(textOf(form, "ravaru"), QStringLiteral("4"));
            retype(form->findChild<QWidget*>(QStringLiteral("targy")), subject);
            retype(form->findChild<QWidget*>(QStringLiteral("kitol")), QStringLiteral("Őry Ödön"));
            retype(form->findChild<QWidget*>(QStringLiteral("az1")), QStringLiteral("7"));

            atTheOtherWorkstation(QStringLiteral(
                "INSERT INTO ravaru (ravaru,ev,targy,torolve) VALUES (4,2024,'Másik gép','N');"));
            pressCtrlEnter();
            QVERIFY(form->isVisible());
            messages += ui().takeLog();
            QCOMPARE(textOf(form, "ravaru"), QStringLiteral("5"));
            QCOMPARE(textOf(form, "targy"), subject);
            QCOMPARE(textOf(form, "kitol"), QStringLiteral("Őry Ödön"));

            // Taken again before the user presses "OK" once more.
            atTheOtherWorkstation(QStringLiteral(
                "INSERT INTO ravaru (ravaru,ev,targy,torolve) VALUES (5,2024,'Harmadik gép','N');"));
            child<QAbstractButton>(form, "btnOK")->click();
            QVERIFY(form->isVisible());
            messages += ui().takeLog();
            QCOMPARE(textOf(form, "ravaru"), QStringLiteral("6"));
            child<QAbstractButton>(form, "btnOK")->click();
        });
        QCOMPARE(messages, QStringList({numberTakenMessage(4, 5), numberTakenMessage(5, 6)}));
        QVERIFY(saved);
        QCOMPARE(ravaru, 6);
        QCOMPARE(year, 2024);
        QCOMPARE(
            queryText(QStringLiteral("SELECT ravaru,ev,targy,kitol,az1 FROM ravaru WHERE ravaru>=4 ORDER BY "
                                     "ev,ravaru;")),
            QStringLiteral("4|2023|NULL|NULL|NULL;4|2024|Másik gép|NULL|NULL;5|2024|Harmadik gép|NULL|NULL;"
                           "6|2024|%1|Őry Ödön|7")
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

    // Last, as it takes a column away: the store's error is shown and no form opens.
    void missingColumnIsReportedBeforeTheFormOpens() {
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
