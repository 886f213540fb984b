/*
 * With WheelAsArrows installed as an application-wide event filter, each wheel notch moves a
 * list's current row by one: a negative vertical angle moves down, a positive one up, and zero
 * leaves it.
 */
#include "app/wheel_as_arrows.h"

#include <QApplication>
#include <QListWidget>
#include <QWheelEvent>
#include <QtTest>

using namespace ravaru;

class TestWheelAsArrows : public QObject {
    Q_OBJECT

    static void turn(QWidget* target, int delta) {
        const QPointF pos(5, 5);
        QWheelEvent wheel(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // The event goes to the top-level window; the filter on qApp still sees it. In Qt, 120 is
        // one notch.
        QApplication::sendEvent(target->window(), &wheel);
    }

private Q_SLOTS:
    void wheelMovesTheCurrentRowByOne() {
        WheelAsArrows filter;
        qApp->installEventFilter(&filter);
        QListWidget list;
        for (int i = 0; i < 50; ++i)
            list.addItem(QString::number(i));
        list.setCurrentRow(10);
        list.show();
        list.activateWindow();
        list.setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&list));
        turn(&list, -120); // towards the user
        QCOMPARE(list.currentRow(), 11);
        turn(&list, 120);
        turn(&list, 120);
        QCOMPARE(list.currentRow(), 9);
        turn(&list, 0);
        QCOMPARE(list.currentRow(), 9);
        qApp->removeEventFilter(&filter);
    }
};

QTEST_MAIN(TestWheelAsArrows)
#include "guitest_wheel_as_arrows.moc"
