#pragma once
// A Paradox data folder as an older version of the registry left it, written with pxlib:
// `ravaru` without the columns added later, `ugyfel` without `kapcsolat`, `beallit` without
// `elvalaszto`, and the other tables that a folder held from its start. Hungarian letters,
// empty fields, dates and texts of the full field width.

#include "tests/maint/paradox_writer.h"

#include <QDir>
#include <QHash>

namespace ravaru::test {

struct ParadoxFixtureTable {
    QString name;
    QVector<ParadoxColumn> columns;
    QVector<QVariantList> rows;
    int keyFields = 1;
    int autoIncrement = 0; // the header's last assigned key
};

inline QVector<ParadoxFixtureTable> oldParadoxTables() {
    const QString w255 = QString(255, QChar(u'ű'));
    const QString w100 = QString(100, QChar(u'Á'));
    auto a = [](const char* name, int width) {
        return ParadoxColumn{QString::fromLatin1(name), pxfAlpha, width};
    };
    auto n = [](const char* name) { return ParadoxColumn{QString::fromLatin1(name), pxfLong, 0}; };
    auto d = [](const char* name) { return ParadoxColumn{QString::fromLatin1(name), pxfDate, 0}; };
    auto ai = [](const char* name) { return ParadoxColumn{QString::fromLatin1(name), pxfAutoInc, 0}; };
    const QVariant e; // an empty field
    return {
        {QStringLiteral("ravaru"),
         {n("ravaru"),
          n("ev"),
          n("az1"),
          n("az2"),
          a("targy", 255),
          a("gyujtos", 1),
          a("kitol", 100),
          a("hova", 100),
          a("tarolo", 50),
          d("dat_erk"),
          d("dat_hatid"),
          d("dat_megorzes"),
          a("intezkedesre", 100),
          a("hivszam", 50),
          a("tetelszam", 50),
          a("torolve", 1),
          d("dat_figy"),
          a("figy_szoveg", 100),
          a("nyomtatni", 1),
          n("projekt"),
          a("projekt_nev", 50),
          n("munkaszam"),
          a("munkaszam_nev", 50),
          // A field of the office's own: a memo, the longer ones in the memo file.
          {QStringLiteral("megjegyzes"), pxfMemoBLOb, 30}},
         {{1,
           2023,
           1,
           0,
           w255,
           "N",
           w100,
           "Hova Ödön",
           "Polc 1",
           QDate(2023, 3, 15),
           QDate(2023, 4, 1),
           QDate(2024, 3, 15),
           "Kovács Éva",
           "H-1/2023",
           "T1",
           "N",
           QDate(2023, 3, 20),
           "Válaszolni kell",
           "I",
           1,
           "Árvízvédelem",
           2,
           "MSZ-2",
           QString(600, QChar(u'ö'))},
          {2,
           2023,
           2,
           1,
           "Kérelem őszi szünetre",
           "I",
           e,
           e,
           e,
           QDate(2023, 12, 31),
           e,
           e,
           e,
           e,
           e,
           "N",
           e,
           e,
           "N",
           e,
           e,
           e,
           e,
           "Rövid megjegyzés"},
          {1,
           2024,
           1,
           0,
           "Levél a minisztériumnak",
           "N",
           "Minisztérium",
           "Titkárság",
           e,
           QDate(2024, 1, 2),
           QDate(2024, 1, 2),
           QDate(2025, 1, 2),
           e,
           e,
           e,
           "N",
           e,
           e,
           "N",
           0,
           e,
           0,
           e,
           e}},
         2},
        {QStringLiteral("ugyfel"),
         {ai("ugyfel"), a("ugyfel_nev", 50), a("irsz", 5), a("varos", 25), a("cim", 50), a("ui", 50)},
         {{3, "Őrségi Tűzoltóság", "9941", "Őriszentpéter", "Fő utca 1.", "Kiss Ünige"},
          {7, QString(50, QChar(u'é')), e, e, e, e}},
         1,
         40},
        {QStringLiteral("beallit"), {ai("beallit"), a("vanbelep", 1)}, {{1, "N"}}, 1, 1},
        {QStringLiteral("felhasznalo"),
         {a("felhasznalo", 20), a("felhasznalo_nev", 20), a("jelszo", 10), a("rendszergazda", 1),
          a("torzsszerkeszt", 1)},
         {{"rendszergazda_hosszu", "Nagy Ödön", "jelszó", "I", "I"}, {"ügyintéző", e, e, "N", "N"}}},
        {QStringLiteral("tulajdonos"),
         {a("tulajdonos", 100), a("telefon", 25), a("mobil", 25), a("fax", 25), a("irsz", 5), a("varos", 25),
          a("cim", 50), a("adoszam", 11), a("bankszamlaszam", 24)},
         {{"Kisvárosi Polgármesteri Hivatal", "06-1-234-5678", e, e, "1234", "Őrbottyán", "Fő utca 1.",
           "12345678-21", "11111111-22222222-333333"}}},
        {QStringLiteral("projekt"),
         // The closed flag as a Paradox logical field.
         {ai("projekt"), a("projekt_nev", 50), {QStringLiteral("lezarva"), pxfLogical, 0}},
         {{1, "Árvízvédelem", false}, {5, "Útfelújítás", true}}},
        {QStringLiteral("munkaszam"),
         {ai("munkaszam"), a("munkaszam_nev", 50), a("lezarva", 1)},
         {{2, "MSZ-2", "N"}}},
        // Wider than the current layout: the town keeps every letter.
        {QStringLiteral("irsz"),
         {n("id"), a("irsz", 4), a("varos", 60)},
         {{1, "1011", "Budapest"}, {2, "9400", "Sopron"}, {3, "4000", QString(60, QChar(u'Ő'))}}},
    };
}

// Writes the tables into `folder` as NAME.DB; `leaveOut` names tables not written.
inline void writeOldParadoxFolder(const QString& folder, const QStringList& leaveOut = {}) {
    for (const ParadoxFixtureTable& t : oldParadoxTables()) {
        if (leaveOut.contains(t.name))
            continue;
        ParadoxWriter writer(QDir(folder).filePath(t.name + QStringLiteral(".DB")), t.columns, 1250,
                             t.keyFields, 0, t.autoIncrement);
        for (const QVariantList& row : t.rows)
            writer.add(row);
    }
}

} // namespace ravaru::test
