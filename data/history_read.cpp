/*
 * Reads history lines back for display and recovery. Each query selects the same columns, and
 * items() turns the rows into Items, decoding the changed fields. recordHistory returns a registry
 * record's lines, journal returns lines by time, user and kind, and deletedRecord rebuilds a
 * deleted record from its latest deletion line. The shown* helpers, fieldCaption and changeText
 * format times, values and field names for display.
 */
#include "data/history_read.h"

#include "common/sql.h"

#include <QDate>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlQuery>

namespace ravaru::history {

namespace {

// items() reads these columns by position, so their order must stay as listed.
const QString kColumns =
    QStringLiteral("SELECT naplo,idopont,felhasznalo,gep,fajta,tabla,kulcs,adatok FROM naplo");

QList<Item> items(QSqlQuery& q) {
    QList<Item> out;
    while (q.next()) {
        Item item;
        item.number = q.value(0).toLongLong();
        item.time = q.value(1).toString();
        item.user = q.value(2).toString();
        item.host = q.value(3).toString();
        item.kind = q.value(4).toString();
        item.table = q.value(5).toString();
        item.key = q.value(6).toString();
        item.changes = decodeChanges(q.value(7).toString());
        out.append(item);
    }
    return out;
}

} // namespace

// Matches the lines written by changeRecord, whose table is "ravaru" and whose key is
// recordKeyText; the newest line comes first.
QList<Item> recordHistory(const RecordKey& key, const QString& connection) {
    QSqlQuery q =
        Sql(connection)
            .execute(
                kColumns +
                    QStringLiteral(" WHERE tabla=? AND kulcs=? ORDER BY tabla DESC, kulcs DESC, naplo DESC;"),
                {QStringLiteral("ravaru"), recordKeyText(key)});
    return items(q);
}

QList<Item> journal(const JournalFilter& filter, const QString& connection) {
    QStringList conditions;
    QVariantList values;
    if (filter.from.isValid()) {
        conditions.append(QStringLiteral("idopont>=?"));
        // Dates are compared as text against the stored "yyyy-MM-dd HH:mm:ss.zzz"; an ISO date
        // sorts as a prefix of its own day's timestamps.
        values.append(filter.from.toString(Qt::ISODate));
    }
    if (filter.to.isValid()) {
        conditions.append(QStringLiteral("idopont<?"));
        // The end day is inclusive: a "to" of the 5th compares below the 6th at midnight, so every
        // time on the 5th is kept.
        values.append(filter.to.addDays(1).toString(Qt::ISODate));
    }
    if (!filter.user.isEmpty()) {
        conditions.append(QStringLiteral("felhasznalo=?"));
        values.append(filter.user);
    }
    if (!filter.kind.isEmpty()) {
        conditions.append(QStringLiteral("fajta=?"));
        values.append(filter.kind);
    }
    const QString where = conditions.isEmpty()
                              ? QString()
                              : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    // Only the present conditions are joined with AND; with none the whole history is read, newest
    // first.
    QSqlQuery q = Sql(connection).execute(kColumns + where + QStringLiteral(" ORDER BY naplo DESC;"), values);
    return items(q);
}

QStringList historyUsers(const QString& connection) {
    QSqlQuery q =
        Sql(connection)
            .query(QStringLiteral(
                "SELECT DISTINCT felhasznalo FROM naplo WHERE felhasznalo IS NOT NULL ORDER BY 1;"));
    QStringList users;
    while (q.next())
        users.append(q.value(0).toString());
    return users;
}

std::optional<QVariantMap> deletedRecord(const RecordKey& key, const QString& connection) {
    // recordHistory is newest first, so the first deletion line found is the latest one.
    for (const Item& item : recordHistory(key, connection)) {
        if (item.kind != kindText(Kind::Delete))
            continue;
        QVariantMap record;
        for (const Change& change : item.changes)
            record.insert(change.field, change.before);
        return record;
    }
    return std::nullopt;
}

QString shownTime(const QString& stored) {
    // The stored "yyyy-MM-dd HH:mm:ss.zzz" shows as the locale's short date and "HH:mm:ss", with
    // the milliseconds dropped; a date that does not parse is shown raw.
    const QDate day = QDate::fromString(stored.left(10), Qt::ISODate);
    return (day.isValid() ? QLocale().toString(day, QLocale::ShortFormat) : stored.left(10)) +
           QLatin1Char(' ') + stored.mid(11, 8);
}

QString shownValue(const QVariant& value) {
    if (value.isNull())
        return {};
    const QString text = value.toString();
    static const QRegularExpression isoDate(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    // Only text shaped exactly like an ISO date is reformatted; the anchors keep timestamps and
    // other text as stored.
    if (isoDate.match(text).hasMatch()) {
        const QDate day = QDate::fromString(text, Qt::ISODate);
        if (day.isValid())
            return QLocale().toString(day, QLocale::ShortFormat);
    }
    return text;
}

QString fieldCaption(const QString& table, const QString& field) {
    static const QHash<QString, QString> registry{
        {QStringLiteral("ravaru"), QStringLiteral("ruvavo")},
        {QStringLiteral("ev"), QStringLiteral("év")},
        {QStringLiteral("az1"), QStringLiteral("főszám")},
        {QStringLiteral("az2"), QStringLiteral("alszám")},
        {QStringLiteral("targy"), QStringLiteral("tárgy")},
        {QStringLiteral("gyujtos"), QStringLiteral("Gyűjtős")},
        {QStringLiteral("kitol"), QStringLiteral("kitől")},
        {QStringLiteral("hova"), QStringLiteral("kinek")},
        {QStringLiteral("tarolo"), QStringLiteral("tároló")},
        {QStringLiteral("dat_erk"), QStringLiteral("beérkezett")},
        {QStringLiteral("dat_hatid"), QStringLiteral("határidő")},
        {QStringLiteral("dat_megorzes"), QStringLiteral("megőrzés")},
        {QStringLiteral("intezkedesre"), QStringLiteral("intézkedésre")},
        {QStringLiteral("hivszam"), QStringLiteral("hivatkozási szám")},
        {QStringLiteral("tetelszam"), QStringLiteral("tételszám")},
        {QStringLiteral("torolve"), QStringLiteral("törölve")},
        {QStringLiteral("dat_figy"), QStringLiteral("figyelmeztetés dátuma")},
        {QStringLiteral("figy_szoveg"), QStringLiteral("figyelmeztetés szövege")},
        {QStringLiteral("nyomtatni"), QStringLiteral("nyomtatásra jelölve")},
        {QStringLiteral("projekt"), QStringLiteral("projekt kódja")},
        {QStringLiteral("projekt_nev"), QStringLiteral("projekt")},
        {QStringLiteral("munkaszam"), QStringLiteral("munkaszám kódja")},
        {QStringLiteral("munkaszam_nev"), QStringLiteral("munkaszám")},
        {QStringLiteral("irany"), QStringLiteral("irány")},
        {QStringLiteral("tipus"), QStringLiteral("típus")},
        {QStringLiteral("filenev"), QStringLiteral("fileban is")},
        {QStringLiteral("csoport"), QStringLiteral("csoport kódja")},
        {QStringLiteral("csoport_nev"), QStringLiteral("csoport")},
        {QStringLiteral("kiadva"), QStringLiteral("kiadva")},
        {QStringLiteral("dat_kiadva"), QStringLiteral("kiadás dátuma")},
        {QStringLiteral("kiadva_kinek"), QStringLiteral("kiadva kinek")},
        {QStringLiteral("felhasznalo"), QStringLiteral("rögzítette")},
        {QStringLiteral("filenev2"), QStringLiteral("2. file")},
        {QStringLiteral("filenev3"), QStringLiteral("3. file")},
        {QStringLiteral("statusz"), QStringLiteral("státusz")}};
    // Only registry fields have captions; fields without one, and those of every other table, show
    // their stored name.
    if (table == QLatin1String("ravaru"))
        return registry.value(field, field);
    return field;
}

QString changeText(const QString& table, const Change& change) {
    const QString caption = fieldCaption(table, change.field);
    // A null before shows as "caption: after"; otherwise "caption: before → after", and a cleared
    // value leaves the right side empty.
    if (change.before.isNull())
        return QStringLiteral("%1: %2").arg(caption, shownValue(change.after));
    return QStringLiteral("%1: %2 → %3").arg(caption, shownValue(change.before), shownValue(change.after));
}

} // namespace ravaru::history
