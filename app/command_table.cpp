/*
 * Describes every main-window command once, as a list of Command records built on the first
 * request and kept for the rest of the run. Each entry gives, in order, the action name, caption,
 * category, shortcuts, hint and picture. The main window turns each entry into a disabled action
 * and looks it up by name, so names must stay unique and must match the names its menus, toolbars
 * and command handlers use. An empty hint makes the caption serve as tooltip and status tip.
 */
#include "app/command_table.h"

#include "app/pictures.h"

namespace ravaru {

namespace {

// Turns each Latin-1 text into one key sequence, in the order given, and the first becomes the
// primary shortcut. For example {"Ctrl+F", "Ctrl+T"} gives one command two alternative shortcuts,
// and an empty list leaves a command with none.
QList<QKeySequence> keys(std::initializer_list<const char*> sequences) {
    QList<QKeySequence> out;
    for (const char* s : sequences)
        out.append(QKeySequence(QString::fromLatin1(s)));
    return out;
}

// The pictures made here need the application object to exist. This only runs when commandTable is
// first called, never during static initialisation.
QList<Command> buildTable() {
    // Category texts are defined once, so every command of a group carries an identical string in
    // its category property.
    const QString main = QStringLiteral("Zedaruviduv");
    const QString search = QStringLiteral("Keresés");
    const QString tools = QStringLiteral("Eszközök");
    const QString prints = QStringLiteral("Nyomtatások");
    const QString marking = QStringLiteral("Nyomtatásra");
    const QString master = QStringLiteral("Törzsadatok");
    const QString system = QStringLiteral("Rendszer");
    const QString help = QStringLiteral("Súgó");
    // Default-constructed, so the two font-size commands carry an empty category.
    const QString none;
    using enum QStyle::StandardPixmap;
    // Shorthand for an icon taken from the widget style's standard pictures through
    // pictures::standard.
    const auto styled = [](QStyle::StandardPixmap which) { return pictures::standard(which); };
    // Icon made from a short text in a colour, as used for the year, user, query, mail and
    // font-size commands.
    const auto letters = [](const QString& text, const QColor& colour) {
        return pictures::letters(text, colour);
    };
    const QIcon reminder = pictures::reminderIcon();
    // Made once and shared: the print, detailed-list and print-marking commands all show this
    // printer picture.
    const QIcon printer = pictures::printMarkIcon();
    // Braced initialisers fill Command's fields in declaration order. An empty {} for shortcuts,
    // hint or icon means none, and the main window uses the caption wherever the hint is empty.
    return {
        {"aUj", QStringLiteral("Új"), main, keys({"Ins"}), {}, styled(SP_FileIcon)},
        {"aSzerkeszt",
         QStringLiteral("Szerkeszt"),
         main,
         keys({"F2"}),
         {},
         styled(SP_FileDialogDetailedView)},
        {"aTorol", QStringLiteral("Töröl"), main, keys({"Ctrl+Del"}), {}, styled(SP_TrashIcon)},
        {"aNyomtatkep",
         QStringLiteral("Nyomtatási kép"),
         main,
         keys({"Ctrl+K"}),
         {},
         styled(SP_FileDialogContentsView)},
        {"aNyomtat", QStringLiteral("Nyomtat"), main, keys({"Ctrl+P"}), {}, printer},
        {"aExcel", QStringLiteral("Excelbe..."), main, keys({"Ctrl+E"}), QStringLiteral("Excelbe"), {}},
        {"aHtml", QStringLiteral("HTML export"), main, keys({"Ctrl+H"}), {}, {}},
        {"aEvMegad",
         QStringLiteral("Év megadása"),
         main,
         {},
         {},
         letters(QStringLiteral("É"), QColor(40, 110, 180))},
        {"aBezar", QStringLiteral("Bezár"), main, {}, {}, styled(SP_DialogCloseButton)},
        {"aBejovo", QStringLiteral("Bejövő"), main, keys({"F6"}), {}, {}},
        {"aKimeno", QStringLiteral("Kimenő"), main, keys({"F7"}), {}, {}},
        {"aEgyeb", QStringLiteral("Egyéb"), main, {}, {}, {}},
        {"aOsszes", QStringLiteral("Összes"), main, keys({"F8"}), {}, {}},
        {"aStatusz", QStringLiteral("Státusz"), main, {}, {}, styled(SP_DialogApplyButton)},
        {"aKeresReszletes", QStringLiteral("Keres"), search, keys({"Ctrl+F", "Ctrl+T"}),
         QStringLiteral("Részletes keresés"), styled(SP_FileDialogContentsView)},
        {"aSzur", QStringLiteral("Szűrés"), search, keys({"Ctrl+S"}), QStringLiteral("Szűrés a mai napra"),
         styled(SP_FileDialogListView)},
        {"aKeres0", QStringLiteral("Normál keresés"), search, {}, {}, {}},
        {"aKeres1", QStringLiteral("Szűrés mód"), search, {}, {}, {}},
        {"aFigyelmeztet", QStringLiteral("Figyelem!"), tools, keys({"F9"}),
         QStringLiteral("Figyelmeztetés beállítása"), reminder},
        {"aKiad", QStringLiteral("Kiadás"), tools, keys({"F4"}), QStringLiteral("Kiadás (kihelyezés)"),
         styled(SP_ArrowRight)},
        {"aVissza", QStringLiteral("Visszavét"), tools, keys({"Shift+F4"}), {}, styled(SP_ArrowLeft)},
        {"aNyomReszletes", QStringLiteral("Részletes lista"), prints, keys({"Ctrl+R"}), {}, printer},
        {"aNyomAtvevo", QStringLiteral("Átvevőlista"), prints, keys({"Ctrl+Shift+P"}), {}, {}},
        {"aKiadott", QStringLiteral("Kiadott tételek"), prints, {}, {}, {}},
        {"aBoritek",
         QStringLiteral("Boríték"),
         prints,
         keys({"Ctrl+I"}),
         QStringLiteral("Boríték nyomtatás"),
         {}},
        {"aAjanlott",
         QStringLiteral("Ajánlott..."),
         prints,
         keys({"Ctrl+Shift+I"}),
         QStringLiteral("Ajánlott szelvény kitöltés"),
         {}},
        {"aVKod",
         QStringLiteral("Vonalkód"),
         prints,
         keys({"Ctrl+F9"}),
         QStringLiteral("Vonalkód nyomtatás"),
         {}},
        {"aNyomniJelol", QStringLiteral("Jelöl"), marking, keys({"F3"}), QStringLiteral("Nyomtatásra jelöl"),
         printer},
        {"aNyomniMegszuntet", QStringLiteral("Jelölések megszűntetése"), marking, {}, {}, {}},
        {"aSzurFoszam", QStringLiteral("Főszám szűrése"), marking, {}, {}, {}},
        {"aSzurSorszam", QStringLiteral("Sorszám tartomány szűrése"), marking, {}, {}, {}},
        {"aSzurBejovo", QStringLiteral("Bejövő levelek szűrése"), marking, {}, {}, {}},
        {"aSzurKimeno", QStringLiteral("Kimenő levelek szűrése"), marking, {}, {}, {}},
        {"aSzurProjekt", QStringLiteral("Projekt szűrésre jelölés"), marking, {}, {}, {}},
        {"aSzurMunkaszam", QStringLiteral("Munkaszám szűrésre jelölés"), marking, {}, {}, {}},
        {"aSzurUgyfel1", QStringLiteral("Ügyfél szűrése (kitől)"), marking, {}, {}, {}},
        {"aSzurUgyfel2", QStringLiteral("Ügyfél szűrése (kinek)"), marking, {}, {}, {}},
        {"aSzurIdoszak", QStringLiteral("Szűrés időszakra"), marking, {}, {}, {}},
        {"aCsoport", QStringLiteral("Csoportok"), master, {}, {}, {}},
        {"aProjekt", QStringLiteral("Pojektek"), master, {}, {}, {}},
        {"aMunkaszam", QStringLiteral("Munkaszámok"), master, {}, {}, {}},
        {"aTipus", QStringLiteral("Dokumentum típusok"), master, {}, {}, {}},
        {"aTorzsStatusz", QStringLiteral("Státuszok"), master, {}, {}, {}},
        {"aUgyfel", QStringLiteral("Ügyfelek"), master, {}, {}, {}},
        {"aFelhasznalo",
         QStringLiteral("Felhasználók"),
         system,
         {},
         {},
         letters(QStringLiteral("F"), QColor(120, 80, 160))},
        {"aSQL",
         QStringLiteral("Szabad lekérdezés"),
         system,
         {},
         {},
         letters(QStringLiteral("S"), QColor(30, 130, 100))},
        {"aNaplo", QStringLiteral("Napló"), system, {}, {}, {}},
        {"aAdatbazis", QStringLiteral("Adatbázisok"), system, {}, {}, {}},
        {"aArchiv", QStringLiteral("Adatbázis archiválása"), system, {}, {}, styled(SP_DriveHDIcon)},
        {"aBeallit", QStringLiteral("Beállítások"), system, {}, {}, styled(SP_FileDialogInfoView)},
        {"aSugo", QStringLiteral("Súgó"), help, keys({"F1"}), {}, styled(SP_DialogHelpButton)},
        {"aFontos", QStringLiteral("Fontos információk"), help, {}, {}, {}},
        {"aHonlap", QStringLiteral("A Ravaru honlapja"), help, {}, {}, styled(SP_DriveNetIcon)},
        {"aLevel",
         QStringLiteral("Levél a fejlesztőknek"),
         help,
         {},
         {},
         letters(QStringLiteral("@"), QColor(200, 120, 30))},
        {"aUjdonsag", QStringLiteral("Újdonságok"), help, {}, {}, styled(SP_MessageBoxInformation)},
        {"aNevjegy", QStringLiteral("Névjegy"), help, {}, {}, {}},
        {"aBetuNovel",
         QStringLiteral("Betűméret növelése"),
         none,
         keys({"F11"}),
         {},
         letters(QStringLiteral("A+"), QColor(90, 90, 90))},
        {"aBetuCsokkent",
         QStringLiteral("Betűméret csökkentése"),
         none,
         keys({"F12"}),
         {},
         letters(QStringLiteral("A-"), QColor(90, 90, 90))},
    };
}

} // namespace

// Returns the same list on every call. The function-local static is built by buildTable on the
// first call only, and the language makes that initialisation happen exactly once even when
// several threads call at the same time. The returned reference stays valid until the program
// ends.
const QList<Command>& commandTable() {
    static const QList<Command> table = buildTable();
    return table;
}

} // namespace ravaru
