/*
 * Builds the SQL condition of the detailed search and serves its hits as a three-column table
 * model read in keyset pages. search stores the connection and condition, then reads the first
 * page. The view's canFetchMore and fetchMore read later pages, each continuing after the sequence
 * number and year held in m_last. clear resets all of this, so a new search starts from the first
 * page.
 */
#include "entry/detailed_search_results.h"

#include "common/app_error.h"
#include "common/beall.h"
#include "common/nullable.h"
#include "common/sql.h"
#include "common/sql_text.h"
#include "common/user_interaction.h"
#include "data/record_rules.h"
#include "data/search_text.h"

#include <QSqlError>
#include <QSqlRecord>
#include <QTimer>

namespace ravaru {

namespace {

// Rows asked for per query; a page shorter than this marks the end of the result.
constexpr int kPage = 256;

} // namespace

const QStringList& detailedSearchFields() {
    static const QStringList fields{
        QStringLiteral("targy"),         QStringLiteral("kitol"),       QStringLiteral("hova"),
        QStringLiteral("tarolo"),        QStringLiteral("hivszam"),     QStringLiteral("projekt_nev"),
        QStringLiteral("munkaszam_nev"), QStringLiteral("csoport_nev"), QStringLiteral("intezkedesre")};
    return fields;
}

// Always uses the nine-field condition, whatever the store keeps, unlike detailedSearchCondition.
QStringList detailedSearchSql(const QString& text) {
    return {QStringLiteral("SELECT * FROM ravaru"),
            QStringLiteral("WHERE ") + containsCondition(detailedSearchFields(), text),
            QStringLiteral("ORDER BY ravaru;")};
}

QString detailedSearchCondition(const QString& text, bool searchColumn) {
    // The search column holds eight of the nine fields; the group name is looked at apart.
    if (searchColumn)
        if (const std::optional<QString> folded = searchColumnCondition(text))
            return *folded + QStringLiteral(" OR ") +
                   containsCondition({QStringLiteral("csoport_nev")}, text);
    return containsCondition(detailedSearchFields(), text);
}

DetailedSearchResults::DetailedSearchResults(QObject* parent) : QAbstractTableModel(parent) {}

// The reset tells the view to drop every row. Clearing m_more and m_last keeps the view from
// fetching, and keeps a new search from continuing after an old key.
void DetailedSearchResults::clear() {
    beginResetModel();
    m_more = false;
    m_last.reset();
    m_hits.clear();
    endResetModel();
}

void DetailedSearchResults::search(const QString& text, const QString& connection) {
    clear();
    m_connection = connection;
    // The condition is fixed for the whole search; every later page reuses it on the same
    // connection.
    m_condition = detailedSearchCondition(text, storeHasSearchText(connection));
    // Set before the first read so that a short first page can clear it again.
    m_more = true;
    readPage();
}

int DetailedSearchResults::sequenceNumber(int row) const {
    // A row out of range gives 0.
    return row >= 0 && row < m_hits.size() ? m_hits.at(row).ravaru : 0;
}

int DetailedSearchResults::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_hits.size());
}

int DetailedSearchResults::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 3;
}

QVariant DetailedSearchResults::data(const QModelIndex& index, int role) const {
    // Only the display role carries data; any column past 1 shows the sender.
    if (!index.isValid() || role != Qt::DisplayRole || index.row() >= m_hits.size())
        return {};
    const Hit& hit = m_hits.at(index.row());
    switch (index.column()) {
    case 0:
        return hit.identifier;
    case 1:
        return hit.subject;
    default:
        return hit.sender;
    }
}

QVariant DetailedSearchResults::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case 0:
        return QStringLiteral("azonosító");
    case 1:
        return QStringLiteral("tárgy");
    default:
        return QStringLiteral("kitől");
    }
}

bool DetailedSearchResults::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && m_more;
}

void DetailedSearchResults::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent))
        return;
    try {
        readPage();
    } catch (const AppError& e) {
        // Called by the grid while it lays out: the message shows once that has returned.
        m_more = false;
        QTimer::singleShot(0, this, [message = e.message()] { ui().showError(message); });
    }
}

void DetailedSearchResults::readPage() {
    // Ordered as the search's text says, by sequence number; equal numbers of several years by
    // year, so that each page starts after the last hit of the one before.
    QString statement = QStringLiteral("SELECT ravaru,az1,az2,ev,targy,kitol FROM ravaru\nWHERE (") +
                        m_condition + QLatin1Char(')');
    QVariantList values;
    if (m_last) {
        // Keyset step: after a last hit (120, 2023), the next page takes ravaru > 120, or ravaru =
        // 120 with ev > 2023. The three values are bound in that order.
        statement += QStringLiteral(" AND (ravaru>? OR (ravaru=? AND ev>?))");
        values = {m_last->first, m_last->first, m_last->second};
    }
    // Sequence number and year are never empty; saying so keeps PostgreSQL on the key's order.
    const Sql sql(m_connection);
    statement += sql.backend() == Backend::Postgres
                     ? QStringLiteral("\nORDER BY ravaru NULLS LAST,ev NULLS LAST LIMIT %1;").arg(kPage)
                     : QStringLiteral("\nORDER BY ravaru,ev LIMIT %1;").arg(kPage);
    QSqlQuery q = sql.execute(statement, values);
    QVector<Hit> page;
    while (q.next()) {
        const QSqlRecord row = q.record();
        Hit hit;
        hit.ravaru = row.value(QStringLiteral("ravaru")).toInt();
        hit.identifier =
            displayIdentifier(row.value(QStringLiteral("ravaru")), row.value(QStringLiteral("az1")),
                              row.value(QStringLiteral("az2")), row.value(QStringLiteral("ev")),
                              kDetailIdentifierWidth, beall().elvalaszto);
        hit.subject = shortSubject(row.value(QStringLiteral("targy")).toString());
        hit.sender = row.value(QStringLiteral("kitol")).toString();
        // Overwritten on each row, so after the loop it holds this page's last hit, the key for
        // the next page.
        m_last = std::pair{hit.ravaru, row.value(QStringLiteral("ev")).toInt()};
        page.append(hit);
    }
    if (q.lastError().isValid())
        throw DbError(engineText(q.lastError()));
    // A page of 100 rows ends the reading. A full page of 256 lets one more fetch run, and if that
    // finds nothing it clears m_more.
    if (page.size() < kPage)
        m_more = false;
    if (page.isEmpty())
        return;
    // For example, with 256 hits held and a page of 100, rows 256 to 355 are announced.
    beginInsertRows({}, int(m_hits.size()), int(m_hits.size() + page.size() - 1));
    m_hits += page;
    endInsertRows();
}

} // namespace ravaru
