#include "app/registry_list_model.h"

#include "common/app_error.h"
#include "common/beall.h"
#include "common/connection.h"
#include "common/private_connection.h"
#include "common/sql.h"
#include "common/user_interaction.h"
#include "data/schema.h"
#include "data/search_text.h"
#include "data/text_collation.h"

#include <QDate>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>

namespace ravaru {

namespace {

schema::FieldType typeOfField(const QString& field) {
    const schema::Field* f = schema::table(QStringLiteral("ravaru"))->field(field);
    return f ? f->type : schema::FieldType::Char;
}

QDate parseUserDate(const QString& text) {
    const QLocale locale;
    for (const QString& format : {locale.dateFormat(QLocale::ShortFormat), QStringLiteral("yyyy.MM.dd."),
                                  QStringLiteral("yyyy.MM.dd"), QStringLiteral("yyyy-MM-dd")}) {
        const QDate d = locale.toDate(text.trimmed(), format);
        if (d.isValid())
            return d;
    }
    return {};
}

// The typed text in small letters, cut before the second letter of its first double letter (cs,
// dz, gy, ly, ny, sz, ty, zs): a text whose letters only upper-case to that pair, such as "ſz"
// to "SZ", is two letters in Hungarian order and comes before the double letter.
QString hungarianLowerBound(const QString& text) {
    static const QStringList pairs{"cs", "dz", "gy", "ly", "ny", "sz", "ty", "zs"};
    const QString lower = text.toLower();
    for (qsizetype i = 1; i < lower.size(); ++i)
        if (pairs.contains(lower.mid(i - 1, 2)))
            return lower.left(i);
    return lower;
}

// A value that every text of the field whose beginning matches the typed text in any letter
// case is at least, so that the search starts there on the field's index; empty for none.
// In Hungarian order lower case comes first among texts that differ in letter case only, and
// a text comes after its own beginning (a double letter such as "cs" after its first letter),
// so every match is at least the lower-cased text up to its first double letter. A store that
// compares texts by their code points (SQLite before its tables were declared in Hungarian
// order): a letter that upper-cases to an ASCII letter (a-z, and a few such as the dotless i)
// has a code point no lower than that capital, so every match is at least the upper-cased
// text. Both hold for ASCII texts only. PostgreSQL without the Hungarian collation orders texts
// by the database's locale, where no such bound holds.
QString lowerBoundOfPrefix(const QString& field, const QString& text) {
    if (typeOfField(field) != schema::FieldType::Char)
        return {};
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return {};
    const QString table = field == QLatin1String("tipus_nev")     ? QStringLiteral("tipus")
                          : field == QLatin1String("statusz_nev") ? QStringLiteral("statusz")
                                                                  : QStringLiteral("ravaru");
    if (columnSortsInHungarian(kRavaruConnection, table, field))
        return hungarianLowerBound(text);
    if (Sql().backend() != Backend::Sqlite)
        return {};
    return text.toUpper();
}

} // namespace

const QList<RegistryListModel::Column>& RegistryListModel::columns() {
    static const QList<Column> list = {
        {QString(), QStringLiteral("!")},
        {QStringLiteral("nyomtatni"), QStringLiteral("!")},
        {QStringLiteral("iktatoaz"), QStringLiteral("iktatószám")},
        {QStringLiteral("xtargy"), QStringLiteral("tárgy")},
        {QStringLiteral("kitol"), QStringLiteral("kitől")},
        {QStringLiteral("hova"), QStringLiteral("kinek")},
        {QStringLiteral("tarolo"), QStringLiteral("tároló")},
        {QStringLiteral("dat_erk"), QStringLiteral("beérkezett")},
        {QStringLiteral("dat_hatid"), QStringLiteral("határidő")},
        {QStringLiteral("statusz_nev"), QStringLiteral("státusz")},
    };
    return list;
}

RegistryListModel::RegistryListModel(QObject* parent)
    : QAbstractTableModel(parent), m_counter(new RecordCounter(this)) {
    connect(m_counter, &RecordCounter::counted, this, &RegistryListModel::applyCount);
    connect(m_counter, &RecordCounter::failed, this, [this](const QString& message) {
        emit countChanged(); // the rows read stay the list
        ui().showError(message);
    });
}

void RegistryListModel::open(const ListQuery& query) {
    m_counter->abandon();
    beginResetModel();
    m_open = false;
    m_rows = 0;
    m_readFailed = false;
    m_pages.clear();
    m_pageOrder.clear();
    try {
        m_query = query;
        m_query.searchColumn = storeKeepsSearchColumn();
        m_fieldIndex.clear();
        // The first page at once: when it is not full it is the whole list, otherwise the
        // rows are counted beside the window and the list grows when the count arrives.
        Page first = readPage(0);
        m_rows = int(first.rows.size());
        keepPage(0, std::move(first));
        m_open = true;
        if (m_rows == kPageSize) {
            const Sql sql;
            m_counter->start(openedLocation(kRavaruConnection), sql.translate(m_query.countStatement()));
        }
    } catch (...) {
        m_open = false;
        m_rows = 0;
        endResetModel();
        throw;
    }
    endResetModel();
}

bool RegistryListModel::storeKeepsSearchColumn() const {
    // Asked once per store: the column and its triggers come with the store's creation or its
    // upgrade by the maintenance tool, which runs alone on the store.
    const QSqlDatabase db = QSqlDatabase::database(kRavaruConnection, false);
    const QString store = QStringLiteral("%1|%2|%3|%4")
                              .arg(db.driverName(), db.hostName())
                              .arg(db.port())
                              .arg(db.databaseName());
    if (store != m_searchColumnStore) {
        m_searchColumn = storeHasSearchText(kRavaruConnection);
        m_searchColumnStore = store;
    }
    return m_searchColumn;
}

bool RegistryListModel::isCounting() const {
    return m_counter->isCounting();
}

void RegistryListModel::waitForCount() {
    m_counter->wait();
}

void RegistryListModel::applyCount(int rows) {
    // Another workstation may have added or deleted records between the first page and the count.
    if (rows > m_rows) {
        beginInsertRows({}, m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    } else if (rows < m_rows) {
        beginRemoveRows({}, rows, m_rows - 1);
        m_rows = rows;
        endRemoveRows();
    }
    emit countChanged();
}

void RegistryListModel::close() {
    m_counter->abandon();
    beginResetModel();
    m_open = false;
    m_rows = 0;
    m_readFailed = false;
    m_pages.clear();
    m_pageOrder.clear();
    endResetModel();
}

QString RegistryListModel::orderWithTiebreak() const {
    return m_query.orderWithTiebreak(Sql().backend());
}

RegistryListModel::Page RegistryListModel::readPage(int pageNumber) const {
    const Sql sql;
    QSqlQuery q = sql.query(m_query.pageStatement(sql.backend(), kPageSize, pageNumber * kPageSize));
    Page page;
    page.fields = q.record();
    if (m_fieldIndex.isEmpty())
        for (int i = 0; i < page.fields.count(); ++i)
            m_fieldIndex.insert(page.fields.fieldName(i).toLower(), i);
    page.rows.reserve(kPageSize);
    const QString separator = beall().elvalaszto;
    const int columns = page.fields.count();
    QSqlRecord record = page.fields;
    while (q.next()) {
        Row r;
        r.values.reserve(columns);
        for (int i = 0; i < columns; ++i) {
            r.values.append(q.value(i));
            record.setValue(i, r.values.last());
        }
        r.display = ravaru::displayFields(record, kMainListIdentifierWidth, separator);
        page.rows.append(std::move(r));
    }
    // A damaged page of the store, or a lock met half-way, ends the rows early with an error.
    if (q.lastError().isValid())
        throw DbError(engineText(q.lastError()));
    return page;
}

const RegistryListModel::Row* RegistryListModel::row(int index, const Page** pageOut) const {
    if (!m_open || index < 0 || index >= m_rows)
        return nullptr;
    const int pageNumber = index / kPageSize;
    auto it = m_pages.find(pageNumber);
    if (it == m_pages.end()) {
        if (m_readFailed)
            return nullptr; // the store refused a page: nothing more is read until the list reopens
        Page page;
        try {
            page = readPage(pageNumber);
        } catch (...) {
            m_readFailed = true;
            throw;
        }
        keepPage(pageNumber, std::move(page));
        it = m_pages.find(pageNumber);
    } else if (m_pageOrder.isEmpty() || m_pageOrder.last() != pageNumber) {
        m_pageOrder.removeOne(pageNumber);
        m_pageOrder.append(pageNumber);
    }
    if (pageOut)
        *pageOut = &*it;
    const int offset = index % kPageSize;
    return offset < it->rows.size() ? &it->rows.at(offset) : nullptr;
}

void RegistryListModel::keepPage(int pageNumber, Page page) const {
    if (m_pageOrder.size() >= kMaxPages)
        m_pages.remove(m_pageOrder.takeFirst());
    m_pages.insert(pageNumber, std::move(page));
    m_pageOrder.append(pageNumber);
}

const RegistryListModel::Row* RegistryListModel::rowForView(int index, const Page** page) const {
    try {
        return row(index, page);
    } catch (const AppError& e) {
        reportReadFailure(e.message());
    } catch (const std::exception& e) {
        reportReadFailure(QString::fromLocal8Bit(e.what()));
    }
    return nullptr;
}

void RegistryListModel::reportReadFailure(const QString& message) const {
    m_readFailed = true;
    // Shown once the view's paint or the slot that asked for the row has returned: a modal box
    // must not open in the middle of a paint event.
    QTimer::singleShot(0, this, [message] { ui().showError(message); });
}

QVariant RegistryListModel::value(const Row& row, const QString& field) const {
    const int i = m_fieldIndex.value(field, -1);
    return i >= 0 && i < row.values.size() ? row.values.at(i) : QVariant();
}

int RegistryListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int RegistryListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns().size());
}

QVariant RegistryListModel::data(const QModelIndex& index, int role) const {
    const Row* r = rowForView(index.row());
    if (!r)
        return {};
    switch (role) {
    case IssuedRole:
        return value(*r, QStringLiteral("kiadva")).toString() == QLatin1String("I");
    case OutgoingRole:
        return value(*r, QStringLiteral("irany")).toInt() == 1;
    case ReminderRole:
        return !value(*r, QStringLiteral("dat_figy")).isNull();
    case MarkRole:
        return value(*r, QStringLiteral("nyomtatni")).toString() != QLatin1String("N");
    case Qt::DisplayRole:
        break;
    default:
        return {};
    }
    const QString& field = columns().at(index.column()).field;
    if (field.isEmpty() || field == QLatin1String("nyomtatni"))
        return {};
    if (field == QLatin1String("iktatoaz"))
        return r->display.iktatoaz;
    if (field == QLatin1String("xtargy"))
        return r->display.xtargy;
    const QVariant v = value(*r, field);
    if (field.startsWith(QLatin1String("dat_")))
        return v.isNull() ? QString() : QLocale().toString(v.toDate(), QLocale::ShortFormat);
    return v.toString();
}

QVariant RegistryListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columns().size())
        return {};
    if (role == Qt::DisplayRole)
        return columns().at(section).title;
    if (role == Qt::TextAlignmentRole && section < 2)
        return int(Qt::AlignCenter);
    return {};
}

QSqlRecord RegistryListModel::record(int index) const {
    const Page* page = nullptr;
    const Row* r = rowForView(index, &page);
    if (!r)
        return {};
    QSqlRecord out = page->fields;
    for (int i = 0; i < r->values.size(); ++i)
        out.setValue(i, r->values.at(i));
    return out;
}

DisplayFields RegistryListModel::displayFields(int index) const {
    const Row* r = rowForView(index);
    return r ? r->display : DisplayFields();
}

int RegistryListModel::rowsBefore(const QVariant& sortValue, const QVariant& ev,
                                  const QVariant& ravaru) const {
    // The sort field first (empty values first), then year and sequence number.
    const QString keyBefore = QStringLiteral("(ravaru.ev<? OR (ravaru.ev=? AND ravaru.ravaru<?))");
    const QString field = m_query.sortField;
    QString before;
    QVariantList values;
    if (m_query.isKeyOrder()) {
        before = keyBefore;
        values = {ev, ev, ravaru};
    } else if (sortValue.isNull()) {
        before = QStringLiteral("(%1 IS NULL AND %2)").arg(field, keyBefore);
        values = {ev, ev, ravaru};
    } else {
        before = QStringLiteral("(%1 IS NULL OR %1<? OR (%1=? AND %2))").arg(field, keyBefore);
        values = {sortValue, sortValue, ev, ev, ravaru};
    }
    QSqlQuery q = Sql().execute(
        QStringLiteral("SELECT COUNT(*)\n") + m_query.fromWhere() + QStringLiteral(" AND ") + before, values);
    return q.next() ? q.value(0).toInt() : -1;
}

RegistryListModel::Hit RegistryListModel::hitOf(const QVariant& sortValue, const QVariant& ev,
                                                const QVariant& ravaru) const {
    const int row = rowsBefore(sortValue, ev, ravaru);
    // A row past the rows read so far is reached once the list has its count.
    if (row >= m_rows && m_counter->isCounting())
        m_counter->wait();
    return {row, RecordKey{ravaru.toInt(), ev.toInt()}};
}

bool RegistryListModel::rowShows(int index, const RecordKey& key) const {
    const Row* r = row(index);
    return r && value(*r, QStringLiteral("ravaru")).toInt() == key.ravaru &&
           value(*r, QStringLiteral("ev")).toInt() == key.ev;
}

RegistryListModel::Hit RegistryListModel::findKey(const RecordKey& key) const {
    if (!m_open || m_rows == 0)
        return {};
    // The first row of the record in list order, with what orders it.
    const QString sortColumn = m_query.isKeyOrder() ? QString() : m_query.sortField + QLatin1Char(',');
    QString match = QStringLiteral(" AND (ravaru.ravaru=?)");
    QVariantList values{key.ravaru};
    if (key.ev > 0) {
        match += QStringLiteral(" AND (ravaru.ev=?)");
        values.append(key.ev);
    }
    QSqlQuery q =
        Sql().execute(QStringLiteral("SELECT %1ravaru.ev\n").arg(sortColumn) + m_query.fromWhere() + match +
                          QStringLiteral("\nORDER BY ") + orderWithTiebreak() + QStringLiteral(" LIMIT 1"),
                      values);
    if (!q.next())
        return {};
    if (m_query.isKeyOrder())
        return hitOf({}, q.value(0), key.ravaru);
    return hitOf(q.value(0), q.value(1), key.ravaru);
}

RegistryListModel::Hit RegistryListModel::locate(const QString& field, const QString& text) const {
    if (!m_open || m_rows == 0 || text.isEmpty())
        return {};
    QString match;
    QVariant value;
    switch (typeOfField(field)) {
    case schema::FieldType::Int:
    case schema::FieldType::AutoInc: {
        bool ok = false;
        value = text.trimmed().toInt(&ok);
        if (!ok)
            return {};
        match = QStringLiteral("%1=?").arg(field);
        break;
    }
    case schema::FieldType::Date: {
        const QDate d = parseUserDate(text);
        if (!d.isValid())
            return {};
        value = d;
        match = QStringLiteral("%1=?").arg(field);
        break;
    }
    case schema::FieldType::Char:
        value = text.toUpper();
        match = QStringLiteral("UPPER(SUBSTR(%1,1,%2))=?").arg(field).arg(text.size());
        break;
    }
    QVariantList values{value};
    if (const QString bound = lowerBoundOfPrefix(field, text); !bound.isEmpty()) {
        match += QStringLiteral(" AND %1>=?").arg(field);
        values.append(bound);
    }
    QSqlQuery q = Sql().execute(
        QStringLiteral("SELECT %1,ravaru.ev,ravaru.ravaru\n")
                .arg(m_query.isKeyOrder() ? QStringLiteral("ravaru.ravaru") : m_query.sortField) +
            m_query.fromWhere() + QStringLiteral(" AND (") + match + QStringLiteral(")\nORDER BY ") +
            orderWithTiebreak() + QStringLiteral(" LIMIT 1"),
        values);
    if (!q.next())
        return {};
    return hitOf(q.value(0), q.value(1), q.value(2));
}

} // namespace ravaru
