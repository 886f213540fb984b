/*
 * Holds the fixed descriptions of the master list windows and of the clients list. numberAndName
 * and nameOnly fill in the fields those master lists share from a few arguments, buildMasters
 * makes the five master descriptions and buildClients the clients one. masterDescription and
 * clientDescription build them on first call and hand out references to the stored values from
 * then on. In every description the key field is named like the table, and the name field is the
 * table name with "_nev" after it.
 */
#include "master/list_description.h"

namespace ravaru {

namespace {

QString text(const char16_t* s) {
    return QString::fromUtf16(s);
}

// Action names in menu order, an empty string marking a separator; every list uses it except the
// projects list, which sets its own.
const QStringList kMenu{QStringLiteral("aUj"),      QStringLiteral("aSzerkeszt"),
                        QStringLiteral("aTorol"),   QString(),
                        QStringLiteral("aKereso"),  QString(),
                        QStringLiteral("aElfogad"), QStringLiteral("aBezar")};
const QString kDeleteRow = QStringLiteral("Sor törlése");
const QString kDelete = QStringLiteral("Töröl");

// A member whose list shows its number and name and re-sorts on a click on a column title.
ListDescription numberAndName(const char* form, const char16_t* title, const char16_t* caption,
                              const char* table, bool keyAssigned, const char16_t* keyTitle,
                              const char16_t* nameTitle, const char16_t* dialogTitle,
                              QVector<EditField> dialogFields) {
    // Shown columns: key and name; keyAssigned says whether the table or the user gives the key.
    ListDescription d;
    d.formName = QString::fromLatin1(form);
    d.title = text(title);
    d.caption = text(caption);
    d.table = QString::fromLatin1(table);
    // For table "statusz" the key field is "statusz" and the name field "statusz_nev".
    d.keyField = d.table;
    d.keyAssigned = keyAssigned;
    d.nameField = d.table + QStringLiteral("_nev");
    d.initialOrder = d.keyField;
    // The shares add up to 1.0: in a grid 640 pixels wide, 600 remain after the frame, giving 198
    // and 402 pixels.
    d.columns = {{d.keyField, text(keyTitle), 0.33}, {d.nameField, text(nameTitle), 0.67}};
    d.headerClick = HeaderClick::Resort;
    // Here both the command text and its hint are "Sor törlése"; nameOnly lists show the shorter
    // "Töröl".
    d.deleteText = kDeleteRow;
    d.deleteHint = kDeleteRow;
    d.contextMenu = kMenu;
    // For form "frm_TorzsStatusz" the dialog is named "frm_TorzsStatusz_Szerkeszt".
    d.dialogName = d.formName + QStringLiteral("_Szerkeszt");
    d.dialogTitle = text(dialogTitle);
    d.dialogFields = std::move(dialogFields);
    return d;
}

// A member whose list shows only the name, in name order.
ListDescription nameOnly(const char* form, const char16_t* title, const char* table,
                         const char16_t* columnTitle, HeaderClick headerClick, const char16_t* dialogTitle) {
    // keyAssigned keeps its default true here, so the table gives the key and the dialog edits
    // only the name.
    ListDescription d;
    d.formName = QString::fromLatin1(form);
    d.title = text(title);
    d.caption = d.title;
    d.table = QString::fromLatin1(table);
    d.keyField = d.table;
    d.nameField = d.table + QStringLiteral("_nev");
    d.initialOrder = d.nameField;
    // A single column holding the whole width.
    d.columns = {{d.nameField, text(columnTitle), 1.0}};
    d.headerClick = headerClick;
    d.deleteText = kDelete;
    d.deleteHint = kDeleteRow;
    d.contextMenu = kMenu;
    d.dialogName = d.formName + QStringLiteral("_Szerkeszt");
    d.dialogTitle = text(dialogTitle);
    d.dialogFields = {{d.nameField, text(columnTitle)}};
    return d;
}

QVector<ListDescription> buildMasters() {
    // The status key is given by the table, so its dialog edits only the name.
    ListDescription status = numberAndName("frm_TorzsStatusz", u"Statuszok", u"Státuszok", "statusz", true,
                                           u"Státusz kód", u"Státusz", u"Státusz szerkesztés",
                                           {{QStringLiteral("statusz_nev"), text(u"Státusz neve")}});
    // keyAssigned is false: the user types the group's key, so its dialog has the key field before
    // the name.
    ListDescription group = numberAndName("frm_TorzsCsoport", u"Csoportok", u"Csoportok", "csoport", false,
                                          u"csoport", u"csoport neve", u"Csoport szerkesztés",
                                          {{QStringLiteral("csoport"), QStringLiteral("csoport")},
                                           {QStringLiteral("csoport_nev"), text(u"csoport neve")}});
    ListDescription type = nameOnly("frm_TorzsTipus", u"Típusok", "tipus", u"típus", HeaderClick::FocusSearch,
                                    u"Típus szerkesztés");
    ListDescription job = nameOnly("frm_TorzsMunkaszam", u"Munkaszámok", "munkaszam", u"munkaszám",
                                   HeaderClick::FocusSearch, u"Munkaszám szerkesztés");
    ListDescription project = nameOnly("frm_TorzsProject", u"Projektek", "projekt", u"projekt",
                                       HeaderClick::Nothing, u"Projekt szerkesztés");
    // Projects put "Elfogad" and "Bezar" first, ahead of the editing commands.
    project.contextMenu = {
        QStringLiteral("aElfogad"), QStringLiteral("aBezar"),     QString(),
        QStringLiteral("aUj"),      QStringLiteral("aSzerkeszt"), QStringLiteral("aTorol")};
    // In the order of MasterTable.
    return {status, group, type, job, project};
}

ListDescription buildClients() {
    ListDescription d;
    d.formName = QStringLiteral("frm_TorzsUgyfel");
    d.title = text(u"Ügyfelek");
    d.caption = d.title;
    d.table = QStringLiteral("ugyfel");
    d.keyField = d.table;
    d.nameField = QStringLiteral("ugyfel_nev");
    d.initialOrder = d.nameField;
    // While the search box is empty only rows with a key above 0 are shown.
    d.baseCondition = QStringLiteral("ugyfel>0");
    // The search text filters on name, contact person and contact, not only on the sort field.
    d.searchFields = {QStringLiteral("ugyfel_nev"), QStringLiteral("ui"), QStringLiteral("kapcsolat")};
    d.columns = {{QStringLiteral("ugyfel_nev"), text(u"ügyfél"), 0.30},
                 {QStringLiteral("irsz"), QStringLiteral("irsz"), 0.07},
                 {QStringLiteral("varos"), text(u"város"), 0.18},
                 {QStringLiteral("cim"), text(u"cím"), 0.25},
                 {QStringLiteral("ui"), text(u"ügyintéző"), 0.20}};
    d.headerClick = HeaderClick::Resort;
    d.deleteText = kDeleteRow;
    d.deleteHint = kDeleteRow;
    d.contextMenu = kMenu;
    // SearchResult: on an empty list editing, deleting and accepting do nothing, and after a
    // deletion the first row becomes current.
    d.rowsKind = ListRowsKind::SearchResult;
    d.dialogName = QStringLiteral("frm_TorzsUgyfel_Szerkeszt");
    d.dialogTitle = text(u"Ügyfél szerkesztés");
    // The third value true marks the name for large bold type.
    d.dialogFields = {{QStringLiteral("ugyfel_nev"), text(u"ügyfél"), true},
                      {QStringLiteral("ui"), QStringLiteral("ü.i.")},
                      {QStringLiteral("irsz"), QStringLiteral("irsz")},
                      {QStringLiteral("varos"), text(u"város")},
                      {QStringLiteral("cim"), text(u"cím")}};
    return d;
}

} // namespace

const ListDescription& masterDescription(MasterTable table) {
    // Built once on first call; indexed by the enum's value, so buildMasters must return the
    // descriptions in MasterTable's order.
    static const QVector<ListDescription> all = buildMasters();
    return all.at(static_cast<int>(table));
}

const ListDescription& clientDescription() {
    static const ListDescription clients = buildClients();
    return clients;
}

} // namespace ravaru
