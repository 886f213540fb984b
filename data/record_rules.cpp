/*
 * Derives the numbers and starting values of new ravaru records from the stored maximums of a
 * year, and turns a row's stored fields into the texts the lists show. Each next-number function
 * runs one MAX query through Sql::scalarInteger and adds one. newRecordDefaults takes the next
 * sequence number, and applyNewRecordDefaults then writes its result into a record. displayFields
 * combines displayIdentifier, shortSubject, directionName and issuedText, and passes the file
 * names to shortenForDisplay.
 */
#include "data/record_rules.h"

#include "common/sql.h"
#include "common/text_routines.h"

namespace ravaru {

// The year goes into the statement as a number through arg, so it needs no quoting.
int nextSequenceNumber(const Sql& sql, int year) {
    return sql.scalarInteger(QStringLiteral("SELECT MAX(ravaru) FROM ravaru WHERE ev=%1;").arg(year), 0) + 1;
}

// The maximum is widened to qint64 before one is added, so a stored maximum of 2147483647 gives
// 2147483648 rather than wrapping.
qint64 nextMainNumber(const Sql& sql, int year) {
    return qint64(
               sql.scalarInteger(QStringLiteral("SELECT MAX(az1) FROM ravaru WHERE ev=%1;").arg(year), 0)) +
           1;
}

qint64 nextSubNumber(const Sql& sql, const QVariant& mainNumber, int year) {
    // A null main number becomes 0, so the query then looks among sub numbers stored under az1=0.
    // Example: main number 7 with stored az2 values 1 to 3 gives 4.
    const int main = mainNumber.isNull() ? 0 : mainNumber.toInt();
    return qint64(sql.scalarInteger(
               QStringLiteral("SELECT MAX(az2) AS maxaz2 FROM ravaru WHERE (az1=%1) AND (ev=%2);")
                   .arg(main)
                   .arg(year),
               0)) +
           1;
}

NewRecordDefaults newRecordDefaults(const Sql& sql, int year, const QString& userName, const QDate& today) {
    NewRecordDefaults d;
    d.ravaru = nextSequenceNumber(sql, year);
    d.ev = year;
    d.datErk = today;
    d.datHatid = today;
    d.datMegorzes = today.addMonths(12); // QDate keeps the day, or takes the month's last one
    // A 20-character user code is kept as its first 15 characters.
    d.felhasznalo = userName.left(kRecordUserWidth);
    return d;
}

// irany and statusz are written as the defaults carry them, 0 and 1 unless the caller changed
// them. An empty user name is written as a null value, not as an empty string.
void applyNewRecordDefaults(QSqlRecord& record, const NewRecordDefaults& d) {
    const QString no = QStringLiteral("N");
    record.setValue(QStringLiteral("ravaru"), d.ravaru);
    record.setValue(QStringLiteral("ev"), d.ev);
    record.setValue(QStringLiteral("gyujtos"), no);
    record.setValue(QStringLiteral("dat_erk"), d.datErk);
    record.setValue(QStringLiteral("dat_hatid"), d.datHatid);
    record.setValue(QStringLiteral("dat_megorzes"), d.datMegorzes);
    record.setValue(QStringLiteral("torolve"), no);
    record.setValue(QStringLiteral("nyomtatni"), no);
    record.setValue(QStringLiteral("irany"), d.irany);
    record.setValue(QStringLiteral("kiadva"), no);
    record.setValue(QStringLiteral("felhasznalo"),
                    d.felhasznalo.isEmpty() ? QVariant() : QVariant(d.felhasznalo));
    record.setValue(QStringLiteral("statusz"), d.statusz);
}

// Indexes 0 to 2 map to themselves. Any other index, negative or above 2, gives 0.
int directionOfTab(int tabIndex) {
    return tabIndex >= 0 && tabIndex <= 2 ? tabIndex : 0;
}

QString displayIdentifier(const QVariant& ravaru, const QVariant& az1, const QVariant& az2,
                          const QVariant& ev, int width, const QString& separator) {
    // Null values count as 0. The arg padding fills with '0' up to `digits` digits but never cuts
    // a longer number. Example: ravaru 12, az1 3, az2 null, ev 2024, width 5, separator "-" gives
    // 00012-03-00-2024.
    const auto number = [](const QVariant& v, int digits) {
        const qlonglong n = v.isNull() ? 0 : v.toLongLong();
        return QStringLiteral("%1").arg(n, digits, 10, QLatin1Char('0'));
    };
    // Only the first character of the separator is used, and an empty one gives "/".
    const QString sep = separator.isEmpty() ? QStringLiteral("/") : separator.left(1);
    return number(ravaru, width) + sep + number(az1, 2) + sep + number(az2, 2) + sep + number(ev, 4);
}

QString shortSubject(const QString& targy) {
    // A subject over 40 characters becomes its first 37 plus "...", 40 characters in all. A
    // subject of 40 or fewer stays whole.
    return targy.size() > 40 ? targy.left(37) + QStringLiteral("...") : targy;
}

QString directionName(const QVariant& irany) {
    // A null irany counts as 0, and values outside 0 to 2 give an empty name.
    switch (irany.isNull() ? 0 : irany.toInt()) {
    case 0:
        return QStringLiteral("Bejövő");
    case 1:
        return QStringLiteral("Kimenő");
    case 2:
        return QStringLiteral("Egyéb");
    default:
        return {};
    }
}

QString issuedText(const QVariant& kiadva) {
    // Only the exact text "I" counts as issued. Null, lower case "i" or any other value gives
    // "nem".
    return kiadva.toString() == QLatin1String("I") ? QStringLiteral("igen") : QStringLiteral("nem");
}

DisplayFields displayFields(const QSqlRecord& row, int identifierWidth, const QString& separator) {
    // A field missing from the row gives an invalid QVariant, which the helpers above treat as 0
    // or as empty text.
    const auto v = [&row](const char* name) { return row.value(QString::fromLatin1(name)); };
    DisplayFields f;
    f.iktatoaz = displayIdentifier(v("ravaru"), v("az1"), v("az2"), v("ev"), identifierWidth, separator);
    f.xtargy = shortSubject(v("targy").toString());
    f.iranyNev = directionName(v("irany"));
    f.kiadvaNev = issuedText(v("kiadva"));
    f.filenevr = shortenForDisplay(v("filenev").toString(), 25);
    f.filenev2r = shortenForDisplay(v("filenev2").toString(), 25);
    f.filenev3r = shortenForDisplay(v("filenev3").toString(), 25);
    return f;
}

} // namespace ravaru
