#include "entry/detailed_search_results.h"

#include "common/beall.h"
#include "common/nullable.h"
#include "common/sql.h"
#include "common/sql_text.h"
#include "data/record_rules.h"

#include <QSqlRecord>

namespace ravaru {

namespace {

constexpr int kPage = 256;

} // namespace

QStringList detailedSearchSql(const QString& text) {
    const QStringList fields{
        QStringLiteral("targy"),         QStringLiteral("kitol"),       QStringLiteral("hova"),
        QStringLiteral("tarolo"),        QStringLiteral("hivszam"),     QStringLiteral("projekt_nev"),
        QStringLiteral("munkaszam_nev"), QStringLiteral("csoport_nev"), QStringLiteral("intezkedesre")};
    return {QStringLiteral("SELECT * FROM ravaru"),
            QStringLiteral("WHERE ") + containsCondition(fields, text), QStringLiteral("ORDER BY ravaru;")};
}

DetailedSearchResults::DetailedSearchResults(QObject* parent) : QAbstractTableModel(parent) {}

void DetailedSearchResults::clear() {
    beginResetModel();
    m_query = QSqlQuery();
    m_more = false;
    m_hits.clear();
    endResetModel();
}

void DetailedSearchResults::search(const QString& text, const QString& connection) {
    clear();
    QSqlQuery query = Sql(connection).query(detailedSearchSql(text).join(QLatin1Char('\n')));
    beginResetModel();
    m_query = std::move(query);
    m_more = true;
    endResetModel();
    fetchMore({});
}

int DetailedSearchResults::sequenceNumber(int row) const {
    return row >= 0 && row < m_hits.size() ? m_hits.at(row).ravaru : 0;
}

int DetailedSearchResults::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_hits.size());
}

int DetailedSearchResults::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 3;
}

QVariant DetailedSearchResults::data(const QModelIndex& index, int role) const {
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
    QVector<Hit> page;
    while (page.size() < kPage && m_query.next()) {
        const QSqlRecord row = m_query.record();
        Hit hit;
        hit.ravaru = row.value(QStringLiteral("ravaru")).toInt();
        hit.identifier =
            displayIdentifier(row.value(QStringLiteral("ravaru")), row.value(QStringLiteral("az1")),
                              row.value(QStringLiteral("az2")), row.value(QStringLiteral("ev")),
                              kDetailIdentifierWidth, beall().elvalaszto);
        hit.subject = shortSubject(row.value(QStringLiteral("targy")).toString());
        hit.sender = row.value(QStringLiteral("kitol")).toString();
        page.append(hit);
    }
    if (page.size() < kPage) {
        m_more = false;
        m_query.finish();
    }
    if (page.isEmpty())
        return;
    beginInsertRows({}, int(m_hits.size()), int(m_hits.size() + page.size() - 1));
    m_hits += page;
    endInsertRows();
}

} // namespace ravaru
