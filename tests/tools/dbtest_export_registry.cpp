// The export dialog on the registry list of the backend under test: delimited text read back
// in Windows-1250, a BIFF2 sheet read back by python3-xlrd, an .xlsx workbook read back by
// python3-openpyxl, both sheets read back by LibreOffice, and the refusal of an empty sheet.
#include "common/code_page.h"
#include "common/connection.h"
#include "common/sql.h"
#include "common/user_interaction.h"
#include "data/list_query.h"
#include "data/query_row_source.h"
#include "data/store.h"
#include "reports/issued_items_book.h"
#include "tests/fixtures/modal_dialogs.h"
#include "tests/fixtures/program_fixture.h"
#include "tests/fixtures/test_store.h"
#include "tests/tools/office_readers.h"
#include "tests/tools/sheet_reader.h"
#include "tests/tools/workbook_reader.h"
#include "tools/dialogs/delimited_export_dialog.h"

#include <QLocale>
#include <QRadioButton>
#include <QtTest>
#include <memory>

using namespace ravaru;

namespace {

// Record is one row that initTestCase inserts into ravaru, and it also holds the values the export
// tests expect back. An empty kitol is stored as NULL, and so is an invalid erkezett.
struct Record {
    int ravaru;
    QString targy;
    QString kitol;
    QDate erkezett; // null for an empty date
};

// The three records each test a case: Windows-1250 letters such as ő and ű in the first, markup
// and double quotes in targy with no date in the second, no kitol in the third. The tests compare
// kRecords[i] with exported row i+1, so they assume the export keeps this order.
const QList<Record> kRecords{
    {1, QStringLiteral("Árvíztűrő tükörfúrógép"), QStringLiteral("Őrségi Űrhajó Kft."), QDate(2024, 3, 1)},
    {2, QStringLiteral("Kérelem <b>&\"sürgős\"</b>"), QStringLiteral("Ügyfél"), QDate()},
    {3, QStringLiteral("Harmadik"), QString(), QDate(2024, 12, 31)},
};

// The 2024 list is expected to yield all three inserted records, which all have irany 0. The year
// 1999 has no records, which is what emptySheetRefused needs.
ListQuery listOf(int year) {
    ListQuery list;
    list.year = year;
    list.direction = Direction::All;
    return list;
}

// Runs the dialog on the list: types the file name, lets `choose` set the options, starts the
// export and closes the dialog.
void exportList(
    const ListQuery& list, const QString& fileName,
    const std::function<void(QDialog*)>& choose = [](QDialog*) {}) {
    // The row source is built before the handler is queued, so exportRows gets the whole list of
    // the current backend to write.
    QueryRowSource source(list.allRowsStatement(Sql().backend()));
    // The handler must be queued before exportRows opens the modal dialog. Without it the dialog
    // would block the test, and cleanup then fails through allDialogsAnswered if a handler was
    // left unused.
    test::onModalDialog([&](QDialog* dialog) {
        QCOMPARE(dialog->objectName(), QStringLiteral("frm_Hatarolt"));
        test::typeInto(dialog, "edFilenev", fileName);
        choose(dialog);
        test::click(dialog, "btnExport");
        test::click(dialog, "btnBezar");
    });
    // The handler overwrites the proposed "Ravaru.csv". The tests rely on the typed name's
    // extension (.csv, .Xls, .xls, .xlsx) to choose the format that gets written.
    exportRows(source, QStringLiteral("Ravaru.csv"), nullptr);
}

} // namespace

// One store is filled once for the whole case. Each test gets a fresh ProgramFixture, and every
// exported file goes into m_out under its own name, so results never mix.
class TestExportRegistry : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestStore> m_store;
    // A new fixture is made in init and dropped in cleanup, so no program state carries over from
    // one test to the next.
    std::unique_ptr<test::ProgramFixture> m_program;
    // The directory and every file in it are removed together with the test object.
    QTemporaryDir m_out;

private Q_SLOTS:
    // The store opens under kRavaruConnection before any insert. Each record gets ev 2024, irany 0
    // and torolve 'N'. An empty kitol or an invalid date is bound as a null QVariant, so the
    // column holds NULL rather than empty text.
    void initTestCase() {
        m_store = std::make_unique<test::TestStore>();
        openStore(kRavaruConnection, m_store->location());
        for (const Record& r : kRecords)
            Sql().execute(QStringLiteral("INSERT INTO ravaru (ravaru,ev,irany,targy,kitol,dat_erk,torolve) "
                                         "VALUES (?,2024,0,?,?,?,'N');"),
                          {r.ravaru, r.targy, r.kitol.isEmpty() ? QVariant() : QVariant(r.kitol),
                           r.erkezett.isValid() ? QVariant(r.erkezett) : QVariant()});
        // Only record 3 is marked issued, to 'Ödön'. issuedItemsBookHandsItsRows expects exactly
        // that one holder.
        Sql().execute(QStringLiteral("UPDATE ravaru SET kiadva='I', kiadva_kinek='Ödön' WHERE ravaru=3;"));
    }

    void init() { m_program = std::make_unique<test::ProgramFixture>(QDate(2024, 6, 1)); }
    // The check runs before the fixture is reset, so a dialog handler left unused fails the test
    // that queued it.
    void cleanup() {
        QVERIFY(test::allDialogsAnswered());
        m_program.reset();
    }
    // The connection is closed before the store it points at is released.
    void cleanupTestCase() {
        Connection::close(kRavaruConnection);
        m_store.reset();
    }

    // The options are a tab separator and a double-quote qualifier, both set after the file name
    // is typed and before export is pressed.
    void delimitedTextHoldsEveryValue() {
        const QString path = m_out.filePath(QStringLiteral("lista.csv"));
        exportList(listOf(2024), path, [](QDialog* dialog) {
            dialog->findChild<QRadioButton*>(QStringLiteral("rbTabulator"))->setChecked(true);
            dialog->findChild<QRadioButton*>(QStringLiteral("rbIdezojel"))->setChecked(true);
        });
        // The only message logged is the completion message that names the written path.
        QCOMPARE(ui().takeLog(),
                 QStringList{QStringLiteral("message: ") + path + QStringLiteral(" file kész.")});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Windows-1250 bytes split on CRLF give 5 parts: one header line, 3 records, and an empty
        // part after the final break.
        const QStringList lines = windows1250().decode(file.readAll()).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), kRecords.size() + 2); // the header, the records, after the last break nothing
        QVERIFY(lines.last().isEmpty());
        // The header line starts with a quote, so the qualifier wraps the header too, not just the
        // values.
        QVERIFY(lines.first().startsWith(QStringLiteral("\"")));
        for (int i = 0; i < kRecords.size(); ++i) {
            const QString& line = lines[i + 1];
            // The separator follows every value, including the last, so each record line ends in a
            // tab.
            QVERIFY2(line.endsWith(QLatin1Char('\t')), qPrintable(line));
            // Record 2's markup and quotes must appear verbatim inside the qualifiers. Record 3's
            // missing kitol must appear as "" followed by a tab.
            QVERIFY2(line.contains(QStringLiteral("\"%1\"\t").arg(kRecords[i].targy)), qPrintable(line));
            QVERIFY2(line.contains(QStringLiteral("\"%1\"\t").arg(kRecords[i].kitol)), qPrintable(line));
            // Dates are written as the current locale's short date text, the same form the BIFF2
            // sheet uses.
            if (kRecords[i].erkezett.isValid())
                QVERIFY(line.contains(QLocale().toString(kRecords[i].erkezett, QLocale::ShortFormat)));
        }
    }

    // The mixed-case .Xls extension still yields a sheet that xlrd reads. Unlike the .xlsx export,
    // this one logs no message.
    void sheetReadBackByXlrd() {
        const QString path = m_out.filePath(QStringLiteral("lista.Xls"));
        exportList(listOf(2024), path);
        QCOMPARE(ui().takeLog(), QStringList{});
        const test::Sheet sheet = test::readSheetWithXlrd(path);
        QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
        // Expect one title row plus one row per record.
        QCOMPARE(sheet.rows.size(), kRecords.size() + 1);
        QStringList titles;
        // Titles are lower-cased and looked up by name, so the checks do not depend on column
        // order or caption case.
        for (const test::SheetCell& cell : sheet.rows.first())
            titles.append(cell.value.toString().toLower());
        const int number = titles.indexOf(QStringLiteral("ravaru"));
        const int subject = titles.indexOf(QStringLiteral("targy"));
        const int sender = titles.indexOf(QStringLiteral("kitol"));
        const int arrived = titles.indexOf(QStringLiteral("dat_erk"));
        QVERIFY(number >= 0 && subject >= 0 && sender >= 0 && arrived >= 0);
        for (int i = 0; i < kRecords.size(); ++i) {
            const QList<test::SheetCell>& row = sheet.rows[i + 1];
            // ravaru must come back as a number cell, not as text.
            QCOMPARE(row[number].type, QStringLiteral("number"));
            QCOMPARE(row[number].value.toInt(), kRecords[i].ravaru);
            QCOMPARE(row[subject].value.toString(), kRecords[i].targy);
            // A NULL kitol must become a blank cell, not a text cell holding an empty string.
            if (kRecords[i].kitol.isEmpty())
                QCOMPARE(row[sender].type, QStringLiteral("blank"));
            else
                QCOMPARE(row[sender].value.toString(), kRecords[i].kitol);
            // Dates are text cells in the locale's short format. A missing date is a blank cell.
            if (kRecords[i].erkezett.isValid())
                QCOMPARE(row[arrived].value.toString(),
                         QLocale().toString(kRecords[i].erkezett, QLocale::ShortFormat));
            else
                QCOMPARE(row[arrived].type, QStringLiteral("blank"));
        }
    }

    void workbookReadBackByOpenpyxl() {
        const QString path = m_out.filePath(QStringLiteral("lista.xlsx"));
        exportList(listOf(2024), path);
        QCOMPARE(ui().takeLog(),
                 QStringList{QStringLiteral("message: ") + path + QStringLiteral(" file kész.")});
        const test::Workbook book = test::readWorkbookWithOpenpyxl(path);
        QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
        QCOMPARE(book.rows.size(), kRecords.size() + 1);
        QStringList titles;
        for (const test::WorkbookCell& cell : book.rows.first())
            titles.append(cell.value.toLower());
        const int number = titles.indexOf(QStringLiteral("ravaru"));
        const int subject = titles.indexOf(QStringLiteral("targy"));
        const int sender = titles.indexOf(QStringLiteral("kitol"));
        const int arrived = titles.indexOf(QStringLiteral("dat_erk"));
        QVERIFY(number >= 0 && subject >= 0 && sender >= 0 && arrived >= 0);
        for (int i = 0; i < kRecords.size(); ++i) {
            const Record& record = kRecords[i];
            // openpyxl gives numbers as floating point, so ravaru is compared as a double.
            QCOMPARE(book.at(i + 1, number).type, QStringLiteral("number"));
            QCOMPARE(book.at(i + 1, number).value.toDouble(), double(record.ravaru));
            QCOMPARE(book.at(i + 1, subject).value, record.targy);
            // A missing kitol is compared straight against the empty QString, so the reader must
            // give an empty value for it.
            QCOMPARE(book.at(i + 1, sender).value, record.kitol);
            if (record.erkezett.isValid()) {
                // Dates are real date cells, read back as ISO date plus midnight, e.g. 2024-03-01
                // becomes "2024-03-01T00:00:00".
                QCOMPARE(book.at(i + 1, arrived).type, QStringLiteral("date"));
                QCOMPARE(book.at(i + 1, arrived).value,
                         record.erkezett.toString(Qt::ISODate) + QStringLiteral("T00:00:00"));
            } else {
                // A missing date must leave the cell with the "empty" type.
                QCOMPARE(book.at(i + 1, arrived).type, QStringLiteral("empty"));
            }
        }
    }

    // LibreOffice reads the same subjects and senders in both sheets, dates as date cells in the
    // workbook (written in the C locale's order) and as the short date text in the Excel 2.1 sheet.
    void sheetsReadBackByLibreOffice_data() {
        // Each row runs the same test once per sheet format, told apart by the file name's
        // extension.
        QTest::addColumn<QString>("fileName");
        QTest::newRow("Excel 2.1") << QStringLiteral("lo.xls");
        QTest::newRow("xlsx") << QStringLiteral("lo.xlsx");
    }

    void sheetsReadBackByLibreOffice() {
        // The test is skipped rather than failed where soffice is not on the path.
        if (test::libreOfficeProgram().isEmpty())
            QSKIP("LibreOffice (soffice) is not installed");
        QFETCH(QString, fileName);
        const QString path = m_out.filePath(fileName);
        exportList(listOf(2024), path);
        // The log is emptied unchecked, because the two formats log different messages (see the
        // xlrd and openpyxl tests).
        ui().takeLog();
        const test::OfficeSheet sheet = test::readWithLibreOffice(path);
        QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
        QCOMPARE(sheet.rows.size(), kRecords.size() + 1);
        QStringList titles;
        for (const QString& title : sheet.rows.first())
            titles.append(title.toLower());
        const int subject = titles.indexOf(QStringLiteral("targy"));
        const int sender = titles.indexOf(QStringLiteral("kitol"));
        const int arrived = titles.indexOf(QStringLiteral("dat_erk"));
        QVERIFY(subject >= 0 && sender >= 0 && arrived >= 0);
        // Only "lo.xlsx" ends in x, so this flag is true only for the workbook row.
        const bool workbook = fileName.endsWith(QLatin1String("x"));
        for (int i = 0; i < kRecords.size(); ++i) {
            const QStringList& row = sheet.rows[i + 1];
            // LibreOffice may drop trailing empty cells. value() then returns an empty string
            // rather than going out of range.
            QCOMPARE(row.value(subject), kRecords[i].targy);
            QCOMPARE(row.value(sender), kRecords[i].kitol);
            const QDate date = kRecords[i].erkezett;
            // Expected text for 2024-12-31: "12/31/2024" in the workbook, where LibreOffice writes
            // date cells in C-locale order. In the Excel 2.1 sheet it is the locale's short text
            // the sheet stores, and no date gives an empty string.
            const QString shown = !date.isValid() ? QString()
                                  : workbook      ? date.toString(QStringLiteral("MM/dd/yyyy"))
                                                  : QLocale().toString(date, QLocale::ShortFormat);
            QCOMPARE(row.value(arrived), shown);
        }
    }

    // The year 1999 has no records, so the sheet writer has nothing to put in the sheet.
    void emptySheetRefused() {
        const QString path = m_out.filePath(QStringLiteral("ures.xls"));
        exportList(listOf(1999), path);
        QCOMPARE(ui().takeLog(),
                 QStringList{QStringLiteral("error: Cannot perform this operation on an empty dataset")});
        // The file exists but holds zero bytes. The writer refuses before writing anything, as
        // test_export_writers also checks.
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(QFileInfo(path).size(), 0);
    }

    // The issued-items book offers "Excelbe (CSV)" when given an export, which gets its rows.
    void issuedItemsBookHandsItsRows() {
        QStringList holders;
        // With an export callback given, the book's dialog must offer rbExcel enabled. Choosing it
        // and pressing OK hands the rows to that callback.
        test::onModalDialog([](QDialog* dialog) {
            auto* item = dialog->findChild<QRadioButton*>(QStringLiteral("rbExcel"));
            QVERIFY(item->isEnabled());
            item->click();
            test::click(dialog, "btnOK");
        });
        // The callback reads kiadva_kinek from every row it is handed, until next() returns false.
        printIssuedItems(nullptr, [&holders](RowSource& rows, QWidget*) {
            while (rows.next())
                holders.append(rows.value(QStringLiteral("kiadva_kinek")).toString());
        });
        // Only record 3 was marked issued, so exactly one holder comes back.
        QCOMPARE(holders, QStringList{QStringLiteral("Ödön")});
    }
};

// QTEST_MAIN creates the application that the dialogs need.
QTEST_MAIN(TestExportRegistry)
#include "dbtest_export_registry.moc"
