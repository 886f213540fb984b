/*
 * Turns the names of conflicting fields from a failed update into lines for the conflict dialog.
 * things() is a fixed table in the form's reading order, holding each thing's caption, its fields
 * and a display kind. recordConflicts() walks that table, keeps each thing that has any field
 * among the conflicting ones, and renders both records' values through valueText(), which formats
 * by display kind. When a thing's name copy reads the same on both sides, its key is appended to
 * both values so the two can be told apart.
 */
#include "entry/record_conflicts.h"

#include <QDate>
#include <QLocale>
#include <algorithm>

namespace ravaru {

namespace {

// How valueText() renders a thing's first field; Text and NameWithKey print it as stored.
enum class Shown { Text, Date, Direction, YesNo, KeyName, NameWithKey };

// A thing of the form: its caption, its fields (a name copy first, its key second) and how the
// form shows its value.
struct Thing {
    const char* caption;
    QStringList fields;
    Shown shown = Shown::Text;
};

// Built once on first use and shared by every call; its order is the order of the dialog's lines.
const QList<Thing>& things() {
    static const QList<Thing> list{
        {"főszám", {QStringLiteral("az1")}},
        {"alszám", {QStringLiteral("az2")}},
        {"tárgy", {QStringLiteral("targy")}},
        {"csoport", {QStringLiteral("csoport_nev"), QStringLiteral("csoport")}, Shown::NameWithKey},
        {"kitől", {QStringLiteral("kitol")}},
        {"kinek", {QStringLiteral("hova")}},
        {"tároló", {QStringLiteral("tarolo")}},
        {"beérkezett", {QStringLiteral("dat_erk")}, Shown::Date},
        {"határidő", {QStringLiteral("dat_hatid")}, Shown::Date},
        {"megőrzés", {QStringLiteral("dat_megorzes")}, Shown::Date},
        {"intézkedésre", {QStringLiteral("intezkedesre")}},
        {"hivatkozási szám", {QStringLiteral("hivszam")}},
        {"tételszám", {QStringLiteral("tetelszam")}},
        {"projekt", {QStringLiteral("projekt_nev"), QStringLiteral("projekt")}, Shown::NameWithKey},
        {"munkaszám", {QStringLiteral("munkaszam_nev"), QStringLiteral("munkaszam")}, Shown::NameWithKey},
        {"típus", {QStringLiteral("tipus")}, Shown::KeyName},
        {"fileban is", {QStringLiteral("filenev")}},
        {"2. file", {QStringLiteral("filenev2")}},
        {"3. file", {QStringLiteral("filenev3")}},
        {"Irány", {QStringLiteral("irany")}, Shown::Direction},
        {"Gyűjtős", {QStringLiteral("gyujtos")}, Shown::YesNo},
        {"Státusz", {QStringLiteral("statusz")}, Shown::KeyName},
    };
    return list;
}

QString dateText(const QVariant& value) {
    // As the date pickers show it: the short format of the locale with a four-digit year.
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // A two-digit year is widened, e.g. dd/MM/yy becomes dd/MM/yyyy; a format that already has
    // yyyy is left alone.
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return QLocale().toString(value.toDate(), format);
}

QString directionText(const QVariant& value) {
    switch (value.toInt()) {
    case 0:
        return QStringLiteral("Bejövő");
    case 1:
        return QStringLiteral("Kimenő");
    case 2:
        return QStringLiteral("egyéb");
    // Any other number is shown as stored.
    default:
        return value.toString();
    }
}

QString valueText(const Thing& thing, const QSqlRecord& record, const KeyNames& keyNames) {
    const QString& field = thing.fields.first();
    const QVariant value = record.value(field);
    // A null value shows as an empty cell, whatever the display kind.
    if (value.isNull())
        return {};
    switch (thing.shown) {
    case Shown::Date:
        return dateText(value);
    case Shown::Direction:
        return directionText(value);
    case Shown::YesNo:
        // Only an exact "I" counts as yes; anything else, lower case included, shows as the no
        // word.
        return value.toString() == QLatin1String("I") ? QStringLiteral("igen") : QStringLiteral("nem");
    case Shown::KeyName: {
        // Without a lookup, or when the lookup finds no name, the raw key is shown.
        const QString name = keyNames ? keyNames(field, value) : QString();
        return name.isEmpty() ? value.toString() : name;
    }
    case Shown::Text:
    case Shown::NameWithKey:
        break;
    }
    return value.toString();
}

} // namespace

QList<RecordConflict> recordConflicts(const QStringList& conflicting, const QSqlRecord& theirs,
                                      const QSqlRecord& mine, const KeyNames& keyNames) {
    QList<RecordConflict> conflicts;
    for (const Thing& thing : things()) {
        // A name copy and its key form one thing: a conflict on either field alone brings in the
        // whole line.
        const bool touched = std::any_of(thing.fields.cbegin(), thing.fields.cend(),
                                         [&](const QString& field) { return conflicting.contains(field); });
        if (!touched)
            continue;
        ConflictLine line{thing.fields.first(), QString::fromUtf8(thing.caption),
                          valueText(thing, theirs, keyNames), valueText(thing, mine, keyNames)};
        if (thing.shown == Shown::NameWithKey && line.theirs == line.mine) {
            // The same name under two keys (one chosen from the list, one kept): the keys tell.
            const QString& key = thing.fields.at(1);
            line.theirs += QStringLiteral(" (%1)").arg(theirs.value(key).toString());
            line.mine += QStringLiteral(" (%1)").arg(mine.value(key).toString());
        }
        // The thing's full field list goes with its line, so a choice can later be applied to
        // every field of it.
        conflicts.append({line, thing.fields});
    }
    return conflicts;
}

} // namespace ravaru
