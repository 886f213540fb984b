// The change history through the real windows: every command that changes a record leaves
// exactly its line, the edit form shows a record's history, the administrator's "Napló" filters
// and exports it.
#include "common/beall.h"
#include "data/history.h"
#include "data/history_chain.h"
#include "data/history_read.h"
#include "tests/app/main_window_fixture.h"
#include "tests/fixtures/modal_dialogs.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace ravaru;
using test::click;
using test::onModalDialog;
using test::queryText;
using test::typeInto;

namespace {

// Six records of 2024, numbered 1 to 6, all sharing one arrival date and the store 'Polc'. The
// fixture fills the database with them.
void fill() {
    const Sql sql;
    for (const char* values :
         {"(1,2024,'Első','N','N')", "(2,2024,'Második','N','N')", "(3,2024,'Harmadik','N','N')",
          "(4,2024,'Negyedik','N','N')", "(5,2024,'Ötödik','N','N')", "(6,2024,'Hatodik','N','N')"})
        sql.execute(QStringLiteral("INSERT INTO ravaru (ravaru,ev,targy,kiadva,torolve) VALUES ") +
                    QString::fromUtf8(values) + QLatin1Char(';'));
    sql.execute("UPDATE ravaru SET dat_erk='03/01/2024',tarolo='Polc';");
}

// The newest history line.
history::Item newestLine() {
    // The journal without a filter lists the newest line first, so the first item is the newest
    // one.
    const QList<history::Item> items = history::journal({});
    // An empty journal gives a default item.
    return items.isEmpty() ? history::Item() : items.first();
}

QStringList fieldsOf(const history::Item& item) {
    QStringList fields;
    for (const history::Change& change : item.changes)
        fields.append(change.field);
    return fields;
}

int lineCount() {
    // Counts the rows of the history table directly, independently of the journal reader.
    return queryText("SELECT COUNT(*) FROM naplo;").toInt();
}

} // namespace

class TestChangeHistory : public QObject {
    Q_OBJECT

    std::unique_ptr<test::MainWindowFixture> m;

    // Runs `command` and checks that it left exactly one line, of `kind` on `key`, changing
    // `fields` (in order).
    template <typename Command>
    void expectLine(Command command, const QString& kind, const QString& key, const QStringList& fields) {
        const int before = lineCount();
        command();
        // Exactly one new line, no more and no fewer.
        QCOMPARE(lineCount(), before + 1);
        const history::Item line = newestLine();
        QCOMPARE(line.kind, kind);
        QCOMPARE(line.key, key);
        // The fixture's user is the administrator.
        QCOMPARE(line.user, QStringLiteral("rendszergazda"));
        QCOMPARE(fieldsOf(line).join(QLatin1Char(',')), fields.join(QLatin1Char(',')));
    }

private Q_SLOTS:
    void init() {
        Connection::close(kRavaruConnection);
        // Every test starts from a new fixture holding the six records, on a closed connection.
        m = std::make_unique<test::MainWindowFixture>(fill);
        m->start(2024);
        m->trigger("aOsszes");
    }

    void cleanup() {
        m->stop();
        // Every queued dialog handler must have been used by the test.
        QVERIFY(test::allDialogsAnswered());
        m.reset();
    }

    void everyCommandLeavesItsLine() {
        expectLine(
            [this] {
                // Handlers are queued before the command runs. The first fills in the edit form;
                // the second answers the following dialog with Mégsem.
                onModalDialog([](QWidget* d) {
                    d->findChild<QComboBox*>("targy")->lineEdit()->setText(QStringLiteral("Új levél"));
                    click(d, "btnOK");
                });
                onModalDialog([](QWidget* d) { click(d, "btnMegsem"); });
                m->trigger("aUj");
            },
            "Új", "7/2024",
            {"ravaru", "ev", "targy", "gyujtos", "dat_erk", "dat_hatid", "dat_megorzes", "torolve",
             "nyomtatni", "irany", "kiadva", "felhasznalo", "statusz"});

        m->select(2);
        expectLine(
            [this] {
                onModalDialog([](QWidget* d) {
                    d->findChild<QComboBox*>("targy")->lineEdit()->setText(QStringLiteral("Átírt második"));
                    typeInto(d, "tetelszam", QStringLiteral("T-1"));
                    click(d, "btnOK");
                });
                m->trigger("aSzerkeszt");
            },
            "Módosítás", "2/2024", {"targy", "tetelszam"});
        const history::Item edit = newestLine();
        QCOMPARE(edit.changes.at(0).before.toString(), QStringLiteral("Második"));
        QCOMPARE(edit.changes.at(0).after.toString(), QStringLiteral("Átírt második"));

        m->select(5);
        expectLine(
            [this] {
                onModalDialog([](QWidget* d) {
                    d->findChild<QDateEdit*>("dtpDatum")->setDate(QDate(2024, 3, 15));
                    d->findChild<QComboBox*>("cbKinek")->setCurrentText(QStringLiteral("Nagy Ödön"));
                    click(d, "btnOK");
                });
                m->trigger("aKiad");
            },
            "Kiadás", "5/2024", {"kiadva", "dat_kiadva", "kiadva_kinek"});
        // Taking back clears the same three fields that issuing set; the queued yes confirms it.
        expectLine(
            [this] {
                ui().pushAnswer(true);
                m->trigger("aVissza");
            },
            "Visszavétel", "5/2024", {"kiadva", "dat_kiadva", "kiadva_kinek"});
        expectLine(
            [this] {
                onModalDialog([](QWidget* d) {
                    auto* grid = d->findChild<QTableView*>("grdLista");
                    // Selects the row whose second column reads "Kész".
                    for (int r = 0; r < grid->model()->rowCount(); ++r)
                        if (grid->model()->index(r, 1).data().toString() == QStringLiteral("Kész"))
                            grid->setCurrentIndex(grid->model()->index(r, 1));
                    d->findChild<QAction*>("aElfogad")->trigger();
                });
                m->trigger("aStatusz");
            },
            "Státusz", "5/2024", {"statusz"});
        expectLine(
            [this] {
                // The first dialog is accepted as it stands; the second gets the warning text.
                onModalDialog([](QWidget* d) { click(d, "btnOK"); });
                onModalDialog([](QWidget* d) {
                    typeInto(d, "edtSzoveg", QStringLiteral("Holnapig"));
                    click(d, "btnOK");
                });
                m->trigger("aFigyelmeztet");
            },
            "Figyelmeztetés", "5/2024", {"dat_figy", "figy_szoveg"});
        expectLine(
            [this] {
                // Typing 2 and then 4 marks records 2 to 4. The line has no record key and logs
                // the SQL and a row count of 3.
                for (const char* typed : {"2", "4"})
                    onModalDialog([typed](QWidget* d) {
                        typeInto(d, "edtSzam", QString::fromLatin1(typed));
                        click(d, "btnOK");
                    });
                m->trigger("aSzurSorszam");
            },
            "Jelölés", "", {"SQL", "sorok"});
        QCOMPARE(newestLine().changes.at(0).after.toString(),
                 QStringLiteral("UPDATE ravaru SET nyomtatni='I' WHERE ravaru BETWEEN 2 AND 4;"));
        QCOMPARE(newestLine().changes.at(1).after.toInt(), 3);

        m->select(3);
        expectLine(
            [this] {
                ui().pushAnswer(true);
                m->trigger("aTorol");
            },
            "Törlés", "3/2024",
            {"ravaru", "ev", "targy", "tarolo", "dat_erk", "torolve", "nyomtatni", "kiadva"});
        // The deleted record is kept in full. nyomtatni is 'I' because record 3 lay within the
        // marking of 2 to 4.
        const std::optional<QVariantMap> deleted = history::deletedRecord({3, 2024});
        QVERIFY(deleted);
        QCOMPARE(deleted->value("targy").toString(), QStringLiteral("Harmadik"));
        QCOMPARE(deleted->value("tarolo").toString(), QStringLiteral("Polc"));
        QCOMPARE(deleted->value("nyomtatni").toString(), QStringLiteral("I"));

        // The log is cleared first, so the chain check is not mixed with earlier messages.
        ui().takeLog();
        QVERIFY(history::verifyChain(kRavaruConnection).intact());
    }

    void editFormShowsTheHistoryNewestFirst() {
        for (const char* subject : {"Első változat", "Második változat"}) {
            // The same record is edited twice, so the history shows two changes of its subject.
            m->select(1);
            onModalDialog([subject](QWidget* d) {
                d->findChild<QComboBox*>("targy")->lineEdit()->setText(QString::fromUtf8(subject));
                click(d, "btnOK");
            });
            m->trigger("aSzerkeszt");
        }
        QStringList shown;
        onModalDialog([&shown](QWidget* d) {
            auto* pages = d->findChild<QTabWidget*>("pcAdatok");
            QCOMPARE(pages->tabText(1), QStringLiteral("Előzmények"));
            pages->setCurrentIndex(1);
            auto* grid = d->findChild<QTableWidget*>("grdElozmenyek");
            for (int r = 0; r < grid->rowCount(); ++r)
                shown.append(QStringList{grid->item(r, 1)->text(), grid->item(r, 2)->text(),
                                         grid->item(r, 3)->text(), grid->item(r, 4)->text()}
                                 .join('|'));
            click(d, "btnMegsem");
        });
        m->trigger("aSzerkeszt");
        // Newest first: the second edit's before value is the first edit's after value.
        QCOMPARE(shown, (QStringList{"rendszergazda|Módosítás|tárgy|Első változat → Második változat",
                                     "rendszergazda|Módosítás|tárgy|Első → Első változat"}));
    }

    void journalFiltersAndExports() {
        m->select(4);
        ui().pushAnswer(true);
        m->trigger("aTorol");
        // Alongside the deletion, this leaves a Jelölés line, so the journal holds two lines.
        m->trigger("aNyomniMegszuntet");
        ui().takeLog();

        QTemporaryDir folder;
        const QString file = folder.filePath("naplo.csv");
        QStringList shown;
        onModalDialog([&](QWidget* d) {
            QCOMPARE(d->objectName(), QStringLiteral("frm_Naplo"));
            QCOMPARE(d->windowTitle(), QStringLiteral("Napló"));
            const auto* lines = d->findChild<QTableView*>("grdNaplo")->model();
            QCOMPARE(lines->rowCount(), 2);
            // Column 4 holds the kind of the line.
            QCOMPARE(lines->index(0, 4).data().toString(), QStringLiteral("Jelölés")); // newest first
            d->findChild<QComboBox*>("cbFajta")->setCurrentText(QStringLiteral("Törlés"));
            click(d, "btnSzur");
            QCOMPARE(lines->rowCount(), 1);
            QCOMPARE(lines->index(0, 6).data().toString(), QStringLiteral("4/2024"));
            QVERIFY(lines->index(0, 7).data().toString().contains(QStringLiteral("tárgy: Negyedik")));
            // A period before the changes shows none.
            d->findChild<QDateEdit*>("dtIg")->setDate(Clock::today().addDays(-1));
            click(d, "btnSzur");
            QCOMPARE(lines->rowCount(), 0);
            d->findChild<QDateEdit*>("dtIg")->setDate(Clock::today());
            click(d, "btnSzur");
            // The export dialog's handler is queued inside the journal's handler, before the
            // export button opens it.
            onModalDialog([&](QWidget* e) {
                QCOMPARE(e->objectName(), QStringLiteral("frm_Hatarolt"));
                typeInto(e, "edFilenev", file);
                click(e, "btnExport");
                click(e, "btnBezar");
            });
            click(d, "btnExport");
            click(d, "btnBezar");
        });
        m->trigger("aNaplo");
        QFile exported(file);
        QVERIFY(exported.open(QIODevice::ReadOnly));
        const QByteArray text = exported.readAll();
        QVERIFY2(text.contains("4/2024"), text.constData());
        // Only the filtered deletion line is exported, so the Jelölés line's "sorok" field does
        // not appear.
        QVERIFY(!text.contains("sorok"));
    }

    void journalIsForAdministrators() {
        // With administrator rights removed, the command refuses with an error and opens no
        // window.
        beall().rendszergazda = false;
        m->trigger("aNaplo");
        QCOMPARE(ui().takeLog(), QStringList{"error: Nincs jogosultság a művelethez."});
    }
};

QTEST_MAIN(TestChangeHistory)
#include "dbtest_change_history.moc"
