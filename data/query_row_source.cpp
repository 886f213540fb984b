/*
 * Runs a statement and hands its rows out as a RowSource in one of two ways: an unbound statement
 * on SQLite is stepped directly through SqliteStatement, anything else goes through QSqlQuery,
 * prepared with bound values or run as text. Construction runs the statement and then reads the
 * field list, so columns are known before the first next(). Three flags record the engine's
 * pre-read first row, whether a current row exists, and whether rewind() must run again.
 * Date-field values are converted to QDate as they are read.
 */
#include "data/query_row_source.h"

#include "common/sql.h"
#include "data/sqlite_statement.h"

#include <QDate>
#include <QSqlField>
#include <QSqlRecord>

namespace ravaru {

namespace {

FieldKind kindOf(const QSqlField& field, const SqlDialect& dialect) {
    const FieldKind kind = kindOfType(field.metaType());
    // Only text columns are checked against the dialect's date column names, compared in lower
    // case.
    if (kind == FieldKind::Text && dialect.dateColumns.contains(field.name().toLower()))
        return FieldKind::Date;
    return kind;
}

// The date at the start of an ISO text ("2024-03-15", also with a time after it); an invalid
// date when the text does not start with one.
QDate isoDate(const QVariant& value) {
    const QString text = value.toString();
    // Digits are read by position: "2024-03-15 10:00" gives year 2024, month 3, day 15; any
    // non-digit yields -1 and falls to the parse below.
    if (text.size() >= 10 && text[4] == u'-' && text[7] == u'-') {
        const auto digits = [&text](int from, int count) {
            int n = 0;
            for (int i = from; i < from + count; ++i) {
                const char16_t c = text[i].unicode();
                if (c < u'0' || c > u'9')
                    return -1;
                n = n * 10 + (c - u'0');
            }
            return n;
        };
        const int year = digits(0, 4);
        const int month = digits(5, 2);
        const int day = digits(8, 2);
        if (year >= 0 && month >= 0 && day >= 0)
            return QDate(year, month, day);
    }
    // Texts shorter than ten characters or without dashes in place get the library parse, which
    // returns an invalid date on failure.
    return QDate::fromString(QStringView(text).left(10), Qt::ISODate);
}

} // namespace

QueryRowSource::QueryRowSource(QString localSql, QString connection)
    : m_sql(std::move(localSql)), m_connection(std::move(connection)) {
    const Sql sql(m_connection);
    sql.openDatabase();
    // engineOf returns null off SQLite, leaving m_engine empty so run() builds m_query instead;
    // bound statements never take this path.
    if (sqlite3* engine = SqliteStatement::engineOf(m_connection))
        m_engine = std::make_unique<SqliteStatement>(engine, sql.translate(m_sql));
    run();
    readFields();
}

QueryRowSource::~QueryRowSource() = default;

QueryRowSource::QueryRowSource(QString localSql, QVariantList values, QString connection)
    : m_sql(std::move(localSql)), m_bound(true), m_connection(std::move(connection)) {
    const Sql sql(m_connection);
    // Prepared once; each run() executes it again with the bound values kept.
    m_query = sql.prepare(m_sql);
    for (const QVariant& v : std::as_const(values))
        m_query.addBindValue(v);
    run();
    readFields();
}

void QueryRowSource::run() {
    m_onRow = false;
    m_moved = false;
    if (m_engine) {
        // Like QSqlQuery, the first row is read at once: it tells the types of expressions.
        m_engine->reset();
        m_firstPending = m_engine->step();
        return;
    }
    if (m_bound) {
        // finish releases the previous result before the same prepared statement runs again.
        m_query.finish();
        Sql::exec(m_query);
    } else {
        m_query.finish();
        m_query = Sql(m_connection).query(m_sql);
    }
}

void QueryRowSource::readFields() {
    const SqlDialect& dialect = Connection::dialect(m_connection);
    if (m_engine) {
        QVector<RowField> fields;
        for (int i = 0; i < m_engine->columnCount(); ++i) {
            const QString name = m_engine->columnName(i);
            // The engine's column type goes through a QSqlField so both paths decide kinds in the
            // same way.
            fields.append({name, name, kindOf(QSqlField(name, m_engine->columnType(i)), dialect)});
        }
        setFields(std::move(fields));
        return;
    }
    const QSqlRecord record = m_query.record();
    QVector<RowField> fields;
    fields.reserve(record.count());
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField field = record.field(i);
        fields.append({field.name(), field.name(), kindOf(field, dialect)});
    }
    setFields(std::move(fields));
}

bool QueryRowSource::next() {
    m_moved = true;
    if (m_engine) {
        // After the last row the statement is not stepped again: SQLite would start it anew.
        if (m_firstPending) {
            m_firstPending = false;
            m_onRow = true;
        } else if (m_onRow) {
            m_onRow = m_engine->step();
        }
        return m_onRow;
    }
    m_onRow = m_query.next();
    return m_onRow;
}

void QueryRowSource::rewind() {
    // Without any next() since the last run nothing is rerun, which keeps the engine's pre-read
    // first row.
    if (m_moved)
        run();
}

QVariant QueryRowSource::valueAt(int index) const {
    if (!m_onRow)
        return {};
    QVariant v = m_engine ? m_engine->value(index) : m_query.value(index);
    // Only non-QDate values of Date fields are parsed; a text that gives no valid date is returned
    // as it is.
    if (!v.isNull() && fields().at(index).kind == FieldKind::Date && v.metaType().id() != QMetaType::QDate) {
        const QDate date = isoDate(v);
        if (date.isValid())
            return date;
    }
    return v;
}

} // namespace ravaru
