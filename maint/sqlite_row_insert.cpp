/*
 * Wraps one prepared SQLite statement, taken from the raw handle of an open Qt connection, for
 * inserting many rows. The constructor prepares the statement, bind sets each value by a
 * zero-based index, run steps once and resets so the next row can be bound, and the destructor
 * finalizes. Every failure throws DbError with sqlite3_errmsg's text.
 */
#include "maint/sqlite_row_insert.h"

#include "common/app_error.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlDriver>

#include <sqlite3.h>

namespace ravaru {

SqliteRowInsert::SqliteRowInsert(const QString& connectionName, const QString& sql) {
    // Passing false means the connection is not opened here. The handle's type name tells an
    // SQLite driver from any other.
    const QVariant handle = QSqlDatabase::database(connectionName, false).driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw DbError(QStringLiteral("Nem SQLite-kapcsolat: %1").arg(connectionName));
    m_db = *static_cast<sqlite3* const*>(handle.data());
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, text.constData(), static_cast<int>(text.size()), &m_statement, nullptr) !=
        SQLITE_OK)
        fail();
}

SqliteRowInsert::~SqliteRowInsert() {
    sqlite3_finalize(m_statement);
}

void SqliteRowInsert::bind(int index, const QVariant& value) {
    // Qt's index 0 becomes SQLite parameter 1, so bind(2, v) fills the third "?".
    const int at = index + 1;
    int rc = SQLITE_OK;
    // Null is tested before the type, so a null QVariant of any type is stored as NULL.
    if (value.isNull()) {
        rc = sqlite3_bind_null(m_statement, at);
    } else {
        switch (value.typeId()) {
        case QMetaType::Int:
            rc = sqlite3_bind_int(m_statement, at, value.toInt());
            break;
        case QMetaType::LongLong:
            rc = sqlite3_bind_int64(m_statement, at, value.toLongLong());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(m_statement, at, value.toDouble());
            break;
        case QMetaType::QDate: {
            // Stored as ISO text such as "2020-01-31". SQLITE_TRANSIENT makes SQLite copy the
            // bytes before the local array goes away.
            const QByteArray iso = value.toDate().toString(Qt::ISODate).toLatin1();
            rc = sqlite3_bind_text(m_statement, at, iso.constData(), static_cast<int>(iso.size()),
                                   SQLITE_TRANSIENT);
            break;
        }
        default: {
            // The length is in bytes: two per UTF-16 unit, so "ab" passes 4.
            const QString text = value.toString();
            rc = sqlite3_bind_text16(m_statement, at, text.utf16(), static_cast<int>(text.size() * 2),
                                     SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        fail();
}

void SqliteRowInsert::run() {
    const int rc = sqlite3_step(m_statement);
    // The statement is reset before the result is checked, so it can take the next row even after
    // a failure; the bindings stay in place.
    sqlite3_reset(m_statement);
    if (rc != SQLITE_DONE)
        fail();
}

void SqliteRowInsert::fail() const {
    throw DbError(QString::fromUtf8(sqlite3_errmsg(m_db)));
}

} // namespace ravaru
