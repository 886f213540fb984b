// The registry lists and books written to PDF on the backend under test, read back with the
// poppler tools: paper, page count, headings, column titles and the records in their order.
#include "common/beall.h"
#include "common/sql.h"
#include "common/user_interaction.h"
#include "data/store.h"
#include "reports/detailed_list.h"
#include "reports/issued_items_book.h"
#include "reports/recipient_book.h"
#include "reports/simple_list.h"
#include "tests/fixtures/modal_dialogs.h"
#include "tests/fixtures/program_fixture.h"
#include "tests/fixtures/test_store.h"
#include "tests/reports/pdf_reader.h"

#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>

using namespace ravaru;

namespace {

// One row of the ravaru table as `insert()` writes it. `marked` becomes the nyomtatni flag. An
// empty `kiadvaKinek` means the record is not handed out: its kiadva flag is "N" and both
// kiadva_kinek and dat_kiadva stay null.
struct Record {
    int ravaru;
    int ev;
    int irany;
    QString targy;
    QString kitol;
    QString hova;
    bool marked = false;
    QString kiadvaKinek; // handed out to this person when not empty
};

// Year 2024: three directions, two records marked; 2023: one record handed out.
const QList<Record> kRecords{
    {1, 2024, 0, QStringLiteral("Őszi árvíztűrő kérelem"), QStringLiteral("Űrhajó Kft."),
     QStringLiteral("Zsófia"), true, QStringLiteral("Ödön")},
    {2,
     2024,
     1,
     QStringLiteral("Űrlap beküldése"),
     QStringLiteral("Hivatal"),
     QStringLiteral("Dénes"),
     false,
     {}},
    {3,
     2024,
     2,
     QStringLiteral("Egyéb ügy őű"),
     QStringLiteral("Ügyfél"),
     QStringLiteral("Márton"),
     true,
     {}},
    {4,
     2024,
     0,
     QStringLiteral("Pontosan negyven karakter hosszú tárgy ő"),
     QStringLiteral("Bíróság"),
     QStringLiteral("Anna"),
     false,
     {}},
    {5,
     2024,
     0,
     QStringLiteral("Negyvenegy karakter hosszú tárgy ez már ű"),
     QStringLiteral("Kamara"),
     QStringLiteral("Béla"),
     false,
     {}},
    {7, 2023, 0, QStringLiteral("Tavalyi kiadott irat"), QStringLiteral("Posta"), QStringLiteral("Ilona"),
     false, QStringLiteral("Ágnes")},
};

// Writes one Record through a parameterised INSERT; torolve is fixed to 'N' in the SQL and every
// row gets the same tarolo text. Flags are stored as "I"/"N". The dates reuse the ravaru number as
// the day: record 1 of 2024 gets dat_erk 2024-03-01, and record 7 of 2023, being handed out, also
// gets dat_kiadva 2023-05-07.
void insert(const Record& r) {
    Sql().execute(QStringLiteral("INSERT INTO ravaru (ravaru,ev,irany,targy,kitol,hova,nyomtatni,kiadva,"
                                 "kiadva_kinek,dat_kiadva,dat_erk,tarolo,torolve) "
                                 "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,'N');"),
                  {r.ravaru, r.ev, r.irany, r.targy, r.kitol, r.hova, r.marked ? "I" : "N",
                   r.kiadvaKinek.isEmpty() ? "N" : "I",
                   r.kiadvaKinek.isEmpty() ? QVariant() : QVariant(r.kiadvaKinek),
                   r.kiadvaKinek.isEmpty() ? QVariant() : QVariant(QDate(r.ev, 5, r.ravaru)),
                   QDate(r.ev, 3, r.ravaru), QStringLiteral("Polc Ő/Ű")});
}

// Builds the ListQuery the report functions take; with the default empty `sortField` the list
// keeps its own order.
ListQuery listOf(int year, Direction direction, const QString& sortField = {}) {
    ListQuery list;
    list.year = year;
    list.direction = direction;
    list.sortField = sortField;
    return list;
}

} // namespace

// Each test prints into `m_out` and reads the PDF back. `m_store` and its data live for the whole
// run, while `m_program` is rebuilt for every test with the date 2024-06-01.
class TestRegistryReports : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestStore> m_store;
    std::unique_ptr<test::ProgramFixture> m_program;
    QTemporaryDir m_out;
    int m_file = 0;

    // The next PDF file name, preset as the printer the user picks.
    QString printToPdf() {
        // Pre-increment makes the first file report1.pdf and keeps every file name distinct within
        // the run. The path is queued as the answer to the printer choice, so callers must call
        // this before the print function that asks for it.
        const QString path = m_out.filePath(QStringLiteral("report%1.pdf").arg(++m_file));
        ui().pushAnswer(path);
        return path;
    }

private Q_SLOTS:
    // Runs once: every test reads the same owner data and records, and no test changes them.
    void initTestCase() {
        m_store = std::make_unique<test::TestStore>();
        openStore(kRavaruConnection, m_store->location());
        // The UPDATE has no WHERE clause, so every tulajdonos row gets these values. simpleList
        // expects irsz, varos and cim joined as "9941 Őriszentpéter, Fő út 1.".
        Sql().execute(
            QStringLiteral("UPDATE tulajdonos SET tulajdonos=?, irsz=?, varos=?, cim=?, telefon=?;"),
            {QStringLiteral("Őrségi Űrkutató Hivatal"), QStringLiteral("9941"),
             QStringLiteral("Őriszentpéter"), QStringLiteral("Fő út 1."), QStringLiteral("+36 94 428 000")});
        // Also inserts the 60 records of 2025. Their hova is zero-padded to two digits (1 gives
        // "Címzett 01"), so the text of the first and the last record can be told apart.
        for (const Record& record : kRecords)
            insert(record);
        // Sixty records of 2025 for the page breaks.
        for (int i = 1; i <= 60; ++i)
            insert({i,
                    2025,
                    0,
                    QStringLiteral("Tömeges irat %1").arg(i),
                    QStringLiteral("Küldő"),
                    QStringLiteral("Címzett %1").arg(i, 2, 10, QLatin1Char('0')),
                    false,
                    {}});
    }

    // A fresh fixture per test, with 2024-06-01 as the program's date.
    void init() { m_program = std::make_unique<test::ProgramFixture>(QDate(2024, 6, 1)); }
    void cleanup() {
        // Fails any test that queued an answer or a dialog handler it never used, so leftovers
        // cannot leak into the next test.
        QVERIFY(test::allDialogsAnswered());
        m_program.reset();
    }

    void cleanupTestCase() {
        // The connection is closed before the store that holds its database is removed.
        Connection::close(kRavaruConnection);
        m_store.reset();
    }

    // The simple list prints the list's records in its order on A4 portrait, with the heading,
    // the owner, the column titles and the footer.
    void simpleList() {
        const QString pdf = printToPdf();
        printSimpleList(listOf(2024, Direction::Incoming), OutputMode::Print);
        // The first logged interaction must be the printer pick, answered with this test's own
        // file.
        QCOMPARE(ui().log().first(), QStringLiteral("printer: ") + pdf);
        // 210 × 297 mm is A4 portrait.
        QCOMPARE(test::pdfPageSizeMm(pdf), QSizeF(210, 297));
        QCOMPARE(test::pdfPageCount(pdf), 1);
        const QString text = test::pdfText(pdf);
        // Only the Incoming (irany 0) records of 2024 are expected: 1, 4 and 5. Record 4's subject
        // of exactly 40 characters prints whole. Record 5's subject of 41 characters is cut to its
        // first 37 plus "...".
        QVERIFY2(
            test::inOrder(text, {QStringLiteral("Egyszerű lista"), QStringLiteral("Őrségi Űrkutató Hivatal"),
                                 QStringLiteral("9941 Őriszentpéter, Fő út 1."), QStringLiteral("azonosító"),
                                 QStringLiteral("tárgy"), QStringLiteral("beérkezett"),
                                 QStringLiteral("kitől"), QStringLiteral("hová"),
                                 QStringLiteral("00001/00/00/2024"), QStringLiteral("Őszi árvíztűrő kérelem"),
                                 QStringLiteral("Űrhajó Kft."), QStringLiteral("Zsófia"),
                                 QStringLiteral("Bejövő"), QStringLiteral("00004/00/00/2024"),
                                 QStringLiteral("Pontosan negyven karakter hosszú tárgy ő"),
                                 QStringLiteral("Negyvenegy karakter hosszú tárgy ez m..."),
                                 QStringLiteral("oldal: 1"), QStringLiteral("qrLista")}),
            qPrintable(text));
        // Record 2 has irany 1, so the Incoming list leaves it out. The missing tail of record 5
        // confirms the cut.
        QVERIFY(!text.contains(QStringLiteral("Űrlap beküldése")));
        QVERIFY(!text.contains(QStringLiteral("ez már ű")));
    }

    // Sorted by a column, the list prints in that order.
    void simpleListInListOrder() {
        const QString pdf = printToPdf();
        // Sorted by hova, the Incoming records come as Anna (4), Béla (5), Zsófia (1), not in
        // ravaru order.
        printSimpleList(listOf(2024, Direction::Incoming, QStringLiteral("hova")), OutputMode::Print);
        QVERIFY(test::inOrder(test::pdfText(pdf),
                              {QStringLiteral("Anna"), QStringLiteral("Béla"), QStringLiteral("Zsófia")}));
    }

    // The number of pages follows from the band heights: 240.2 mm between header and footer
    // hold 25 simple-list records and 13 detailed-list records; an empty list prints one page.
    void pageCounts_data() {
        // Expected pages are the record count divided by the records per page, rounded up. For 60
        // simple records at 25 a page that is 3 (25+25+10). For detailed records at 13 a page it
        // is 5 (4×13 = 52, and 8 remain). Year 1999 has no records and still gives one page.
        QTest::addColumn<int>("year");
        QTest::addColumn<bool>("detailed");
        QTest::addColumn<int>("pages");
        QTest::newRow("simple, 60 records") << 2025 << false << 3;
        QTest::newRow("detailed, 60 records") << 2025 << true << 5;
        QTest::newRow("simple, empty") << 1999 << false << 1;
        QTest::newRow("detailed, empty") << 1999 << true << 1;
    }
    void pageCounts() {
        QFETCH(int, year);
        QFETCH(bool, detailed);
        QFETCH(int, pages);
        // The detailed list asks about marked records before the printer pick, so its answer must
        // be queued first.
        if (detailed)
            ui().pushAnswer(false);
        const QString pdf = printToPdf();
        if (detailed)
            printDetailedList(listOf(year, Direction::Incoming), OutputMode::Print);
        else
            printSimpleList(listOf(year, Direction::Incoming), OutputMode::Print);
        QCOMPARE(test::pdfPageCount(pdf), pages);
        const QString text = test::pdfText(pdf);
        // Expects the heading text twice on each page, e.g. 6 times for 3 pages.
        QCOMPARE(text.count(detailed ? QStringLiteral("Részletes lista") : QStringLiteral("Egyszerű lista")),
                 2 * pages);
        // The last page's number shows that the footer counted up to the expected page.
        QVERIFY(text.contains(QStringLiteral("oldal: %1").arg(pages)));
        // Only the 2025 data has the Címzett rows; the first and last must both print, in that
        // order.
        if (year == 2025)
            QVERIFY(test::inOrder(text, {QStringLiteral("Címzett 01"), QStringLiteral("Címzett 60")}));
    }

    // The detailed list covers the year and direction of the tab, only the marked records when
    // the user says so.
    void detailedList_data() {
        // The direction is carried as int and cast back in detailedList. Detailed numbers carry
        // four digits before the slash, unlike the simple list's five.
        QTest::addColumn<int>("direction");
        QTest::addColumn<bool>("markedOnly");
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<QStringList>("left");
        // Record 2 (irany 1) is labelled "Kimenő" after its number. The 2023 record is outside the
        // year.
        QTest::newRow("all directions")
            << int(Direction::All) << false
            << QStringList{"0001/00/00/2024", "0002/00/00/2024", "Kimenő", "0003/00/00/2024", "Egyéb"}
            << QStringList{"2023"};
        QTest::newRow("other") << int(Direction::Other) << false
                               << QStringList{"0003/00/00/2024", "Egyéb ügy őű"}
                               << QStringList{"0001/", "0002/"};
        // Only records 1 and 3 were inserted with marked set.
        QTest::newRow("all, marked only")
            << int(Direction::All) << true << QStringList{"0001/00/00/2024", "0003/00/00/2024"}
            << QStringList{"0002/", "0004/"};
    }
    void detailedList() {
        QFETCH(int, direction);
        QFETCH(bool, markedOnly);
        QFETCH(QStringList, printed);
        QFETCH(QStringList, left);
        // Answers the marked-only question asked before the printer pick.
        ui().pushAnswer(markedOnly);
        const QString pdf = printToPdf();
        printDetailedList(listOf(2024, static_cast<Direction>(direction)), OutputMode::Print);
        QCOMPARE(ui().log().first(), QStringLiteral("ask: Csak a nyomtatásra jelölteket nyomtassam?"));
        const QString text = test::pdfText(pdf);
        QVERIFY2(test::inOrder(text, printed), qPrintable(text));
        for (const QString& absent : left)
            QVERIFY2(!text.contains(absent), qPrintable(absent));
        // The column titles, in order, between the heading and the report's trailing "qrReszletes"
        // text.
        QVERIFY(test::inOrder(text, {QStringLiteral("Részletes lista"), QStringLiteral("tároló"),
                                     QStringLiteral("beérkezett"), QStringLiteral("megőrzés"),
                                     QStringLiteral("intézkedésre"), QStringLiteral("tételszám"),
                                     QStringLiteral("qrReszletes")}));
    }

    // The recipient book orders by addressee; with the filter's mark box ticked it holds only
    // the marked records, whatever the answer.
    void recipientBook() {
        // Answering false would allow all records; with the mark box off, all five 2024 records
        // print, sorted by hova.
        ui().pushAnswer(false);
        QString pdf = printToPdf();
        printRecipientBook(listOf(2024, Direction::All), OutputMode::Print, false);
        QString text = test::pdfText(pdf);
        QVERIFY2(
            test::inOrder(text, {QStringLiteral("Átvevőlista"), QStringLiteral("Anna"),
                                 QStringLiteral("Béla"), QStringLiteral("Dénes"), QStringLiteral("Márton"),
                                 QStringLiteral("Zsófia"), QStringLiteral("qrAtvevo")}),
            qPrintable(text));
        // Record 2's subject is followed by its direction label.
        QVERIFY(test::inOrder(text, {QStringLiteral("Űrlap beküldése"), QStringLiteral("Kimenő")}));

        ui().pushAnswer(false);
        pdf = printToPdf();
        // The last argument is the mark box. With it set, only the marked records 1 and 3 (Zsófia,
        // Márton) remain, despite the false answer.
        printRecipientBook(listOf(2024, Direction::All), OutputMode::Print, true);
        text = test::pdfText(pdf);
        QVERIFY(test::inOrder(text, {QStringLiteral("Márton"), QStringLiteral("Zsófia")}));
        QVERIFY(!text.contains(QStringLiteral("Dénes")));
        QVERIFY(!text.contains(QStringLiteral("Anna")));
    }

    // The issued-items book lists what is handed out in every year, by holder; the dialog's
    // "Nyomtatás" prints, cancel prints nothing.
    void issuedItems() {
        // The handler runs once the print-choice dialog opens inside printIssuedItems. It checks
        // that the CSV option is disabled, then picks printing and confirms.
        test::onModalDialog([](QDialog* dialog) {
            QCOMPARE(dialog->objectName(), QStringLiteral("frm_NyomValaszt"));
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Nyomtatás típusa"));
            QVERIFY(!dialog->findChild<QRadioButton*>(QStringLiteral("rbExcel"))->isEnabled());
            dialog->findChild<QRadioButton*>(QStringLiteral("rbNyomtatas"))->click();
            dialog->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        });
        const QString pdf = printToPdf();
        printIssuedItems(nullptr);
        const QString text = test::pdfText(pdf);
        // Handed-out records of both years print, ordered by holder. Ágnes (the 2023 record) comes
        // before Ödön (the 2024 record).
        QVERIFY2(test::inOrder(text, {QStringLiteral("Kiadott tételek"), QStringLiteral("kinek?"),
                                      QStringLiteral("Ágnes"), QStringLiteral("0007/00/00/2023"),
                                      QStringLiteral("Tavalyi kiadott irat"), QStringLiteral("Ödön"),
                                      QStringLiteral("0001/00/00/2024"), QStringLiteral("qrKiadott")}),
                 qPrintable(text));

        // Empties the log so the cancelled run below is judged on its own entries.
        ui().takeLog();
        // Rejecting the choice must stop before any printer is asked, so the log stays empty.
        test::onModalDialog([](QDialog* dialog) { dialog->reject(); });
        printIssuedItems(nullptr);
        QVERIFY(ui().log().isEmpty());
        ui().takeLog();
    }
};

QTEST_MAIN(TestRegistryReports)
#include "dbtest_registry_reports.moc"
