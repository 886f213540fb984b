/*
 * Prepares one SQLite statement on the native handle of a Qt connection, owns it until the
 * destructor finalizes it, and reads it forward. engineOf takes the sqlite3 pointer from the
 * driver's handle and the constructor prepares the text on it. step walks the rows and value
 * builds a column's variant only when asked. reset rewinds the statement so it can be stepped
 * again. A failure to prepare or step becomes DbError with the engine's message.
 */
#include "data/sqlite_statement.h"

#include "common/app_error.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <sqlite3.h>

namespace ravaru {

namespace {

QString engineError(sqlite3* engine) {
    return QString::fromUtf8(sqlite3_errmsg(engine));
}

} // namespace

sqlite3* SqliteStatement::engineOf(const QString& connection) {
    const QSqlDatabase db = QSqlDatabase::database(connection, false);
    if (!db.isValid() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // Only the SQLite driver's handle holds a sqlite3 pointer, so any other type name means
    // another backend.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.data()); // null while the connection is closed
}

SqliteStatement::SqliteStatement(sqlite3* engine, const QString& sql) : m_engine(engine) {
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(m_engine, text.constData(), int(text.size()), &m_statement, nullptr) !=
        SQLITE_OK) {
        // The message is read before finalize so that it still describes the prepare failure. The
        // constructor throws, so the destructor never runs and the statement must be finalized
        // here.
        const QString error = engineError(m_engine);
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        throw DbError(error);
    }
    // SQLite reports success but gives no statement when the text holds only blanks or comments.
    if (!m_statement)
        throw DbError(QStringLiteral("Üres SQL utasítás."));
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(m_statement);
}

int SqliteStatement::columnCount() const {
    return sqlite3_column_count(m_statement);
}

QString SqliteStatement::columnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(m_statement, column));
}

QMetaType SqliteStatement::columnType(int column) const {
    // The Qt SQLite driver's reading of the declared types.
    if (const char* declared = sqlite3_column_decltype(m_statement, column)) {
        const QString type = QString::fromUtf8(declared).toLower();
        // The test is an exact match after lower-casing. "INTEGER" gives int and "numeric(10,2)"
        // gives double through the prefix test. "varchar(20)" or "bigint" fall through to QString.
        if (type == QLatin1String("integer") || type == QLatin1String("int"))
            return QMetaType::fromType<int>();
        if (type == QLatin1String("double") || type == QLatin1String("float") ||
            type == QLatin1String("real") || type.startsWith(QLatin1String("numeric")))
            return QMetaType::fromType<double>();
        if (type == QLatin1String("blob"))
            return QMetaType::fromType<QByteArray>();
        if (type == QLatin1String("boolean") || type == QLatin1String("bool"))
            return QMetaType::fromType<bool>();
        return QMetaType::fromType<QString>();
    }
    // An expression column has no declared type, so the storage class of its value in the current
    // row decides, and it may differ from row to row.
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return QMetaType::fromType<int>();
    case SQLITE_FLOAT:
        return QMetaType::fromType<double>();
    case SQLITE_BLOB:
        return QMetaType::fromType<QByteArray>();
    default:
        return QMetaType::fromType<QString>();
    }
}

bool SqliteStatement::step() {
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throw DbError(engineError(m_engine));
}

void SqliteStatement::reset() {
    sqlite3_reset(m_statement);
}

QVariant SqliteStatement::value(int column) const {
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_statement, column));
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
        return QVariant(QByteArray(bytes, sqlite3_column_bytes(m_statement, column)));
    }
    case SQLITE_NULL:
        return {};
    default: {
        // The text is fetched before its byte count, the order SQLite requires, because fetching
        // the text may convert the value and change its length.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(m_statement, column)));
    }
    }
}

} // namespace ravaru
