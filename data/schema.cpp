/*
 * Holds the registry's table definitions as data and turns them into CREATE TABLE and CREATE INDEX
 * statements. buildTables describes each table with small helpers for field and index entries.
 * tables() builds that list once, on its first call, into a function-local const static, so the
 * pointers that table() and Table::field() return stay valid for the program's run. dateColumns
 * gathers DATE field names across all tables. The statement builders take a Table, and for indexes
 * also the Backend, because one index is made on SQLite alone.
 */
#include "data/schema.h"

namespace ravaru::schema {

namespace {

// Char fields carry a width. The other helpers give 0, which fieldTypeSql does not use for those
// types.
Field chr(const char* name, int width) {
    return {QString::fromLatin1(name), FieldType::Char, width};
}
Field num(const char* name) {
    return {QString::fromLatin1(name), FieldType::Int, 0};
}
Field date(const char* name) {
    return {QString::fromLatin1(name), FieldType::Date, 0};
}
Field autoinc(const char* name) {
    return {QString::fromLatin1(name), FieldType::AutoInc, 0};
}
// Makes an ascending, case-insensitive index on one field. Indexes that differ from this are
// written out below as full Index values, in the order name, field, descending, caseInsensitive,
// sqliteOnly.
Index idx(const char* name, const char* field) {
    return {QString::fromLatin1(name), QString::fromLatin1(field), false, true};
}

QVector<Table> buildTables() {
    // Tables are appended in creation order. For ravaru the key is the pair ravaru, ev, so a
    // sequence number is unique only within its year. idx_desc is its one descending index, and
    // idx_ev_irany_kereso is the one marked SQLite-only.
    QVector<Table> t;

    // The last field, kereso, holds the eight fields of the quick search folded to upper case
    // (data/search_text.h).
    t.append({QStringLiteral("ravaru"),
              Origin::Existing,
              {num("ravaru"),
               num("ev"),
               num("az1"),
               num("az2"),
               chr("targy", 255),
               chr("gyujtos", 1),
               chr("kitol", 100),
               chr("hova", 100),
               chr("tarolo", 50),
               date("dat_erk"),
               date("dat_hatid"),
               date("dat_megorzes"),
               chr("intezkedesre", 100),
               chr("hivszam", 50),
               chr("tetelszam", 50),
               chr("torolve", 1),
               date("dat_figy"),
               chr("figy_szoveg", 100),
               chr("nyomtatni", 1),
               num("projekt"),
               chr("projekt_nev", 50),
               num("munkaszam"),
               chr("munkaszam_nev", 50),
               num("irany"),
               num("tipus"),
               chr("filenev", 128),
               num("csoport"),
               chr("csoport_nev", 25),
               chr("kiadva", 1),
               date("dat_kiadva"),
               chr("kiadva_kinek", 25),
               chr("felhasznalo", 15),
               chr("filenev2", 128),
               chr("filenev3", 128),
               num("statusz"),
               chr("kereso", 2000)},
              {QStringLiteral("ravaru"), QStringLiteral("ev")},
              {{QStringLiteral("idx_desc"), QStringLiteral("ravaru"), true, false},
               idx("idx_nyomtatni", "nyomtatni"),
               idx("idx_targy", "targy"),
               idx("idx_kitol", "kitol"),
               idx("idx_hova", "hova"),
               idx("idx_tarolo", "tarolo"),
               idx("idx_dat_erk", "dat_erk"),
               idx("idx_dat_hatid", "dat_hatid"),
               idx("idx_intezkedesre", "intezkedesre"),
               // The registry list reads one year, often one direction, in sequence order.
               {QStringLiteral("idx_ev_ravaru"), QStringLiteral("ev,ravaru"), false, false},
               {QStringLiteral("idx_ev_irany_ravaru"), QStringLiteral("ev,irany,ravaru"), false, false},
               // A list sorted by sender or addressee finds the row of a typed beginning and
               // counts the rows before it on the index alone.
               {QStringLiteral("idx_ev_irany_kitol"), QStringLiteral("ev,irany,kitol,ravaru"), false, false},
               {QStringLiteral("idx_ev_irany_hova"), QStringLiteral("ev,irany,hova,ravaru"), false, false},
               // The quick search counts the matching records of a year on this index alone.
               {QStringLiteral("idx_ev_irany_kereso"), QStringLiteral("ev,irany,kereso"), false, false, true},
               // Next main and sub numbers: the highest of a year, of a main number.
               {QStringLiteral("idx_ev_az1_az2"), QStringLiteral("ev,az1,az2"), false, false}},
              {}});

    // An Upgrade table with an AUTOINC key. Its three seed rows leave the key for the store to
    // generate, and kesz is 'I' only on the third row.
    t.append({QStringLiteral("statusz"),
              Origin::Upgrade,
              {autoinc("statusz"), chr("statusz_nev", 25), chr("kesz", 1)},
              {QStringLiteral("statusz")},
              {idx("idx_statusz_nev", "statusz_nev")},
              {QStringLiteral("INSERT INTO statusz (statusz_nev,kesz) VALUES ('Beérkezett','N');"),
               QStringLiteral("INSERT INTO statusz (statusz_nev,kesz) VALUES ('Feldolgozás alatt','N');"),
               QStringLiteral("INSERT INTO statusz (statusz_nev,kesz) VALUES ('Kész','I');")}});

    // No seed rows, so a new store starts with no tipus entries.
    t.append({QStringLiteral("tipus"),
              Origin::Upgrade,
              {autoinc("tipus"), chr("tipus_nev", 25)},
              {QStringLiteral("tipus")},
              {idx("idx_tipus_nev", "tipus_nev")},
              {}});

    // Unlike the other small lookup tables, its key is a plain INT, so the seed row gives the
    // value 0 itself.
    t.append({QStringLiteral("csoport"),
              Origin::Upgrade,
              {num("csoport"), chr("csoport_nev", 25)},
              {QStringLiteral("csoport")},
              {idx("idx_csoport_nev", "csoport_nev")},
              {QStringLiteral("INSERT INTO csoport (csoport,csoport_nev) VALUES (0,'Alap csoport');")}});

    // projekt and munkaszam share one shape: an AUTOINC key, a 50-character name and a
    // one-character lezarva. ravaru has its own projekt_nev and munkaszam_nev fields of the same
    // width beside the numbers.
    t.append({QStringLiteral("projekt"),
              Origin::Existing,
              {autoinc("projekt"), chr("projekt_nev", 50), chr("lezarva", 1)},
              {QStringLiteral("projekt")},
              {idx("idx_projekt_nev", "projekt_nev")},
              {}});

    t.append({QStringLiteral("munkaszam"),
              Origin::Existing,
              {autoinc("munkaszam"), chr("munkaszam_nev", 50), chr("lezarva", 1)},
              {QStringLiteral("munkaszam")},
              {idx("idx_munkaszam_nev", "munkaszam_nev")},
              {}});

    // Five secondary indexes cover the name and address fields; kapcsolat has none.
    t.append({QStringLiteral("ugyfel"),
              Origin::Existing,
              {autoinc("ugyfel"), chr("ugyfel_nev", 50), chr("irsz", 5), chr("varos", 25), chr("cim", 50),
               chr("ui", 50), chr("kapcsolat", 50)},
              {QStringLiteral("ugyfel")},
              {idx("idx_ugyfel_nev", "ugyfel_nev"), idx("idx_irsz", "irsz"), idx("idx_varos", "varos"),
               idx("idx_cim", "cim"), idx("idx_ui", "ui")},
              {}});

    // Keyed by a plain INT id, with no secondary index and no seed rows.
    t.append({QStringLiteral("irsz"),
              Origin::Existing,
              {num("id"), chr("irsz", 10), chr("varos", 50)},
              {QStringLiteral("id")},
              {},
              {}});

    // Links ravaru and ugyfel by their numbers only. It holds no ev and has no index beyond its
    // AUTOINC key.
    t.append({QStringLiteral("ravaru_ugyfel"),
              Origin::Upgrade,
              {autoinc("ravaru_ugyfel"), num("ravaru"), num("ugyfel"), date("datum")},
              {QStringLiteral("ravaru_ugyfel")},
              {},
              {}});

    // Its AUTOINC key is azon, not a field named after the table as in the other AUTOINC tables.
    t.append({QStringLiteral("vkod"),
              Origin::Upgrade,
              {autoinc("azon"), chr("vkod", 7), chr("vkod_nev", 50)},
              {QStringLiteral("azon")},
              {},
              {}});

    // User codes here are 20 characters wide, while ravaru.felhasznalo holds 15, the width
    // newRecordDefaults cuts to.
    t.append({QStringLiteral("felhasznalo"),
              Origin::Existing,
              {chr("felhasznalo", 20), chr("felhasznalo_nev", 20), chr("jelszo", 10), chr("rendszergazda", 1),
               chr("torzsszerkeszt", 1), chr("jelszo_hash", 128)},
              {QStringLiteral("felhasznalo")},
              {},
              {}});

    // The one seed row sets elvalaszto to '/', the same character displayIdentifier falls back to
    // for an empty separator.
    t.append({QStringLiteral("beallit"),
              Origin::Existing,
              {autoinc("beallit"), chr("vanbelep", 1), chr("elvalaszto", 1)},
              {QStringLiteral("beallit")},
              {},
              {QStringLiteral("INSERT INTO beallit (vanbelep,elvalaszto) VALUES ('N','/');")}});

    // The change history: one row per change of a record, a client, a master row or a user,
    // chained by hashes (data/history.h). The key is the row's place in the chain.
    t.append({QStringLiteral("naplo"),
              Origin::Upgrade,
              {num("naplo"), chr("idopont", 23), chr("felhasznalo", 20), chr("gep", 64), chr("fajta", 20),
               chr("tabla", 20), chr("kulcs", 40), chr("adatok", 32000), chr("hash", 64)},
              {QStringLiteral("naplo")},
              {{QStringLiteral("idx_naplo_kulcs"), QStringLiteral("tabla,kulcs,naplo"), false, false},
               {QStringLiteral("idx_naplo_idopont"), QStringLiteral("idopont"), false, false}},
              {}});

    // Built as a variable so that keyMayBeEmpty can be set before it is appended. Its seed row
    // inserts an empty tulajdonos, and createTableSql then writes UNIQUE instead of PRIMARY KEY.
    Table owner{QStringLiteral("tulajdonos"),
                Origin::Existing,
                {chr("tulajdonos", 100), chr("telefon", 25), chr("mobil", 25), chr("fax", 25), chr("irsz", 5),
                 chr("varos", 25), chr("cim", 50), chr("adoszam", 11), chr("bankszamlaszam", 24)},
                {QStringLiteral("tulajdonos")},
                {},
                {QStringLiteral("INSERT INTO tulajdonos (tulajdonos) VALUES ('');")}};
    owner.keyMayBeEmpty = true;
    t.append(owner);
    return t;
}

} // namespace

// A linear search without letter case. It returns a pointer into this Table's own vector, valid
// while the Table lives.
const Field* Table::field(const QString& fieldName) const {
    for (const Field& f : fields)
        if (f.name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

const QVector<Table>& tables() {
    // C++ runs this initialisation once, even when the first calls are concurrent. The vector is
    // const afterwards, so pointers into it never move.
    static const QVector<Table> all = buildTables();
    return all;
}

// Table names compare without letter case; an unknown name gives nullptr.
const Table* table(const QString& name) {
    for (const Table& t : tables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// Names are gathered across all tables, so a name counts as a date column wherever it appears as
// DATE. The set holds each name once.
QSet<QString> dateColumns() {
    QSet<QString> names;
    for (const Table& t : tables())
        for (const Field& f : t.fields)
            if (f.type == FieldType::Date)
                names.insert(f.name);
    return names;
}

// The switch covers every FieldType. The return after it is reached only for a value outside the
// enum.
QString fieldTypeSql(const Field& f) {
    switch (f.type) {
    case FieldType::Int:
        return QStringLiteral("INT");
    case FieldType::Char:
        return QStringLiteral("CHAR(%1)").arg(f.width);
    case FieldType::Date:
        return QStringLiteral("DATE");
    case FieldType::AutoInc:
        return QStringLiteral("AUTOINC");
    }
    return {};
}

QString createTableSql(const Table& table) {
    // Example for tipus: "CREATE TABLE tipus(", then " tipus AUTOINC," and " tipus_nev CHAR(25),",
    // then "PRIMARY KEY (tipus));", joined by newlines. The key line closes the list, which is why
    // every field line can end with a comma.
    QStringList lines{QStringLiteral("CREATE TABLE %1(").arg(table.name)};
    for (const Field& f : table.fields)
        lines.append(QStringLiteral(" %1 %2,").arg(f.name, fieldTypeSql(f)));
    const QString key = table.keyMayBeEmpty ? QStringLiteral("UNIQUE") : QStringLiteral("PRIMARY KEY");
    lines.append(QStringLiteral("%1 (%2));").arg(key, table.primaryKey.join(QLatin1Char(','))));
    return lines.join(QLatin1Char('\n'));
}

// Indexes not marked sqliteOnly are made on every backend.
bool hasIndex(const Index& index, Backend backend) {
    return !index.sqliteOnly || backend == Backend::Sqlite;
}

// Covers only the listed secondary indexes; the key comes from createTableSql. Example:
// idx_ev_irany_kitol gives "CREATE INDEX idx_ev_irany_kitol ON ravaru (ev,irany,kitol,ravaru);",
// and idx_desc gets " DESC" after its field.
QStringList createIndexSql(const Table& table, Backend backend) {
    QStringList out;
    for (const Index& i : table.indexes)
        if (hasIndex(i, backend))
            out.append(
                QStringLiteral("CREATE INDEX %1 ON %2 (%3%4);")
                    .arg(i.name, table.name, i.field, i.descending ? QStringLiteral(" DESC") : QString()));
    return out;
}

} // namespace ravaru::schema
