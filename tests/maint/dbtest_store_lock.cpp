// The store lock: registry programs share a store, the maintenance tool needs it to itself.
#include "common/connection.h"
#include "data/schema.h"
#include "data/store.h"
#include "tests/fixtures/test_store.h"

#include <QtTest>

using namespace ravaru;

namespace {

const QString kOther = QStringLiteral("Masik");

// Gives true when the open succeeds and false only when it throws StoreInUseError. Any other
// exception leaves the helper and fails the test. The schema's date columns are always passed
// along with the given mode.
bool opens(const QString& name, const DbLocation& location, StoreLockMode mode) {
    try {
        Connection::open(name, location, schema::dateColumns(), mode);
        return true;
    } catch (const StoreInUseError&) {
        return false;
    }
}

} // namespace

class TestStoreLock : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after every data row as well as every test, so a connection left open by a failed check
    // cannot hold the store for the next row.
    void cleanup() {
        Connection::close(kRavaruConnection);
        Connection::close(kOther);
    }

    // Each pairing of the two modes gets one row, and a second open is granted only when both are
    // Shared.
    void modes_data() {
        QTest::addColumn<StoreLockMode>("first");
        QTest::addColumn<StoreLockMode>("second");
        QTest::addColumn<bool>("secondOpens");
        QTest::newRow("two registry programs") << StoreLockMode::Shared << StoreLockMode::Shared << true;
        QTest::newRow("tool while a registry program works")
            << StoreLockMode::Shared << StoreLockMode::Exclusive << false;
        QTest::newRow("registry program while the tool works")
            << StoreLockMode::Exclusive << StoreLockMode::Shared << false;
        QTest::newRow("two tools") << StoreLockMode::Exclusive << StoreLockMode::Exclusive << false;
    }
    void modes() {
        QFETCH(StoreLockMode, first);
        QFETCH(StoreLockMode, second);
        QFETCH(bool, secondOpens);
        test::TestStore store;
        ensureStore(store.location());
        // The first open is on a freshly ensured store and must always succeed.
        QVERIFY(opens(kRavaruConnection, store.location(), first));
        QCOMPARE(opens(kOther, store.location(), second), secondOpens);
        // A refused open leaves nothing under kOther, while a granted one registers it.
        QCOMPARE(Connection::isOpen(kOther), secondOpens);

        // Closing the first connection lets the store go at once.
        Connection::close(kRavaruConnection);
        // After the first connection is closed, the second mode is granted in every row.
        QVERIFY(opens(kOther, store.location(), second));
    }

    // The store is held Exclusive, then a second open is made without a mode argument. The refusal
    // message must begin with the fixed text followed by the store's display name, and the whole
    // message is printed if the check fails.
    void refusalSaysWhoHoldsTheStore() {
        test::TestStore store;
        ensureStore(store.location());
        Connection::open(kRavaruConnection, store.location(), schema::dateColumns(),
                         StoreLockMode::Exclusive);
        try {
            Connection::open(kOther, store.location(), schema::dateColumns());
            // Reached only if the open did not throw.
            QFAIL("opened");
        } catch (const StoreInUseError& e) {
            QVERIFY2(e.message().startsWith(
                         QStringLiteral("Az adatbázist most a karbantartó program használja: ") +
                         store.location().displayName()),
                     qPrintable(e.message()));
        }
    }
};

QTEST_MAIN(TestStoreLock)
#include "dbtest_store_lock.moc"
