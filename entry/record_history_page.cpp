/*
 * Builds the record's history tab. The constructor sets up a read-only table with one row selected
 * at a time, and load() fills it. load() reads the history only on its first call, which the
 * m_loaded flag ensures. Each change of each history item becomes one row.
 */
#include "entry/record_history_page.h"

#include "data/history_read.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ravaru {

namespace {

const QStringList kColumns{QStringLiteral("Időpont"), QStringLiteral("Felhasználó"),
                           QStringLiteral("Művelet"), QStringLiteral("Mező"),
                           QStringLiteral("Régi érték → új érték")};

// An empty old value shows the new value alone, without an arrow.
QString transition(const history::Change& change) {
    if (change.before.isNull())
        return history::shownValue(change.after);
    return history::shownValue(change.before) + QStringLiteral(" → ") + history::shownValue(change.after);
}

} // namespace

RecordHistoryPage::RecordHistoryPage(const RecordKey& key, QString connection, QWidget* parent)
    : QWidget(parent), m_key(key), m_connection(std::move(connection)) {
    setObjectName(QStringLiteral("tabElozmenyek"));
    m_grid = new QTableWidget(0, static_cast<int>(kColumns.size()), this);
    m_grid->setObjectName(QStringLiteral("grdElozmenyek"));
    m_grid->setHorizontalHeaderLabels(kColumns);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
}

void RecordHistoryPage::load() {
    if (m_loaded)
        return;
    // The flag is set before the read, so a later call returns at once even if this read threw.
    m_loaded = true;
    const QList<history::Item> items = history::recordHistory(m_key, m_connection);
    int row = 0;
    // Rows follow the order of the items, and each item's changes sit on consecutive rows. An item
    // with no changes adds no row.
    for (const history::Item& item : items) {
        for (const history::Change& change : item.changes) {
            m_grid->insertRow(row);
            const QStringList cells{history::shownTime(item.time), item.user, item.kind,
                                    history::fieldCaption(QStringLiteral("ravaru"), change.field),
                                    transition(change)};
            for (int column = 0; column < cells.size(); ++column)
                m_grid->setItem(row, column, new QTableWidgetItem(cells.at(column)));
            ++row;
        }
    }
    // Column widths are sized only after all rows exist, so they fit the longest cell.
    m_grid->resizeColumnsToContents();
}

} // namespace ravaru
