/*
 * Stores the change history as a hash chain in the naplo table, one line per changed row or per
 * statement. A Transaction opens the database transaction and gathers Lines through add().
 * commit() then has writeLines number and hash each line after the chain's current last line,
 * insert it, and commit the change and its lines together. changeRecord, changeRows and RowChange
 * wrap a change in such a Transaction: a currentRow read before and after, compared by rowChanges.
 * Values pass through jsonValue, so comparing, storing and hashing all see the same normalized
 * form.
 */
#include "data/history.h"

#include "common/app_error.h"
#include "common/beall.h"
#include "common/clock.h"
#include "common/sql.h"
#include "data/history_chain.h"
#include "data/schema.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>

namespace ravaru::history {

namespace {

// The key of the PostgreSQL lock under which history lines are chained: the letters of
// "Ravaru" followed by a 2, apart from the other locks of the program.
constexpr qint64 kChainLockKey = 0x52617661727502;

// The schema entry under this name gives the width of the adatok column and the statements that
// installHistory runs.
const QString kHistoryTable = QStringLiteral("naplo");

// Runs a statement whose result is not needed, on the given handle; a refusal becomes a DbError
// carrying the engine's message.
void runOrThrow(QSqlDatabase db, const QString& statement) {
    QSqlQuery q(db);
    if (!q.exec(statement))
        throw DbError(engineText(q.lastError()));
}

// Normalizes a value to the form that is stored and compared: null, invalid and empty text become
// JSON null, dates become ISO text, and date-times keep only their date. For example, a date-time
// on the 5th at 14:00 and a date on the 5th give the same "yyyy-MM-dd" text.
QJsonValue jsonValue(const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return QJsonValue::Null;
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return value.toDateTime().date().toString(Qt::ISODate);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        // Every integer type goes through qlonglong, so an Int 5 and a LongLong 5 give equal JSON
        // values in sameValue.
        return value.toLongLong();
    default:
        break;
    }
    const QString text = value.toString();
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

// Reverses jsonValue only in part: numbers come back as qlonglong and everything else as text, so
// a stored date returns as its "yyyy-MM-dd" string rather than a QDate.
QVariant fromJson(const QJsonValue& value) {
    if (value.isNull() || value.isUndefined())
        return {};
    if (value.isDouble())
        return value.toVariant().toLongLong();
    return value.toString();
}

// Compares the normalized forms, so a NULL and an empty string count as unchanged, and so does a
// date and its ISO text.
bool sameValue(const QVariant& a, const QVariant& b) {
    return jsonValue(a) == jsonValue(b);
}

// The last line of the chain: its place and hash; 0 and an empty hash for an empty history.
std::pair<qint64, QString> lastLine(const Sql& sql) {
    QSqlQuery q =
        sql.query(QStringLiteral("SELECT naplo, hash FROM naplo WHERE naplo=(SELECT MAX(naplo) FROM "
                                 "naplo);"));
    // With no rows the first line gets number 1 and is hashed over an empty previous hash, the
    // same start that verifyChain checks from.
    if (!q.next())
        return {0, QString()};
    return {q.value(0).toLongLong(), q.value(1).toString()};
}

// Empty text is bound as a typed null QString, so the column holds NULL. Read back, that NULL is
// empty text again, so the hash computed over the empty text still matches in verifyChain.
QVariant orNull(const QString& text) {
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

void writeLines(const QString& connection, const QList<Line>& lines) {
    // Nothing is written for an empty batch or for a store without the naplo table; the caller's
    // change still goes through.
    if (lines.isEmpty() || !storeHasHistory(connection))
        return;
    const Sql sql(connection);
    // The transaction-level lock is taken before the last line is read, so two workstations cannot
    // both chain onto the same number and hash; it is released at commit or rollback. On SQLite,
    // BEGIN IMMEDIATE in Transaction already serializes writers.
    if (sql.backend() == Backend::Postgres)
        runOrThrow(sql.database(), QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(kChainLockKey));
    auto [number, previousHash] = lastLine(sql);
    // Every line of one commit carries the same timestamp.
    const QString time = Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    const int dataWidth = schema::table(kHistoryTable)->field(QStringLiteral("adatok"))->width;
    for (const Line& line : lines) {
        StoredLine stored;
        stored.number = ++number;
        stored.time = time;
        // Texts are cut before hashing, so the hash covers exactly the text that is stored.
        stored.user = currentUser().left(20);
        stored.host = workstationName().left(64);
        stored.kind = kindText(line.kind);
        stored.table = line.table.left(20);
        stored.key = line.key.left(40);
        stored.data = encodeChanges(line.changes);
        // With a width of 100 and 150 encoded characters, the line keeps 99 characters plus an
        // ellipsis, 100 in all; decodeChanges then finds no JSON array and reads no changes from
        // it.
        if (stored.data.size() > dataWidth)
            stored.data = stored.data.left(dataWidth - 1) + QChar(0x2026);
        stored.hash = lineHash(previousHash, stored);
        sql.execute(
            QStringLiteral("INSERT INTO naplo (naplo,idopont,felhasznalo,gep,fajta,tabla,kulcs,adatok,hash) "
                           "VALUES (?,?,?,?,?,?,?,?,?);"),
            {stored.number, stored.time, orNull(stored.user), orNull(stored.host), stored.kind,
             orNull(stored.table), orNull(stored.key), orNull(stored.data), stored.hash});
        // Each line chains to the one just inserted, including lines of the same batch.
        previousHash = stored.hash;
    }
}

} // namespace

QString kindText(Kind kind) {
    // Indexes the list by the enum's value, so kindTexts must stay in the order of Kind.
    return kindTexts().at(static_cast<int>(kind));
}

QStringList kindTexts() {
    static const QStringList texts{
        QStringLiteral("Új"),      QStringLiteral("Módosítás"),   QStringLiteral("Törlés"),
        QStringLiteral("Kiadás"),  QStringLiteral("Visszavétel"), QStringLiteral("Figyelmeztetés"),
        QStringLiteral("Státusz"), QStringLiteral("Jelölés"),     QStringLiteral("SQL")};
    return texts;
}

QString encodeChanges(const QList<Change>& changes) {
    // No changes give empty text, which orNull stores as NULL.
    if (changes.isEmpty())
        return {};
    QJsonArray array;
    for (const Change& change : changes)
        array.append(QJsonObject{{QStringLiteral("mezo"), change.field},
                                 {QStringLiteral("regi"), jsonValue(change.before)},
                                 {QStringLiteral("uj"), jsonValue(change.after)}});
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QList<Change> decodeChanges(const QString& text) {
    QList<Change> changes;
    // Text that is not a JSON array, whether empty or cut short, yields an empty list.
    const QJsonArray array = QJsonDocument::fromJson(text.toUtf8()).array();
    for (const QJsonValue& item : array) {
        const QJsonObject object = item.toObject();
        changes.append({object.value(QStringLiteral("mezo")).toString(),
                        fromJson(object.value(QStringLiteral("regi"))),
                        fromJson(object.value(QStringLiteral("uj")))});
    }
    return changes;
}

QString recordKeyText(const RecordKey& key) {
    // Gives the ravaru number first and the year second; recordHistory searches the kulcs column
    // by this exact text.
    return QStringLiteral("%1/%2").arg(key.ravaru).arg(key.ev);
}

QList<Change> rowChanges(const QSqlRecord& before, const QSqlRecord& after) {
    QList<Change> changes;
    // Field names are lower-cased so that they match decoded lines whatever case the driver
    // reports. Values that normalize to null are stored as invalid QVariants, so an empty string
    // becomes a null before or after.
    const auto consider = [&changes](const QString& field, const QVariant& old, const QVariant& now) {
        if (field.compare(QLatin1String("kereso"), Qt::CaseInsensitive) == 0 || sameValue(old, now))
            return;
        changes.append({field.toLower(), jsonValue(old).isNull() ? QVariant() : old,
                        jsonValue(now).isNull() ? QVariant() : now});
    };
    for (int i = 0; i < before.count(); ++i) {
        const QString field = before.fieldName(i);
        // A field missing from `after` is compared with null. For a deleted row, whose `after` is
        // empty, every non-empty field is listed with a null after.
        consider(field, before.value(i), after.contains(field) ? after.value(field) : QVariant());
    }
    // Fields that only `after` has come second; for a new row, whose `before` is empty, this pass
    // lists every non-empty field with a null before.
    for (int i = 0; i < after.count(); ++i)
        if (!before.contains(after.fieldName(i)))
            consider(after.fieldName(i), QVariant(), after.value(i));
    return changes;
}

Line statementLine(Kind kind, const QString& statement, int rows) {
    // The statement is the "after" of a field named SQL. A row count is added as a "sorok" field
    // only when it is known; numRowsAffected gives -1 when the driver cannot tell.
    Line line{kind, QString(), QString(), {{QStringLiteral("SQL"), QVariant(), statement.trimmed()}}};
    if (rows >= 0)
        line.changes.append({QStringLiteral("sorok"), QVariant(), rows});
    return line;
}

QSqlRecord currentRow(const QString& table, const QString& condition, const QVariantList& values,
                      const QString& connection) {
    const Sql sql(connection);
    QString statement = QStringLiteral("SELECT * FROM %1 WHERE %2").arg(table, condition);
    // FOR UPDATE keeps the row locked until the transaction ends, so no other writer's edit falls
    // between the before and after reads.
    if (sql.backend() == Backend::Postgres)
        statement += QStringLiteral(" FOR UPDATE");
    QSqlQuery q = sql.execute(statement + QLatin1Char(';'), values);
    if (!q.next())
        return {};
    QSqlRecord record = q.record();
    for (int i = 0; i < record.count(); ++i)
        record.setValue(i, q.value(i));
    return record;
}

bool storeHasHistory(const QString& connection) {
    // Probes the catalog of the backend in use; a failed probe throws, and a returned row means
    // the table exists.
    const Sql sql(connection);
    QSqlQuery q(sql.openDatabase());
    const QString probe =
        sql.backend() == Backend::Sqlite
            ? QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name='naplo'")
            : QStringLiteral("SELECT 1 WHERE to_regclass('naplo') IS NOT NULL");
    if (!q.exec(probe))
        throw DbError(engineText(q.lastError()));
    return q.next();
}

void installHistory(const QString& connection) {
    const Sql sql(connection);
    const schema::Table& table = *schema::table(kHistoryTable);
    // The table comes from the same schema entry whose adatok width writeLines truncates to.
    sql.execute(schema::createTableSql(table));
    for (const QString& statement : schema::createIndexSql(table, sql.backend()))
        sql.execute(statement);
}

Transaction::Transaction(QString connection) : m_connection(std::move(connection)) {
    const Sql sql(m_connection);
    QSqlDatabase db = sql.openDatabase();
    // SQLite takes its write lock here, while PostgreSQL defers its chain lock to writeLines.
    if (sql.backend() == Backend::Sqlite) {
        // The write lock at once: the change and the chain's last line are then this
        // workstation's until the commit.
        runOrThrow(db, QStringLiteral("BEGIN IMMEDIATE"));
    } else if (!db.transaction()) {
        throw DbError(engineText(db.lastError()));
    }
    // Set only once a transaction has begun, so the destructor rolls back only a transaction that
    // exists.
    m_open = true;
}

Transaction::~Transaction() {
    // Reached when the owner leaves scope without committing, for example when an exception
    // escapes between the change and commit().
    if (m_open)
        Sql(m_connection).database().rollback();
}

void Transaction::add(Line line) {
    // A line without changes is dropped, so a RowChange that finds nothing different commits its
    // change with no history line.
    if (!line.changes.isEmpty())
        m_lines.append(std::move(line));
}

void Transaction::commit() {
    QSqlDatabase db = Sql(m_connection).database();
    // Any failure in writing the lines or in committing rolls back both the change and the lines.
    // m_open is cleared before rethrowing, so the destructor does not roll back a second time.
    try {
        writeLines(m_connection, m_lines);
        if (!db.commit())
            throw DbError(engineText(db.lastError()));
    } catch (...) {
        db.rollback();
        m_open = false;
        throw;
    }
    m_open = false;
}

// Applies the same empty-line filter as Transaction::add but opens no transaction and takes no
// SQLite lock itself; it relies on the caller's.
void appendLines(const QList<Line>& lines, const QString& connection) {
    QList<Line> kept;
    for (const Line& line : lines)
        if (!line.changes.isEmpty())
            kept.append(line);
    writeLines(connection, kept);
}

void changeRecord(Kind kind, const RecordKey& key, const QString& statement, const QVariantList& values,
                  const QString& connection) {
    const QString condition = QStringLiteral("ravaru=? AND ev=?");
    const QVariantList keyValues{key.ravaru, key.ev};
    // The before read, the statement and the after read all share one transaction, and on
    // PostgreSQL the first read locks the row.
    Transaction transaction(connection);
    const QSqlRecord before = currentRow(QStringLiteral("ravaru"), condition, keyValues, connection);
    if (values.isEmpty())
        Sql(connection).execute(statement);
    else
        Sql(connection).execute(statement, values);
    const QSqlRecord after = currentRow(QStringLiteral("ravaru"), condition, keyValues, connection);
    // A deleted record reads back empty, so the line lists each former non-empty field with a null
    // after.
    transaction.add({kind, QStringLiteral("ravaru"), recordKeyText(key), rowChanges(before, after)});
    transaction.commit();
}

int changeRows(Kind kind, const QString& statement, const QString& connection) {
    Transaction transaction(connection);
    // The count comes from numRowsAffected; -1 means unknown, and the line then has no "sorok"
    // field.
    QSqlQuery query = Sql(connection).query(statement);
    const int rows = query.numRowsAffected();
    transaction.add(statementLine(kind, statement, rows));
    transaction.commit();
    return rows;
}

RowChange::RowChange(Kind kind, QString table, QString keyField, const QVariant& key,
                     QStringList secretFields, QString connection)
    : m_transaction(connection), m_kind(kind), m_table(std::move(table)), m_keyField(std::move(keyField)),
      m_secret(std::move(secretFields)) {
    // A new row has no earlier state; the empty record makes every non-empty field appear as
    // added.
    if (m_kind != Kind::New)
        m_before = currentRow(m_table, m_keyField + QStringLiteral("=?"), {key}, m_transaction.connection());
}

void RowChange::done(const QVariant& key) {
    // A deleted row is not read again; the empty record turns every field into a removal.
    const QSqlRecord after = m_kind == Kind::Delete ? QSqlRecord()
                                                    : currentRow(m_table, m_keyField + QStringLiteral("=?"),
                                                                 {key}, m_transaction.connection());
    QList<Change> changes = rowChanges(m_before, after);
    for (Change& change : changes) {
        if (!m_secret.contains(change.field))
            continue;
        const QString hidden = QStringLiteral("*****");
        // The comparison has already used the real values, so a changed password is listed even
        // though both sides show the mask. A null stays null, so setting or clearing the field
        // stays visible.
        change.before = change.before.isNull() ? QVariant() : QVariant(hidden);
        change.after = change.after.isNull() ? QVariant() : QVariant(hidden);
    }
    // Otherwise the key is read back from the row, so the line names the row by its stored key
    // even when the typed key changed.
    const QVariant shownKey = m_kind == Kind::Delete || after.isEmpty() ? key : after.value(m_keyField);
    m_transaction.add({m_kind, m_table, shownKey.toString(), changes});
    m_transaction.commit();
}

QString currentUser() {
    // Taken from beall()'s felhasznalo; writeLines cuts it to 20 characters.
    return beall().felhasznalo;
}

QString workstationName() {
    return QSysInfo::machineHostName();
}

} // namespace ravaru::history
