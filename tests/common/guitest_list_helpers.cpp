// The sort-column colour and the record counter of the list windows.
#include "common/sort_column.h"
#include "common/statements.h"

#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QtTest>

using namespace ravaru;

namespace {

// A delegate of a list window's own that draws nothing special.
class OwnDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
};

// The colour in the middle of a cell as the view paints it.
QColor cellColor(QTableView& view, int row, int column) {
    // Grabs the viewport as it is painted and reads the pixel at the centre of the cell's visual
    // rectangle; both are in viewport coordinates.
    const QImage image = view.viewport()->grab().toImage();
    return image.pixelColor(view.visualRect(view.model()->index(row, column)).center());
}

} // namespace

// Checks highlightSortColumn on a table view over a 3×3 model and the text that recordCounter
// builds.
class TestListHelpers : public QObject {
    Q_OBJECT

    QStandardItemModel m_model{3, 3};
    // init assigns a new view before each test, destroying the previous one together with the
    // delegates parented to it.
    std::unique_ptr<QTableView> m_view;

private Q_SLOTS:
    void init() {
        m_view = std::make_unique<QTableView>();
        m_view->setModel(&m_model);
        // No current or selected cell, whose own painting would cover the background.
        m_view->setFocusPolicy(Qt::NoFocus);
        m_view->setSelectionMode(QAbstractItemView::NoSelection);
        m_view->resize(400, 200);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        // Clears the current index so that no cell is painted as current over its background.
        m_view->setCurrentIndex(QModelIndex());
    }

    void sortColumnCarriesTheColour() {
        const QColor normal = cellColor(*m_view, 1, 0);
        // The default background must differ from the sort colour, otherwise the comparisons below
        // would prove nothing.
        QVERIFY(normal != kSortColumnColor);

        highlightSortColumn(m_view.get(), 1);
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(cellColor(*m_view, row, 0), normal);
            // The literal fixes the exact colour value, while the later checks compare against the
            // constant.
            QCOMPARE(cellColor(*m_view, row, 1), QColor(255, 255, 185));
            QCOMPARE(cellColor(*m_view, row, 2), normal);
        }

        // Moving the highlight restores the previously highlighted column.
        highlightSortColumn(m_view.get(), 2);
        QCOMPARE(cellColor(*m_view, 1, 1), normal);
        QCOMPARE(cellColor(*m_view, 1, 2), kSortColumnColor);

        // A column of -1 removes the highlight.
        highlightSortColumn(m_view.get(), -1);
        QCOMPARE(cellColor(*m_view, 1, 2), normal);
    }

    // An installed SortColumnDelegate is reused: the view keeps the same delegate pointer and it
    // paints the sort column.
    void derivedDelegateIsKept() {
        auto* own = new SortColumnDelegate(m_view.get());
        m_view->setItemDelegate(own);
        highlightSortColumn(m_view.get(), 0);
        QCOMPARE(m_view->itemDelegate(), own);
        QCOMPARE(cellColor(*m_view, 0, 0), kSortColumnColor);
    }

    void foreignDelegateIsLeftAlone() {
        auto* own = new OwnDelegate(m_view.get());
        m_view->setItemDelegate(own);
        // Must be set before the call; QTest fails the test if no warning matching "own delegate"
        // is emitted.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("own delegate")));
        // A delegate of another class is kept, and the column is not painted in the sort colour.
        highlightSortColumn(m_view.get(), 0);
        QCOMPARE(m_view->itemDelegate(), own);
        QVERIFY(cellColor(*m_view, 0, 0) != kSortColumnColor);
    }

    void recordCounterText() {
        // The second number is shown one higher: 4 gives 5 and 0 gives 1.
        QCOMPARE(recordCounter(120, 4), QStringLiteral("120: 5"));
        QCOMPARE(recordCounter(1, 0), QStringLiteral("1: 1"));
    }
};

QTEST_MAIN(TestListHelpers)
#include "guitest_list_helpers.moc"
