// The detailed search on a real store: the three lines of its query, the hits across years and
// the nine fields, how a hit is shown, and the dialog with its two pages, "Megvan" and its place
// at the lower right of the main window.
#include "common/app_paths.h"
#include "common/beall.h"
#include "common/ini_file.h"
#include "common/sort_column.h"
#include "common/sql.h"
#include "data/record_rules.h"
#include "entry/detailed_search.h"
#include "entry/detailed_search_results.h"
#include "tests/entry/record_edit_fixture.h"

#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableView>

using namespace ravaru;
using namespace ravaru::test;

namespace {

// The main window's frame; the dialog's place is checked against it.
const QRect kMainWindow{100, 50, 1000, 700};

// The identifiers of every hit of the text, in the order found; the sequence numbers must not
// go down.
QStringList hits(const QString& text, bool& inSequenceOrder) {
    // Fetches every page before reading, so all hits are counted and not only the first page.
    DetailedSearchResults results;
    results.search(text);
    while (results.canFetchMore({}))
        results.fetchMore({});
    QStringList identifiers;
    int previous = 0;
    inSequenceOrder = true;
    for (int row = 0; row < results.rowCount(); ++row) {
        // Sequence numbers must never go down from one row to the next; equal numbers of different
        // years pass.
        inSequenceOrder = inSequenceOrder && results.sequenceNumber(row) >= previous;
        previous = results.sequenceNumber(row);
        identifiers.append(results.index(row, 0).data().toString());
    }
    return identifiers;
}

// The identifiers of the records the specified statement returns, equal sequence numbers ordered
// by year (the statement leaves their order open).
QStringList specifiedHits(const QString& text) {
    // Sorting on the pair (number, year) fixes the order the statement leaves open, e.g. 12/2023
    // before 12/2024.
    QList<std::pair<std::pair<int, int>, QString>> rows;
    // detailedSearchSql returns the query as lines; they are joined into one statement.
    QSqlQuery q = Sql().query(detailedSearchSql(text).join(QLatin1Char('\n')));
    while (q.next()) {
        const QSqlRecord r = q.record();
        rows.append({{r.value("ravaru").toInt(), r.value("ev").toInt()},
                     displayIdentifier(r.value("ravaru"), r.value("az1"), r.value("az2"), r.value("ev"),
                                       kDetailIdentifierWidth, beall().elvalaszto)});
    }
    std::sort(rows.begin(), rows.end());
    QStringList out;
    for (const auto& row : rows)
        out.append(row.second);
    return out;
}

QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

QTableView* grid(QWidget* dialog) {
    return child<QTableView>(dialog, "grdEredmeny");
}

void search(QWidget* dialog, const QString& text) {
    auto* box = child<QLineEdit>(dialog, "edtKeresendo");
    child<QTabWidget>(dialog, "pcKeres")->setCurrentIndex(0);
    box->setFocus();
    box->selectAll();
    typeText(box, text);
    // Each search clears the box and retypes it on the first page, so a later search replaces the
    // earlier text.
    QTest::keyClick(box, Qt::Key_Return); // "Keres" is the page's default button
}

// Queues the steps for the modal dialog, then opens it. The result is the chosen record number, or
// nothing when the dialog closes without a hit.
std::optional<int> runSearch(std::function<void(QDialog*)> act) {
    onModalDialog(std::move(act));
    return detailedSearch(kMainWindow);
}

} // namespace

class TestDetailedSearch : public QObject {
    Q_OBJECT

    std::unique_ptr<RecordEditFixture> m_fixture;

private Q_SLOTS:
    // The fixture store is seeded once for all cases. Record 9 has every searched field null,
    // record 8 a 45-character subject, and records 3 and 4 differ only in the "_"/"X" of hivszam.
    void initTestCase() {
        m_fixture = std::make_unique<RecordEditFixture>();
        const QString columns =
            QStringLiteral("ravaru,ev,az1,az2,targy,kitol,hova,tarolo,hivszam,projekt_nev,"
                           "munkaszam_nev,csoport_nev,intezkedesre");
        for (const char* values : {
                 "12,2024,3,NULL,'Árvízvédelmi terv','Vízügy',NULL,NULL,NULL,NULL,NULL,NULL,NULL",
                 "12,2023,1,2,'Tavalyi árvíz','Kovács',NULL,NULL,NULL,NULL,NULL,NULL,NULL",
                 "5,2024,NULL,NULL,'Számla',NULL,NULL,NULL,NULL,NULL,NULL,'Különleges csoport',NULL",
                 "7,2024,NULL,NULL,'O''Brien levele','100% Kft',NULL,NULL,NULL,NULL,NULL,NULL,NULL",
                 "8,2024,NULL,NULL,'ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDE',NULL,NULL,NULL,NULL,NULL,"
                 "NULL,"
                 "NULL,NULL",
                 "9,2024,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL",
                 "3,2022,NULL,NULL,NULL,NULL,NULL,NULL,'ab_cd',NULL,NULL,NULL,NULL",
                 "4,2022,NULL,NULL,NULL,NULL,NULL,NULL,'abXcd',NULL,NULL,NULL,NULL",
                 "20,2024,NULL,NULL,NULL,NULL,'Hivatal','Polc','R-1','Projekt','M-1',NULL,'Árvai Ödön'",
             })
            insertRecord(columns, QString::fromUtf8(values));
    }
    void cleanupTestCase() { m_fixture.reset(); }
    void init() { RecordEditFixture::startCase(); }
    // Every queued dialog step must have been used, or its case fails.
    void cleanup() { QVERIFY2(allDialogsAnswered(), "a queued dialog step was left unused"); }

    void queryOfThreeLines() {
        // The search condition ORs nine upper-cased LIKE terms, doubles the quote, and orders by
        // number alone.
        QCOMPARE(detailedSearchSql(QStringLiteral("o'b")),
                 QStringList(
                     {"SELECT * FROM ravaru",
                      "WHERE (UPPER(targy) LIKE '%O''B%') OR (UPPER(kitol) LIKE '%O''B%') OR (UPPER(hova) "
                      "LIKE '%O''B%') OR (UPPER(tarolo) LIKE '%O''B%') OR (UPPER(hivszam) LIKE '%O''B%') OR "
                      "(UPPER(projekt_nev) LIKE '%O''B%') OR (UPPER(munkaszam_nev) LIKE '%O''B%') OR "
                      "(UPPER(csoport_nev) LIKE '%O''B%') OR (UPPER(intezkedesre) LIKE '%O''B%')",
                      "ORDER BY ravaru;"}));
    }

    void hitsOfEveryYear_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("Hungarian letters in any case, both years")
            << "árVÍZ" << QStringList{"0012/01/02/2023", "0012/03/00/2024"};
        QTest::newRow("a group name alone") << "különleges" << QStringList{"0005/00/00/2024"};
        QTest::newRow("a quote matches a quote") << "o'brien" << QStringList{"0007/00/00/2024"};
        // "%" and "_" act as LIKE wildcards: "100%kft" finds "100% Kft", and "b_c" finds both
        // "ab_cd" and "abXcd".
        QTest::newRow("% stands for anything") << "100%kft" << QStringList{"0007/00/00/2024"};
        QTest::newRow("_ stands for one character")
            << "b_c" << QStringList{"0003/00/00/2022", "0004/00/00/2022"};
        QTest::newRow("the person to act") << "árvai" << QStringList{"0020/00/00/2024"};
        // Empty text matches every record with at least one searched field filled, so only record
        // 9 is missing.
        QTest::newRow("empty text: every record with a field filled")
            << "" << QStringList{"0003/00/00/2022", "0004/00/00/2022", "0005/00/00/2024", "0007/00/00/2024",
                                 "0008/00/00/2024", "0012/01/02/2023", "0012/03/00/2024", "0020/00/00/2024"};
        QTest::newRow("nothing") << "nincs ilyen" << QStringList();
    }
    void hitsOfEveryYear() {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        bool inSequenceOrder = false;
        const QStringList found = hits(text, inSequenceOrder);
        QCOMPARE(sorted(found), expected);
        QVERIFY(inSequenceOrder);
    }

    // Where the store keeps the column of folded fields the search reads it; it finds the records
    // of the nine-field condition in its order.
    void sameHitsAsTheNineFieldCondition_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("onTheColumn");
        QTest::newRow("Hungarian letters") << "árVÍZ" << true;
        QTest::newRow("capitals with accents") << "ÁRVAI ÖDÖN" << true;
        QTest::newRow("a group name alone") << "különleges" << true;
        QTest::newRow("a quote") << "o'brien" << true;
        QTest::newRow("a double quote") << "\"" << true;
        QTest::newRow("%") << "100%kft" << false;
        QTest::newRow("_") << "b_c" << false;
        QTest::newRow("inside a field") << "terv" << true;
        QTest::newRow("one letter") << "a" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("nothing") << "nincs ilyen" << true;
    }
    void sameHitsAsTheNineFieldCondition() {
        QFETCH(QString, text);
        QFETCH(bool, onTheColumn);
        // The folded column named "kereso" is used except when the text is empty or holds "%" or
        // "_". Either way, the hits must equal those of the nine-field statement.
        QCOMPARE(detailedSearchCondition(text, true).contains("kereso"), onTheColumn);
        bool inSequenceOrder = false;
        QCOMPARE(hits(text, inSequenceOrder), specifiedHits(text));
    }

    // Pages of hits follow one another without a gap or a repeat, equal sequence numbers of
    // several years included.
    void pagesFollowOneAnother() {
        // One transaction keeps the 600 inserts quick.
        QSqlDatabase db = Sql().database();
        db.transaction();
        for (int n = 100; n < 400; ++n)
            for (int year : {2021, 2022})
                Sql().execute(
                    QStringLiteral("INSERT INTO ravaru (ravaru,ev,targy) VALUES (%1,%2,'Lapozási próba');")
                        .arg(n)
                        .arg(year));
        db.commit();
        bool inSequenceOrder = false;
        const QStringList found = hits(QStringLiteral("LAPOZÁS"), inSequenceOrder);
        // The test rows are deleted before the checks, so a failed check does not leave them for
        // later cases.
        Sql().execute("DELETE FROM ravaru WHERE targy='Lapozási próba';");
        QCOMPARE(found.size(), 600);
        // For equal numbers, 2021 comes before 2022. 600 distinct identifiers show that no row was
        // lost or repeated across pages.
        QCOMPARE(found.at(0), QStringLiteral("0100/00/00/2021"));
        QCOMPARE(found.at(1), QStringLiteral("0100/00/00/2022"));
        QCOMPARE(QSet<QString>(found.begin(), found.end()).size(), 600);
        QVERIFY(inSequenceOrder);
    }

    void hitShowsIdentifierSubjectAndSender() {
        DetailedSearchResults results;
        // One hit needs no further fetching to be counted.
        results.search(QStringLiteral("ABCDE"));
        QCOMPARE(results.rowCount(), 1);
        // The 45-character subject is shown as 37 characters and "...".
        QCOMPARE(results.index(0, 1).data().toString(),
                 QStringLiteral("ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFG..."));
        // The separator setting is read on each search, so the next hit already uses "-".
        beall().elvalaszto = QStringLiteral("-");
        results.search(QStringLiteral("brien"));
        QCOMPARE(results.index(0, 0).data().toString(), QStringLiteral("0007-00-00-2024"));
        QCOMPARE(results.index(0, 2).data().toString(), QStringLiteral("100% Kft"));
        QCOMPARE(results.headerData(0, Qt::Horizontal).toString(), QStringLiteral("azonosító"));
        QCOMPARE(results.headerData(1, Qt::Horizontal).toString(), QStringLiteral("tárgy"));
        QCOMPARE(results.headerData(2, Qt::Horizontal).toString(), QStringLiteral("kitől"));
    }

    void dialogAtTheLowerRightOfTheMainWindow() {
        const QString settings = appPaths().settingsFile;
        const std::optional<int> hit = runSearch([&](QDialog* dialog) {
            QCOMPARE(dialog->objectName(), QStringLiteral("frm_Keres"));
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Dokumentum keresése"));
            const QRect frame = dialog->frameGeometry();
            // The dialog's frame sits 25 pixels inside the main window's lower right corner.
            QCOMPARE(frame.left(), kMainWindow.left() + kMainWindow.width() - frame.width() - 25);
            QCOMPARE(frame.top(), kMainWindow.top() + kMainWindow.height() - frame.height() - 25);
            QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("edtKeresendo"));
            QVERIFY(!child<QPushButton>(dialog, "btnMegvan")->isEnabled());
            auto* delegate = qobject_cast<SortColumnDelegate*>(grid(dialog)->itemDelegate());
            QVERIFY(delegate);
            QCOMPARE(delegate->sortColumn(), 0);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        QVERIFY(!hit);
        // Closing with Escape must not save the dialog's position into the settings file.
        QVERIFY(!IniFile(settings).readString(QStringLiteral("frm_Keres"), QStringLiteral("Left")).size());
    }

    void megvanReturnsTheCurrentHit() {
        const std::optional<int> hit = runSearch([](QDialog* dialog) {
            // "ár" matches three records: 12/2023, 12/2024 and 20, in that order. Ctrl+End
            // therefore selects record 20.
            search(dialog, QStringLiteral("ár"));
            auto* pages = child<QTabWidget>(dialog, "pcKeres");
            QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("tabEredmeny"));
            QVERIFY(child<QPushButton>(dialog, "btnMegvan")->isEnabled());
            QCOMPARE(QApplication::focusWidget(), grid(dialog));
            QCOMPARE(grid(dialog)->model()->rowCount(), 3);
            QTest::keyClick(grid(dialog), Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(grid(dialog), Qt::Key_Return); // "Megvan" is this page's default button
        });
        QCOMPARE(hit, std::optional<int>(20));
    }

    void doubleClickReturnsTheHit() {
        const std::optional<int> hit = runSearch([](QDialog* dialog) {
            // "számla" matches only record 5. The click selects its row, and the double click
            // returns its number.
            search(dialog, QStringLiteral("számla"));
            QTableView* view = grid(dialog);
            const QRect cell = view->visualRect(view->model()->index(0, 1));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        });
        QCOMPARE(hit, std::optional<int>(5));
    }

    void noHitKeepsTheDialogOpen() {
        const std::optional<int> hit = runSearch([](QDialog* dialog) {
            search(dialog, QStringLiteral("nincs ilyen"));
            QVERIFY(dialog->isVisible());
            // A search without hits logs one error and leaves the dialog open on the search page
            // with "Megvan" disabled.
            QCOMPARE(ui().takeLog(), QStringList({"error: Nincs ilyen sor, keresés sikertelen"}));
            QCOMPARE(child<QTabWidget>(dialog, "pcKeres")->currentIndex(), 0);
            QVERIFY(!child<QPushButton>(dialog, "btnMegvan")->isEnabled());
            child<QPushButton>(dialog, "btnBezar")->click();
        });
        QVERIFY(!hit);
    }

    // "Megvan" stays enabled after a later search that found nothing, and then leaves the list
    // where it was.
    void megvanAfterAFailedSearch() {
        const std::optional<int> hit = runSearch([](QDialog* dialog) {
            search(dialog, QStringLiteral("vízügy"));
            search(dialog, QStringLiteral("nincs ilyen"));
            QCOMPARE(ui().takeLog().size(), 1);
            QVERIFY(child<QPushButton>(dialog, "btnMegvan")->isEnabled());
            QCOMPARE(child<QLineEdit>(dialog, "edtKeresendo")->text(), QStringLiteral("nincs ilyen"));
            // After the failed search, "Megvan" closes the dialog without returning any record.
            child<QPushButton>(dialog, "btnMegvan")->click();
        });
        QVERIFY(!hit);
    }

    void bezarOnTheResultPage() {
        const std::optional<int> hit = runSearch([](QDialog* dialog) {
            search(dialog, QStringLiteral("vízügy"));
            // The result page has its own close button; it also returns no record.
            child<QPushButton>(dialog, "btnBezar2")->click();
        });
        QVERIFY(!hit);
    }
};

QTEST_MAIN(TestDetailedSearch)
#include "dbtest_detailed_search.moc"
