/*
 * Reads and writes the program's INI settings. At start-up, readSettingsAndChooseDatabase first
 * brings the Adatbazis list into shape: it migrates an old Utvonal key, or writes the default
 * entries and prepares their folders. It then reads the list, lets the chooser pick an entry and
 * stores that entry's folder in the record. Only after that does it read the remaining keys, each
 * with its default. writeSettings writes the same keys back at shutdown, but takes the window
 * bounds from the given rectangle.
 */
#include "common/settings_io.h"

#include "common/app_paths.h"
#include "common/beall.h"
#include "common/clock.h"
#include "common/ini_file.h"
#include "common/text_routines.h"

#include <QFileInfo>

#include <exception>

namespace ravaru {

namespace {

// Separates the fields of a Database list entry and also ends each entry, as in "name;folder;".
const QString kSeparator = QStringLiteral(";");
// Length of the Mezok mask: a missing key reads as this many 'I' characters, and a stored value is
// padded with spaces or cut to this length.
constexpr int kMaskLength = 17;

// Sections and keys of the settings written at shutdown. The label's left margin lives in the
// section spelled "Barcode", its other keys in "BarCode": one section to the file.
namespace key {
const QString mezokSection = QStringLiteral("Mezok");
const QString mezok = QStringLiteral("Mezok");
const QString barcodeLeftSection = QStringLiteral("Barcode");
const QString barcodeSection = QStringLiteral("BarCode");
const QString vkLeft = QStringLiteral("VK_Left");
const QString vkTop = QStringLiteral("VK_Top");
const QString vkColumn = QStringLiteral("VK_Column");
const QString vkBcLeft = QStringLiteral("VK_BcLeft");
const QString vkHeight = QStringLiteral("VK_Height");
const QString vkHanyadik = QStringLiteral("VK_Hanyadik");
const QString vkTipus = QStringLiteral("VK_Tipus");
const QString vkHova = QStringLiteral("VK_Hova");
const QString alapertek = QStringLiteral("Alapertek");
const QString betumeret = QStringLiteral("Betumeret");
const QString teljesKep = QStringLiteral("TeljesKep");
const QString bal = QStringLiteral("Bal");
const QString felul = QStringLiteral("Felul");
const QString magas = QStringLiteral("Magas");
const QString szeles = QStringLiteral("Szeles");
const QString ev = QStringLiteral("Ev");
const QString archiv = QStringLiteral("Archiv");
const QString mentesUtvonal = QStringLiteral("MentesUtvonal");
const QString mentesDatum = QStringLiteral("MentesDatum");
const QString defaults = QStringLiteral("Defaults");
const QString htmlPath = QStringLiteral("HtmlPath");
const QString utvonal = QStringLiteral("Utvonal");
} // namespace key

// An empty value, or a folder that no longer exists as a directory, gives the fallback. For
// example, an archive folder that was moved away gives paths.archiveFolder().
QString existingFolderOr(const QString& folder, const QString& fallback) {
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : fallback;
}

// A missing preparer is skipped. Any std::exception from the preparer is swallowed so that
// start-up goes on; an exception not derived from std::exception still propagates.
void prepareQuietly(const FolderPreparer& prepare, const QString& folder) {
    if (!prepare)
        return;
    try {
        prepare(folder);
    } catch (const std::exception&) {
        // The chooser refuses a folder that is missing, and opening a broken one reports why.
    }
}

// Reads every setting except the Database list, each key with its default when it is missing. It
// is reached only after a database was chosen, so a cancelled start leaves all these fields at
// their initial values.
void readRemainingSettings(const IniFile& ini, const AppPaths& paths, TBeall& record) {
    const QDate today = Clock::today();
    // leftJustified with truncation on: "IIX" gains 14 spaces to reach 17 characters, and a
    // 20-character value keeps only its first 17.
    record.mezok = ini.readString(key::mezokSection, key::mezok, QString(kMaskLength, QLatin1Char('I')))
                       .leftJustified(kMaskLength, QLatin1Char(' '), true);
    // The left margin is read from "Barcode" and the other label keys from "BarCode".
    // writeSettings uses the same split, so the two functions must change together.
    record.vkLeft = ini.readFloat(key::barcodeLeftSection, key::vkLeft, 10.0);
    record.vkTop = ini.readFloat(key::barcodeSection, key::vkTop, 10.0);
    record.vkColumn = ini.readInteger(key::barcodeSection, key::vkColumn, 4);
    record.vkBcLeft = ini.readFloat(key::barcodeSection, key::vkBcLeft, 2.0);
    record.vkHeight = ini.readFloat(key::barcodeSection, key::vkHeight, 21.2);
    record.vkHanyadik = ini.readInteger(key::barcodeSection, key::vkHanyadik, 1);
    record.vkTipus = ini.readInteger(key::barcodeSection, key::vkTipus, 0);
    record.vkHova = ini.readInteger(key::barcodeSection, key::vkHova, 0);
    record.betumeret = ini.readInteger(key::alapertek, key::betumeret, 9);
    record.teljesKep = ini.readBool(key::alapertek, key::teljesKep, true);
    record.bal = ini.readInteger(key::alapertek, key::bal, 5);
    record.felul = ini.readInteger(key::alapertek, key::felul, 5);
    record.magas = ini.readInteger(key::alapertek, key::magas, 400);
    record.szeles = ini.readInteger(key::alapertek, key::szeles, 640);
    // Date-dependent defaults come from Clock::today(): the current year here, and ten days before
    // today for MentesDatum.
    record.ev = ini.readInteger(key::alapertek, key::ev, today.year());
    record.mentesUtvonal =
        existingFolderOr(ini.readString(key::archiv, key::mentesUtvonal), paths.archiveFolder());
    record.mentesDatum = ini.readDate(key::archiv, key::mentesDatum, today.addDays(-10));
    record.htmlPath = existingFolderOr(ini.readString(key::defaults, key::htmlPath), paths.htmlFolder());
}

} // namespace

QString databaseSection() {
    return QStringLiteral("Adatbazis");
}

QString databaseEntryKey(int number) {
    return QStringLiteral("ConStr%1").arg(number);
}

QString databaseChooserTitle() {
    return QStringLiteral("Ruvavo program adatbázis választás");
}

// Tries ConStr1 to ConStr25 and skips empty or missing keys. With only ConStr1 and ConStr3 set,
// the list has indices 0 and 1, which no longer match the key numbers.
DatabaseList readDatabaseList(const IniFile& ini) {
    DatabaseList list;
    for (int n = 1; n <= kMaxDatabaseEntries; ++n) {
        const QString entry = ini.readString(databaseSection(), databaseEntryKey(n));
        if (entry.isEmpty())
            continue;
        list.entries.append(entry);
        list.names.append(field(kSeparator, entry, 1));
    }
    return list;
}

void prepareDatabaseList(const IniFile& ini, const AppPaths& paths,
                         const FolderPreparer& prepareDefaultFolder) {
    // An old Utvonal key takes priority: its folder is written to ConStr1 as the live entry,
    // overwriting any existing ConStr1. The old key is then deleted, and no default folder is
    // prepared.
    const QString oldFolder = ini.readString(databaseSection(), key::utvonal);
    if (!oldFolder.isEmpty()) {
        ini.writeString(databaseSection(), databaseEntryKey(1),
                        QStringLiteral("1. Éles adatbázis;") + oldFolder + kSeparator);
        ini.deleteKey(databaseSection(), key::utvonal);
        return;
    }
    // An existing ConStr1 means the list is already set up, so nothing is written or prepared.
    if (!ini.readString(databaseSection(), databaseEntryKey(1)).isEmpty())
        return;
    ini.writeString(databaseSection(), databaseEntryKey(1),
                    QStringLiteral("1. Teszt adatbázis;") + paths.testDataFolder() + kSeparator);
    // ConStr2 is written, and its folder prepared, only while it is empty, so an entry the user
    // put there survives.
    const bool writeSecond = ini.readString(databaseSection(), databaseEntryKey(2)).isEmpty();
    if (writeSecond) {
        ini.writeString(databaseSection(), databaseEntryKey(2),
                        QStringLiteral("2. Éles adatbázis;") + paths.liveDataFolder() + kSeparator);
    }
    // Preparation runs after both keys are written, so a failing preparation cannot leave the list
    // half written.
    prepareQuietly(prepareDefaultFolder, paths.testDataFolder());
    if (writeSecond)
        prepareQuietly(prepareDefaultFolder, paths.liveDataFolder());
}

DatabaseChoice readSettingsAndChooseDatabase(const IniFile& ini, const AppPaths& paths, TBeall& record,
                                             const DatabaseChooser& choose,
                                             const FolderPreparer& prepareDefaultFolder) {
    prepareDatabaseList(ini, paths, prepareDefaultFolder);
    const DatabaseList list = readDatabaseList(ini);
    // Any index outside the entry list, -1 included, counts as a cancel. Nothing is then stored in
    // the record and readRemainingSettings is not called.
    const int chosen = choose(list.names, list.entries, databaseChooserTitle());
    if (chosen < 0 || chosen >= list.entries.size())
        return DatabaseChoice::Cancelled;
    // Takes the second field of the chosen entry, which is its folder: "Name;/data/test;" gives
    // "/data/test".
    record.adatbazis = field(kSeparator, list.entries.at(chosen), 2);
    readRemainingSettings(ini, paths, record);
    return DatabaseChoice::Chosen;
}

// Bal, Felul, Magas and Szeles come from mainWindow, not from the record, whose values for them
// are only the ones read at start-up. The Adatbazis keys are never touched here.
void writeSettings(const IniFile& ini, const TBeall& record, const QRect& mainWindow) {
    ini.writeString(key::mezokSection, key::mezok, record.mezok);
    ini.writeFloat(key::barcodeLeftSection, key::vkLeft, record.vkLeft);
    ini.writeFloat(key::barcodeSection, key::vkTop, record.vkTop);
    ini.writeInteger(key::barcodeSection, key::vkColumn, record.vkColumn);
    ini.writeFloat(key::barcodeSection, key::vkBcLeft, record.vkBcLeft);
    ini.writeFloat(key::barcodeSection, key::vkHeight, record.vkHeight);
    ini.writeInteger(key::barcodeSection, key::vkHanyadik, record.vkHanyadik);
    ini.writeInteger(key::barcodeSection, key::vkTipus, record.vkTipus);
    ini.writeInteger(key::barcodeSection, key::vkHova, record.vkHova);
    ini.writeInteger(key::alapertek, key::betumeret, record.betumeret);
    ini.writeBool(key::alapertek, key::teljesKep, record.teljesKep);
    ini.writeInteger(key::alapertek, key::ev, record.ev);
    ini.writeString(key::archiv, key::mentesUtvonal, record.mentesUtvonal);
    ini.writeDate(key::archiv, key::mentesDatum, record.mentesDatum);
    ini.writeString(key::defaults, key::htmlPath, record.htmlPath);
    ini.writeInteger(key::alapertek, key::bal, mainWindow.x());
    ini.writeInteger(key::alapertek, key::felul, mainWindow.y());
    ini.writeInteger(key::alapertek, key::magas, mainWindow.height());
    ini.writeInteger(key::alapertek, key::szeles, mainWindow.width());
}

} // namespace ravaru
