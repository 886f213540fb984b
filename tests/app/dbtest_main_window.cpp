// The main window driven as the clerk drives it, on a store of the backend under test.
#include "app/main_window.h"
#include "app/registry_list_model.h"
#include "common/beall.h"
#include "common/connection.h"
#include "common/sql.h"
#include "common/user_interaction.h"
#include "tests/app/main_window_fixture.h"
#include "tests/fixtures/modal_dialogs.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableView>
#include <QtTest>

using namespace ravaru;

namespace {

// Holds the 450 records of 2025, more than the 200 rows the list shows at once. It is a multiple
// of 3, so every third subject being "Határozat" gives 450 / 3 = 150 matches.
constexpr int kLongYearRecords = 450;

// Records of 2024: odd numbers incoming, even outgoing; number 5 is other.
void fillStore() {
    const Sql sql;
    // The sender of record n is senders[n % 5], so each sender gets 6 of the 30 records. Abonyi
    // (0), KABA (2) and Szabó (3) all contain "ab" in some letter case, so 3 × 6 = 18 records
    // match "ab". Árpád (4) alone gives the 6 rows found by "Árp".
    const QStringList senders = {"Abonyi Kft.", "Kovács Éva", "KABA Zrt.", "Szabó és Tsa", "Árpád Bt."};
    for (int n = 1; n <= 30; ++n) {
        // Record 5 is direction 2, even numbers are 1 and the other odd numbers are 0. That gives
        // 14 incoming, 15 outgoing and 1 other record.
        const int irany = n == 5 ? 2 : (n % 2 == 0 ? 1 : 0);
        // Only record 3 is marked issued ('I'). The arrival day is n % 28 + 1, padded to two
        // digits, so it stays within 01..28; for example n = 27 gives 28 and n = 28 gives 01.
        sql.execute(QStringLiteral(
                        "INSERT INTO ravaru (ravaru,ev,targy,kitol,irany,nyomtatni,torolve,kiadva,"
                        "dat_erk,statusz) VALUES (%1,2024,'Levél %1','%2',%3,'N','N','%4','03/%5/2024',1);")
                        .arg(n)
                        .arg(senders.at(n % senders.size()))
                        .arg(irany)
                        .arg(n == 3 ? "I" : "N")
                        .arg(n % 28 + 1, 2, 10, QLatin1Char('0')));
    }
    // This single record is the one row the year command finds for 2023.
    sql.execute("INSERT INTO ravaru (ravaru,ev,targy,irany) VALUES (1,2023,'Tavalyi',0);");
    // A year longer than the list's first page.
    QSqlDatabase db = sql.database();
    // The 450 inserts for 2025 run inside one transaction and are committed together at the end.
    db.transaction();
    for (int n = 1; n <= kLongYearRecords; ++n)
        sql.execute(QStringLiteral("INSERT INTO ravaru (ravaru,ev,targy,irany) VALUES (%1,2025,'%2',0);")
                        .arg(n)
                        .arg(n % 3 == 0 ? "Határozat" : "Levél"));
    db.commit();
}

// Answers the next modal dialog by typing into its field and pressing Enter.
void answerNumberDialog(const QString& text) {
    // The callback is queued for the next modal dialog. A QVERIFY failing inside it returns from
    // the lambda, not from the test slot.
    test::onModalDialog([text](QDialog* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("edtSzam"));
        QVERIFY(edit);
        // Selecting all first makes the typed text replace whatever the field already holds,
        // instead of being added to it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        // If Enter did not close the dialog, the OK button is pressed with Space as well.
        if (QApplication::activeModalWidget() == dialog)
            QTest::keyClick(dialog->findChild<QWidget*>(QStringLiteral("btnOK")), Qt::Key_Space);
    });
}

} // namespace

// Each test gets a freshly started window for 2024 in init. m_window is valid only between init
// and cleanup, or until a test stops the fixture itself.
class TestMainWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<test::MainWindowFixture> m_fixture;
    Tfrm_Main* m_window = nullptr;

    RegistryListModel* model() const { return m_window->listModel(); }
    QLineEdit* search() const { return m_window->findChild<QLineEdit*>(QStringLiteral("edtKeres")); }
    QString status(const char* name) const {
        return m_window->findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    // Reads the registry number ("ravaru") of the record under the list's cursor.
    int currentSequence() const { return m_window->currentRecord().value("ravaru").toInt(); }
    // Collects the registry numbers of every row currently in the model, in list order.
    QList<int> listedSequences() const {
        QList<int> out;
        for (int r = 0; r < model()->rowCount(); ++r)
            out.append(model()->record(r).value("ravaru").toInt());
        return out;
    }
    void trigger(const char* name) { m_window->action(QString::fromLatin1(name))->trigger(); }

private Q_SLOTS:
    // fillStore is passed to the fixture as a function and is not called here.
    void initTestCase() { m_fixture = std::make_unique<test::MainWindowFixture>(fillStore); }

    void init() {
        m_fixture->start(2024);
        m_window = m_fixture->window();
    }

    // The checks come after stop, so anything logged while the window closes also counts. A test
    // must take every message it caused and use every dialog answer it queued.
    void cleanup() {
        m_fixture->stop();
        m_window = nullptr;
        QVERIFY2(ui().log().isEmpty(), qPrintable(ui().log().join('\n')));
        QVERIFY2(test::allDialogsAnswered(), "a queued dialog step was left unused");
    }

    void cleanupTestCase() { m_fixture.reset(); }

    void startsWithoutLogin() {
        QCOMPARE(beall().felhasznalo, QStringLiteral("rendszergazda"));
        QVERIFY(beall().rendszergazda && beall().torzsSzerkeszt);
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Ruvavo"));
        QCOMPARE(m_window->findChild<QLabel*>("lblKeresEv")->text(), QStringLiteral("Iktatás 2024 évre"));
        QCOMPARE(status("sbSorrend"), QStringLiteral("Sorrend: azonosító"));
        // The odd numbers 1..29 without 5: the 14 incoming records of 2024.
        QCOMPARE(listedSequences(), (QList<int>{1, 3, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29}));
        // The status reads "row count: current position", here 14 rows with the cursor on the
        // first.
        QCOMPARE(status("sbRekord"), QStringLiteral("14: 1"));
        QCOMPARE(model()->displayFields(0).iktatoaz, QStringLiteral("00001/00/00/2024"));
        QCOMPARE(QApplication::focusWidget(), search());
    }

    void everyCommandHasItsShortcut_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("new") << "aUj"
                             << "Ins" << true;
        QTest::newRow("delete") << "aTorol"
                                << "Ctrl+Del" << true;
        QTest::newRow("detailed search") << "aKeresReszletes"
                                         << "Ctrl+F, Ctrl+T" << true;
        QTest::newRow("filter") << "aSzur"
                                << "Ctrl+S" << true;
        QTest::newRow("take back") << "aVissza"
                                   << "Shift+F4" << true;
        QTest::newRow("recipient book") << "aNyomAtvevo"
                                        << "Ctrl+Shift+P" << true;
        QTest::newRow("mark") << "aNyomniJelol"
                              << "F3" << true;
        QTest::newRow("barcode") << "aVKod"
                                 << "Ctrl+F9" << true;
        QTest::newRow("all") << "aOsszes"
                             << "F8" << true;
        QTest::newRow("bigger font") << "aBetuNovel"
                                     << "F11" << true;
        QTest::newRow("help") << "aSugo"
                              << "F1" << true;
        // An empty string means the command has no shortcut at all.
        QTest::newRow("year") << "aEvMegad"
                              << "" << true;
    }

    void everyCommandHasItsShortcut() {
        QFETCH(QString, name);
        QFETCH(QString, keys);
        QFETCH(bool, enabled);
        QAction* a = m_window->action(name);
        QVERIFY(a);
        QStringList shortcuts;
        for (const QKeySequence& k : a->shortcuts())
            shortcuts.append(k.toString());
        // The shortcuts are compared as one text joined with ", ", in the order the action returns
        // them.
        QCOMPARE(shortcuts.join(", "), keys);
        QCOMPARE(a->isEnabled(), enabled);
    }

    void directionTabsAndCommands() {
        auto* tabs = m_window->findChild<QTabBar*>("tcIrany");
        trigger("aKimeno");
        QCOMPARE(tabs->currentIndex(), 1);
        // The outgoing tab lists the 15 even-numbered records.
        QCOMPARE(model()->rowCount(), 15);
        tabs->setCurrentIndex(2);
        QVERIFY(m_window->action("aEgyeb")->isChecked());
        // Record 5 is the only one with direction 2.
        QCOMPARE(listedSequences(), QList<int>{5});
        QTest::keyClick(m_window, Qt::Key_F8);
        QCOMPARE(tabs->currentIndex(), 3);
        QCOMPARE(model()->rowCount(), 30);
        // The eighth line of the list's statement must restrict by year alone.
        QVERIFY(m_window->listModel()->query().lines().at(7).startsWith("WHERE (ev=2024)"));
    }

    void filteringSearch() {
        trigger("aOsszes");
        QTest::keyClicks(search(), "ab");
        QVERIFY(test::waitForList(m_window));
        // Abonyi, KABA, Szabó: every letter case matches.
        QCOMPARE(model()->rowCount(), 18);
        for (int r = 0; r < model()->rowCount(); ++r)
            QVERIFY(model()->record(r).value("kitol").toString().toUpper().contains("AB"));
        QTest::keyClick(m_window, Qt::Key_F6);
        // 14 is the same count as the unfiltered incoming list at start-up.
        QCOMPARE(model()->rowCount(), 14); // the tab drops the search though the field keeps it
        QCOMPARE(search()->text(), QStringLiteral("ab"));
    }

    void hungarianLettersAndSpecialCharacters() {
        trigger("aOsszes");
        search()->insert(QStringLiteral("Á")); // QTest types ASCII only
        QTest::keyClicks(search(), "rp");
        QVERIFY(test::waitForList(m_window));
        // Árpád Bt. is the sender of records 4, 9, 14, 19, 24 and 29.
        QCOMPARE(model()->rowCount(), 6);
        for (const char* text : {"'", "%", "_", "x'y%_"}) {
            search()->clear();
            QTest::keyClicks(search(), text);
            QVERIFY(test::waitForList(m_window));
            // Quotes, "%" and "_" must not make a statement fail; any failure would appear in the
            // log.
            QVERIFY(ui().log().isEmpty());
        }
        search()->clear();
        QTest::keyClicks(search(), "%");
        QVERIFY(test::waitForList(m_window));
        QCOMPARE(model()->rowCount(), 30); // "%" matches every record with a subject
    }

    void normalSearchMovesWithoutFiltering() {
        trigger("aKeres0");
        QTest::keyClicks(search(), "21");
        QVERIFY(test::waitForList(m_window));
        // The normal search keeps all 14 incoming rows and only moves the cursor.
        QCOMPARE(model()->rowCount(), 14);
        QCOMPARE(currentSequence(), 21);
        search()->clear();
        QTest::keyClicks(search(), "x");
        QVERIFY(test::waitForList(m_window));
        // "x" matches nothing, so the cursor stays where the last match left it.
        QCOMPARE(currentSequence(), 21);
        QTest::keyClick(search(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), m_window->list());
    }

    void sortingByColumnTitle() {
        auto* header = m_window->list()->horizontalHeader();
        const auto click = [header](int column) {
            // Clicks 5 pixels inside the column's title, at half the header's height.
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
        };
        click(4); // kitől
        QCOMPARE(m_window->listModel()->query().lines().at(8), QStringLiteral("ORDER BY kitol;"));
        QCOMPARE(status("sbSorrend"), QStringLiteral("Sorrend: kitől"));
        QCOMPARE(m_window->sortField(), QStringLiteral("kitol"));
        QCOMPARE(QApplication::focusWidget(), search());
        trigger("aKeres0");
        QTest::keyClicks(search(), "ko");
        QVERIFY(test::waitForList(m_window));
        QCOMPARE(m_window->currentRecord().value("kitol").toString(), QStringLiteral("Kovács Éva"));
        // Record 1 is sent by Kovács Éva (1 % 5 == 1), so the search on "ko" lands on it in sender
        // order.
        QCOMPARE(currentSequence(), 1);
        click(2);
        QCOMPARE(m_window->listModel()->query().lines().at(8), QStringLiteral("ORDER BY ravaru;"));
        QCOMPARE(status("sbSorrend"), QStringLiteral("Sorrend: iktatószám"));
        click(1);
        QCOMPARE(m_window->listModel()->query().lines().at(8), QStringLiteral("ORDER BY nyomtatni;"));
        click(0);
        // Clicking column 0 leaves the sort order set by column 1 unchanged.
        QCOMPARE(m_window->listModel()->query().lines().at(8), QStringLiteral("ORDER BY nyomtatni;"));
    }

    void repositionFindsTheRecordInAnyOrder() {
        trigger("aOsszes");
        m_window->refreshAndReposition({17, 2024});
        QCOMPARE(currentSequence(), 17);
        // Emits the header's signal directly to sort by sender without a mouse click.
        m_window->list()->horizontalHeader()->sectionClicked(4);
        m_window->refreshAndReposition({17, 2024});
        QCOMPARE(currentSequence(), 17);
        QCOMPARE(m_window->list()->currentIndex().row(), model()->rowOfKey({17, 2024}));
        m_window->refreshAndReposition({999, 2024});
        // A key that is not in the list puts the cursor on the first row.
        QCOMPARE(m_window->list()->currentIndex().row(), 0);
    }

    void yearCommand_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("rows");
        QTest::newRow("earlier year") << "2023" << 1;
        QTest::newRow("empty year") << "1999" << 0;
        // Zero and a five-digit year are accepted as typed; they simply list nothing.
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("far future") << "99999" << 0;
    }

    void yearCommand() {
        QFETCH(QString, typed);
        QFETCH(int, rows);
        answerNumberDialog(typed);
        trigger("aEvMegad");
        QCOMPARE(beall().ev, typed.toInt());
        QCOMPARE(m_window->findChild<QLabel*>("lblKeresEv")->text(), "Iktatás " + typed + " évre");
        QCOMPARE(model()->rowCount(), rows);
        m_window->close();
        // Closing the window writes the chosen year to the settings under Alapertek/Ev.
        QCOMPARE(m_fixture->environment().value("Alapertek", "Ev"), typed);
    }

    void fontCommands() {
        beall().betumeret = 9;
        trigger("aBetuNovel");
        QCOMPARE(beall().betumeret, 10);
        trigger("aBetuNovel");
        // A second increase leaves the size at 10, so 10 is the highest step reached from 9.
        QCOMPARE(beall().betumeret, 10);
        QCOMPARE(m_window->font().pointSize(), 10);
        // Decreasing goes 10 to 9 to 8 and then stays at 8.
        for (int expected : {9, 8, 8}) {
            trigger("aBetuCsokkent");
            QCOMPARE(beall().betumeret, expected);
        }
        QCOMPARE(search()->font().pointSize(), 11);
    }

    // The saved bounds come back as they were saved, at any font size; a position whose screen
    // is gone is moved onto the screen, and the settings then keep what was shown.
    void savedBoundsAreRestored_data() {
        QTest::addColumn<QPoint>("saved");
        QTest::addColumn<int>("fontSize");
        QTest::addColumn<bool>("moved");
        QTest::newRow("default bounds") << QPoint(5, 5) << 9 << false;
        QTest::newRow("font size 12") << QPoint(5, 5) << 12 << false;
        // This position lies on no screen, so the window must be moved.
        QTest::newRow("monitor gone") << QPoint(-5000, 99999) << 9 << true;
    }
    void savedBoundsAreRestored() {
        QFETCH(QPoint, saved);
        QFETCH(int, fontSize);
        QFETCH(bool, moved);
        // The window started by init is replaced by one started with the saved bounds of this row.
        m_fixture->stop();
        m_fixture->start(2024, {{"TeljesKep", "0"},
                                {"Bal", QString::number(saved.x())},
                                {"Felul", QString::number(saved.y())},
                                {"Szeles", "640"},
                                {"Magas", "400"},
                                {"Betumeret", QString::number(fontSize)}});
        m_window = m_fixture->window();
        // The bounds are captured before stopping, because the settings written on close are
        // compared with what was actually shown.
        const QRect shown = m_window->geometry();
        QCOMPARE(shown.size(), QSize(640, 400));
        if (moved)
            QVERIFY(
                QGuiApplication::primaryScreen()->availableGeometry().contains(m_window->frameGeometry()));
        else
            QCOMPARE(shown.topLeft(), saved);
        m_fixture->stop();
        m_window = nullptr;
        const test::ProgramFixture& settings = m_fixture->environment();
        const QStringList written{settings.value("Alapertek", "Bal"), settings.value("Alapertek", "Felul"),
                                  settings.value("Alapertek", "Szeles"),
                                  settings.value("Alapertek", "Magas")};
        // For the moved case the settings hold the corrected position, not the off-screen one that
        // was saved.
        QCOMPARE(written,
                 (QStringList{QString::number(shown.x()), QString::number(shown.y()), "640", "400"}));
    }

    // A list longer than its first page shows that page at once; the counter says "…" until the
    // rows, counted beside the window, arrive and the list grows to them.
    void longListIsCountedBesideTheWindow() {
        m_window->setYear(2025);
        QVERIFY(model()->isCounting());
        // Only the first page of 200 rows is loaded while the count of 450 is still running.
        QCOMPARE(model()->rowCount(), 200);
        QCOMPARE(status("sbRekord"), QStringLiteral("…: 1"));
        QVERIFY(test::waitForList(m_window));
        QCOMPARE(model()->rowCount(), kLongYearRecords);
        QCOMPARE(status("sbRekord"), QStringLiteral("450: 1"));
        // A record past the first page is reached while the rows are still being counted.
        m_window->refreshAndReposition({440, 2025});
        // The status now shows the full count of 450 and position 440.
        QCOMPARE(currentSequence(), 440);
        QCOMPARE(status("sbRekord"), QStringLiteral("450: 440"));
        // The last row is the last of the whole list.
        m_window->refresh();
        // Refreshing starts a new count, so Ctrl+End below is tested while counting is still in
        // progress.
        QVERIFY(model()->isCounting());
        m_window->list()->setFocus();
        QTest::keyClick(m_window->list(), Qt::Key_End, Qt::ControlModifier);
        // Ctrl+End must reach record 450 even though only the first page was loaded when counting
        // began.
        QCOMPARE(currentSequence(), kLongYearRecords);
    }

    // Keystrokes that arrive before the window could handle the first are applied once, with the
    // text typed last: no statement runs for a text already typed over.
    void keystrokesTypedOverAreNeverRun() {
        m_window->setYear(2025);
        QVERIFY(test::waitForList(m_window));
        // Each model reset is one reopening of the list, so the spy counts how many statements
        // actually produced a list.
        QSignalSpy reopened(model(), &QAbstractItemModel::modelReset);
        search()->insert(QStringLiteral("H"));
        // The five letters arrive before the first search finished, yet only one reset follows,
        // with the text typed last.
        QTest::keyClicks(search(), "atar");
        QVERIFY(m_window->listBusy());
        QVERIFY(test::waitForList(m_window));
        QCOMPARE(reopened.size(), 1);
        QCOMPARE(model()->query().quickSearch, QStringLiteral("Hatar"));
        QCOMPARE(model()->rowCount(), 0); // "Határozat" has an accent the typed text lacks

        search()->clear();
        search()->insert(QStringLiteral("Határ"));
        QVERIFY(test::waitForList(m_window));
        // Records whose number is divisible by 3 have the subject "Határozat": 150 of 450.
        QCOMPARE(model()->rowCount(), kLongYearRecords / 3);
        QCOMPARE(status("sbRekord"), QStringLiteral("150: 1"));
        // A count abandoned for a text that finds nothing leaves the last figure counted, not "…".
        search()->clear();
        // Clearing the search brings back all 450 records, and that count finishes here.
        QVERIFY(test::waitForList(m_window));
        m_window->refresh();
        // The refresh starts a fresh count, shown as "…" until it finishes.
        QCOMPARE(status("sbRekord"), QStringLiteral("…: 1"));
        search()->insert(QStringLiteral("x"));
        QVERIFY(test::waitForList(m_window));
        QCOMPARE(model()->rowCount(), 0);
        // Typing "x" abandons the running count; the status falls back to the last finished figure
        // of 450.
        QCOMPARE(status("sbRekord"), QStringLiteral("450: 1"));
    }

    void issuedAndOutgoingRowsAreColoured() {
        trigger("aOsszes");
        // Record 3 is the only issued record and record 2 is an even-numbered outgoing one.
        const int issued = model()->rowOfKey({3, 0});
        const int outgoing = model()->rowOfKey({2, 0});
        QVERIFY(model()->index(issued, 4).data(RegistryListModel::IssuedRole).toBool());
        QVERIFY(model()->index(outgoing, 4).data(RegistryListModel::OutgoingRole).toBool());
        // Being issued does not also mark the row for a reminder.
        QVERIFY(!model()->index(issued, 4).data(RegistryListModel::ReminderRole).toBool());
    }
};

// QTEST_MAIN creates the application object and runs every private slot as a test.
QTEST_MAIN(TestMainWindow)
#include "dbtest_main_window.moc"
