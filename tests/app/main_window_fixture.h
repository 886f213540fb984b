#pragma once

// A running main window on a store of the backend under test, for the window tests: the store is
// made and filled once, start() runs the program on it in a fresh program folder (see
// ProgramFixture), stop() closes it and resets what the run left behind.
#include "app/main_window.h"
#include "app/registry_list_model.h"
#include "common/clock.h"
#include "common/connection.h"
#include "common/ini_file.h"
#include "common/sql.h"
#include "common/user_interaction.h"
#include "data/store.h"
#include "tests/fixtures/modal_dialogs.h"
#include "tests/fixtures/program_fixture.h"
#include "tests/fixtures/query_text.h"
#include "tests/fixtures/test_store.h"

#include <QAction>
#include <QEventLoop>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace ravaru::test {

// Handles events until the window has applied the text typed into the quick-search field and the
// list has its count (the window's listIdle()). The time limit only ends a test that would hang.
inline bool waitForList(Tfrm_Main* window) {
    if (!window->listBusy())
        return true;
    QEventLoop loop;
    QObject::connect(window, &Tfrm_Main::listIdle, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    return !window->listBusy();
}

class MainWindowFixture {
public:
    // Creates the store and runs `fill` on it (connection "Ravaru" open) before any window.
    template <typename Fill> explicit MainWindowFixture(Fill fill) : m_store(std::make_unique<TestStore>()) {
        openStore(kRavaruConnection, m_store->location());
        fill();
        Connection::close(kRavaruConnection);
    }

    // Starts the program on the store with the year shown and further `settings` of section
    // Alapertek (key and value).
    void start(int year, const QList<std::pair<QString, QString>>& settings = {}) {
        m_env.reset();
        m_env = std::make_unique<ProgramFixture>();
        m_env->setValue("Adatbazis", "ConStr1", "Teszt;" + m_store->locationText() + ";");
        m_env->setValue("Alapertek", "Ev", QString::number(year));
        // Archived today: closing the window asks nothing.
        IniFile(m_env->settingsFile()).writeDate("Archiv", "MentesDatum", Clock::today());
        for (const auto& [key, value] : settings)
            m_env->setValue("Alapertek", key, value);
        m_window = std::make_unique<Tfrm_Main>();
        QVERIFY(!m_window->startAbandoned());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QVERIFY(waitForList(m_window.get()));
    }

    // Closes the window and the store; the program folder stays for checks until the next start()
    // or the fixture's end.
    void stop() {
        if (m_window)
            m_window->close();
        m_window.reset();
        Connection::close(kRavaruConnection);
    }

    Tfrm_Main* window() const { return m_window.get(); }
    RegistryListModel* model() const { return m_window->listModel(); }
    ProgramFixture& environment() const { return *m_env; }
    // Where the store is, for a second connection that plays another workstation.
    DbLocation storeLocation() const { return m_store->location(); }
    void trigger(const char* name) const { m_window->action(QString::fromLatin1(name))->trigger(); }
    int currentSequence() const { return m_window->currentRecord().value("ravaru").toInt(); }
    // Moves the list to the record of that sequence number.
    void select(int ravaru) const { m_window->refreshAndReposition({ravaru, 0}); }

private:
    std::unique_ptr<TestStore> m_store;
    std::unique_ptr<ProgramFixture> m_env;
    std::unique_ptr<Tfrm_Main> m_window;
};

} // namespace ravaru::test
