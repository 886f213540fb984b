/*
 * Checks the IniFile reader and writer against real files: case-insensitive section and key names,
 * integer, bool, decimal and date parsing under the default locale, keeping lines it does not own,
 * encoding and line-end handling, and failure on paths it cannot write. Every test works on its
 * own file inside one temporary folder. The file is named after the test function and removed
 * before each run, so rows of a data-driven test never see each other's file. Expected bytes are
 * read back raw and compared exactly, so any change in how the writer formats lines shows up here.
 */
#include "common/app_error.h"
#include "common/ini_file.h"
#include "tests/fixtures/full_disk.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace ravaru;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares equal to empty
// contents; the new-file row of the full-disk test relies on this.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes raw bytes with no encoding step, so tests can place any encoding and line ends on disk. A
// failed QVERIFY or QCOMPARE here records the failure and returns from this helper only.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class TestIniFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of the current test's file, set anew by init before every test function and every data
    // row.
    QString m_path;

private Q_SLOTS:
    // The Hungarian default locale makes decimals use a comma and dates the Hungarian short
    // format; dateRoundTrip changes it for one row and puts it back.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    }

    void init() {
        // Rows of one data-driven test share this name, so removing the file here gives each row a
        // fresh start.
        m_path = m_dir.filePath(QStringLiteral("%1.ini").arg(QTest::currentTestFunction()));
        QFile::remove(m_path);
    }

    void newFileInNewFolder() {
        // Neither parent folder exists yet, so the first write has to create both.
        const QString path = m_dir.filePath(QStringLiteral("new/folder/Ravaru.ini"));
        IniFile(path).writeString(QStringLiteral("Adatbazis"), QStringLiteral("ConStr1"),
                                  QStringLiteral("a;b;"));
        // A second, separate IniFile object appends a new section to the file the first one
        // created; a newly made file gets LF line ends.
        IniFile(path).writeString(QStringLiteral("Alapertek"), QStringLiteral("Ev"), QStringLiteral("2024"));
        QCOMPARE(readAll(path), QByteArray("[Adatbazis]\nConStr1=a;b;\n[Alapertek]\nEv=2024\n"));
    }

    void namesIgnoreLetterCase() {
        const IniFile ini(m_path);
        ini.writeFloat(QStringLiteral("Barcode"), QStringLiteral("VK_Left"), 10);
        ini.writeFloat(QStringLiteral("BarCode"), QStringLiteral("VK_Top"), 10);
        ini.writeString(QStringLiteral("BARCODE"), QStringLiteral("vk_left"), QStringLiteral("12"));
        // The first spelling written for a section or key is kept: later writes under other letter
        // cases update the same line. VK_Left goes from 10 to 12 and keeps its casing, and only
        // one [Barcode] section exists.
        QCOMPARE(readAll(m_path), QByteArray("[Barcode]\nVK_Left=12\nVK_Top=10\n"));
        QCOMPARE(ini.readString(QStringLiteral("barcode"), QStringLiteral("VK_TOP")), QStringLiteral("10"));
        // keys returns names as stored and in file order, whatever case the query uses.
        QCOMPARE(ini.keys(QStringLiteral("bArCoDe")), QStringList({"VK_Left", "VK_Top"}));
        QVERIFY(ini.valueExists(QStringLiteral("Barcode"), QStringLiteral("vk_top")));
        QVERIFY(!ini.valueExists(QStringLiteral("Barcode"), QStringLiteral("VK_Column")));
    }

    // Every row that is not a whole integer in range expects the default 7 that readsInteger
    // passes in.
    void readsInteger_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("expected");
        QTest::newRow("decimal") << QByteArray("42") << 42;
        QTest::newRow("negative") << QByteArray("-5") << -5;
        // Blanks on both sides of the digits are tolerated.
        QTest::newRow("spaces around") << QByteArray("  8  ") << 8;
        QTest::newRow("hex") << QByteArray("0x1F") << 31;
        QTest::newRow("hex capital X") << QByteArray("0X1f") << 31;
        // All 32 bits set read back as the signed int -1 rather than being refused as too large.
        QTest::newRow("hex all bits") << QByteArray("0xFFFFFFFF") << -1;
        QTest::newRow("hex without digits") << QByteArray("0x") << 7;
        QTest::newRow("trailing letters") << QByteArray("12abc") << 7;
        // A decimal comma is refused even under the Hungarian locale, unlike in readFloat.
        QTest::newRow("decimal comma") << QByteArray("1,5") << 7;
        // Beyond the int range, so the default comes back instead of a wrapped value.
        QTest::newRow("too large") << QByteArray("99999999999") << 7;
        QTest::newRow("empty") << QByteArray("") << 7;
    }

    void readsInteger() {
        QFETCH(QByteArray, stored);
        QFETCH(int, expected);
        writeAll(m_path, "[S]\nK=" + stored + "\n");
        QCOMPARE(IniFile(m_path).readInteger(QStringLiteral("S"), QStringLiteral("K"), 7), expected);
    }

    // readBool follows the integer rules: any non-zero number is true and zero in any base is
    // false. Text that is not a number leaves the default in place, as the two rows with the word
    // true show.
    void readsBool_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("defaultValue");
        QTest::addColumn<bool>("expected");
        QTest::newRow("one") << QByteArray("1") << false << true;
        QTest::newRow("zero") << QByteArray("0") << true << false;
        QTest::newRow("any non-zero") << QByteArray("-2") << false << true;
        QTest::newRow("hex zero") << QByteArray("0x0") << true << false;
        QTest::newRow("word keeps default true") << QByteArray("true") << true << true;
        QTest::newRow("word keeps default false") << QByteArray("true") << false << false;
    }

    void readsBool() {
        QFETCH(QByteArray, stored);
        QFETCH(bool, defaultValue);
        QFETCH(bool, expected);
        writeAll(m_path, "[S]\nK=" + stored + "\n");
        QCOMPARE(IniFile(m_path).readBool(QStringLiteral("S"), QStringLiteral("K"), defaultValue), expected);
    }

    // Booleans are written as the digits 1 and 0, which readBool parses back.
    void writesBoolAsDigit() {
        const IniFile ini(m_path);
        ini.writeBool(QStringLiteral("Alapertek"), QStringLiteral("TeljesKep"), true);
        ini.writeBool(QStringLiteral("Alapertek"), QStringLiteral("Uj"), false);
        QCOMPARE(readAll(m_path), QByteArray("[Alapertek]\nTeljesKep=1\nUj=0\n"));
    }

    // Written values use the default locale's decimal separator but never group digits, and whole
    // numbers get no fraction part. Each row must also read back to the same double.
    void decimalUsesLocaleSeparator_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("label height") << 21.2 << QByteArray("21,2");
        QTest::newRow("whole number") << 10.0 << QByteArray("10");
        QTest::newRow("no group separator") << 12345.25 << QByteArray("12345,25");
        QTest::newRow("negative") << -0.5 << QByteArray("-0,5");
    }

    void decimalUsesLocaleSeparator() {
        QFETCH(double, value);
        QFETCH(QByteArray, stored);
        const IniFile ini(m_path);
        ini.writeFloat(QStringLiteral("BarCode"), QStringLiteral("VK_Height"), value);
        QCOMPARE(readAll(m_path), "[BarCode]\nVK_Height=" + stored + "\n");
        // 99 is only a fallback; a correct round trip returns the written value.
        QCOMPARE(ini.readFloat(QStringLiteral("BarCode"), QStringLiteral("VK_Height"), 99), value);
    }

    // Under the comma locale, a number with a decimal point is as unparsable as a word.
    void decimalUnparsableGivesDefault_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("decimal point under comma locale") << QByteArray("21.2");
        QTest::newRow("word") << QByteArray("abc");
        QTest::newRow("empty") << QByteArray("");
    }

    void decimalUnparsableGivesDefault() {
        QFETCH(QByteArray, stored);
        writeAll(m_path, "[S]\nK=" + stored + "\n");
        QCOMPARE(IniFile(m_path).readFloat(QStringLiteral("S"), QStringLiteral("K"), 2.5), 2.5);
    }

    // Each row switches the default locale, and the stored text follows that locale's short date
    // format. The en_US row expects the year 2024 in full, so the century survives the read.
    void dateRoundTrip_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("hungarian") << "hu_HU" << QDate(2024, 3, 15) << QByteArray("2024. 03. 15.");
        QTest::newRow("two-digit year locale keeps the century")
            << "en_US" << QDate(2024, 3, 5) << QByteArray("3/5/2024");
    }

    void dateRoundTrip() {
        QFETCH(QString, locale);
        QFETCH(QDate, date);
        QFETCH(QByteArray, stored);
        QLocale::setDefault(QLocale(locale));
        // Restores the Hungarian default even when a failed QCOMPARE returns early, so later tests
        // keep the locale that initTestCase set.
        const auto restore =
            qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary)); });
        const IniFile ini(m_path);
        ini.writeDate(QStringLiteral("Archiv"), QStringLiteral("MentesDatum"), date);
        QCOMPARE(readAll(m_path), "[Archiv]\nMentesDatum=" + stored + "\n");
        // An invalid QDate is the fallback, so only a successful parse can match.
        QCOMPARE(ini.readDate(QStringLiteral("Archiv"), QStringLiteral("MentesDatum"), {}), date);
    }

    void dateUnparsableGivesDefault_data() {
        QTest::addColumn<QByteArray>("stored");
        // The ISO form is not the Hungarian short format and is refused; a well-formed but
        // nonexistent day is refused as well.
        QTest::newRow("iso") << QByteArray("2024-03-15");
        QTest::newRow("no such day") << QByteArray("2024. 02. 30.");
        QTest::newRow("empty") << QByteArray("");
    }

    void dateUnparsableGivesDefault() {
        QFETCH(QByteArray, stored);
        writeAll(m_path, "[S]\nK=" + stored + "\n");
        const QDate fallback(2000, 1, 2);
        QCOMPARE(IniFile(m_path).readDate(QStringLiteral("S"), QStringLiteral("K"), fallback), fallback);
    }

    // The full 5000-character value is written, but readString returns only its first 2047
    // characters. The key after it still reads back, so the long line does not disturb parsing of
    // the next one.
    void longValueReadUpToLimit() {
        const IniFile ini(m_path);
        QString value;
        for (int i = 0; i < 5000; ++i)
            value.append(QChar(u'a' + i % 26));
        ini.writeString(QStringLiteral("S"), QStringLiteral("Hosszu"), value);
        ini.writeString(QStringLiteral("S"), QStringLiteral("Utana"), QStringLiteral("x"));
        QCOMPARE(ini.readString(QStringLiteral("S"), QStringLiteral("Hosszu")), value.left(2047));
        QCOMPARE(ini.readString(QStringLiteral("S"), QStringLiteral("Utana")), QStringLiteral("x"));
    }

    void lineBreaksInValueBecomeSpaces() {
        const IniFile ini(m_path);
        ini.writeString(QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("egy\r\nkét\nhá\rrom"));
        ini.writeString(QStringLiteral("S"), QStringLiteral("B"), QStringLiteral("[T]"));
        // Each CR and each LF becomes one space, so CRLF turns into two spaces. A value that looks
        // like a section header stays a value, because it follows the equals sign.
        QCOMPARE(readAll(m_path), QByteArray("[S]\nA=egy  két há rom\nB=[T]\n"));
        QCOMPARE(ini.readString(QStringLiteral("S"), QStringLiteral("B")), QStringLiteral("[T]"));
    }

    void foreignLinesKeptByteForByte_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        // The explicit length of 10 is needed because the bytes contain a NUL, where the array
        // would otherwise stop.
        const QByteArray garbage("\xff\xfe\x01\x80\x7f=\xc3(\x00x", 10);
        // Only three changes are expected: Key gets its new value after its original leading
        // spaces and name, Hozzaadott goes after the section's last key line and before the blank
        // line, and [Uj] is added at the end. The unterminated header does not start a new
        // section, since Ismeretlen is still found under Sec.
        QTest::newRow("comments, broken lines and garbage")
            << QByteArray("kulso=1\n; megjegyzes\n[Sec]\n  Key = regi  \n[broken\nnincs egyenlo\n" + garbage +
                          "\nIsmeretlen=ertek\n\n[Masik]\nZ=9\n")
            << QByteArray("kulso=1\n; megjegyzes\n[Sec]\n  Key =uj\n[broken\nnincs egyenlo\n" + garbage +
                          "\nIsmeretlen=ertek\nHozzaadott=1\n\n[Masik]\nZ=9\n[Uj]\nx=y\n");
        // CRLF ends are reused for every line written, a missing final line end is added before
        // appending, and the leading bytes of the first line are kept. The lowercase sec matches
        // Sec.
        QTest::newRow("carriage returns and no final line end")
            << QByteArray("\xEF\xBB\xBF[sec]\r\nkey=regi\r\nIsmeretlen=ertek")
            << QByteArray(
                   "\xEF\xBB\xBF[sec]\r\nkey=uj\r\nIsmeretlen=ertek\r\nHozzaadott=1\r\n[Uj]\r\nx=y\r\n");
    }

    void foreignLinesKeptByteForByte() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        writeAll(m_path, before);
        const IniFile ini(m_path);
        // The stored key has blanks around it and a different case, yet it is found.
        QVERIFY(ini.valueExists(QStringLiteral("Sec"), QStringLiteral("key")));
        ini.writeString(QStringLiteral("Sec"), QStringLiteral("Key"), QStringLiteral("uj"));
        ini.writeInteger(QStringLiteral("Sec"), QStringLiteral("Hozzaadott"), 1);
        ini.writeString(QStringLiteral("Uj"), QStringLiteral("x"), QStringLiteral("y"));
        QCOMPARE(readAll(m_path), after);
        QCOMPARE(ini.readString(QStringLiteral("Sec"), QStringLiteral("Ismeretlen")),
                 QStringLiteral("ertek"));
    }

    // A settings file carried over from Windows: Windows-1250 with CRLF line ends.
    void windows1250FileKeepsItsEncoding() {
        // These bytes are not valid UTF-8, and the reads expect them decoded as Windows-1250.
        writeAll(m_path, "[Adatbazis]\r\nConStr1=1. \xC9les adatb\xE1zis;/adat/Iktat\xF3;\r\n"
                         "[Archiv]\r\nMentesUtvonal=/adat/Arch\xEDvum\r\n");
        const IniFile ini(m_path);
        QCOMPARE(ini.readString(QStringLiteral("Adatbazis"), QStringLiteral("ConStr1")),
                 QStringLiteral("1. Éles adatbázis;/adat/Iktató;"));
        QCOMPARE(ini.readString(QStringLiteral("Archiv"), QStringLiteral("MentesUtvonal")),
                 QStringLiteral("/adat/Archívum"));

        ini.writeString(QStringLiteral("Archiv"), QStringLiteral("MentesUtvonal"),
                        QStringLiteral("/adat/Mentés"));
        ini.writeString(QStringLiteral("Defaults"), QStringLiteral("HtmlPath"),
                        QStringLiteral("/adat/Lapok ŐŰ"));
        // After the writes the file stays Windows-1250 with CRLF ends: the changed value and the
        // new section are encoded like the rest.
        QCOMPARE(readAll(m_path),
                 QByteArray("[Adatbazis]\r\nConStr1=1. \xC9les adatb\xE1zis;/adat/Iktat\xF3;\r\n"
                            "[Archiv]\r\nMentesUtvonal=/adat/Ment\xE9s\r\n"
                            "[Defaults]\r\nHtmlPath=/adat/Lapok \xD5\xDB\r\n"));
    }

    // A character that Windows-1250 lacks, or a file that already mixes UTF-8 lines into its
    // Windows-1250 ones, turns the whole file into UTF-8 at the write: never a mix.
    void windows1250FileBecomesUtf8AsAWhole_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("archive"); // value written as MentesUtvonal
        QTest::addColumn<QString>("after");
        const QByteArray entry = "[Adatbazis]\r\nConStr1=1. \xC9les adatb\xE1zis;/adat/Iktat\xF3;\r\n";
        // The Greek letters have no Windows-1250 form, so the whole file is rewritten as UTF-8,
        // including the untouched ConStr1.
        QTest::newRow("a character Windows-1250 lacks")
            << entry << "/adat/Ελλάδα"
            << "[Adatbazis]\r\nConStr1=1. Éles "
               "adatbázis;/adat/Iktató;\r\n[Archiv]\r\nMentesUtvonal=/adat/Ελλάδα\r\n";
        // ConStr1 is a Windows-1250 line and MentesUtvonal a UTF-8 one. ConStr1 still reads
        // correctly, so each line is decoded on its own, and rewriting MentesUtvonal with the same
        // text still converts the whole file.
        QTest::newRow("UTF-8 lines in a Windows-1250 file")
            << entry + "[Archiv]\r\nMentesUtvonal=/adat/Arch\xC3\xADvum\r\nMentesDatum=2024. 05. 01.\r\n"
            << "/adat/Archívum"
            << "[Adatbazis]\r\nConStr1=1. Éles adatbázis;/adat/Iktató;\r\n[Archiv]\r\nMentesUtvonal=/adat/"
               "Archívum\r\nMentesDatum=2024. 05. 01.\r\n";
    }

    void windows1250FileBecomesUtf8AsAWhole() {
        QFETCH(QByteArray, before);
        QFETCH(QString, archive);
        QFETCH(QString, after);
        writeAll(m_path, before);
        const IniFile ini(m_path);
        QCOMPARE(ini.readString(QStringLiteral("Adatbazis"), QStringLiteral("ConStr1")),
                 QStringLiteral("1. Éles adatbázis;/adat/Iktató;"));
        ini.writeString(QStringLiteral("Archiv"), QStringLiteral("MentesUtvonal"), archive);
        QCOMPARE(readAll(m_path), after.toUtf8());
        // The value reads back unchanged from the converted file.
        QCOMPARE(ini.readString(QStringLiteral("Archiv"), QStringLiteral("MentesUtvonal")), archive);
    }

    void deleteKey() {
        // Utvonal appears twice in Adatbazis under different case and once in Masik.
        writeAll(m_path, "[Adatbazis]\nUtvonal=D\nConStr1=a;b;\nutvonal=E\n[Masik]\nUtvonal=F\n");
        const IniFile ini(m_path);
        // Every matching line in the named section is removed, whatever its case, while the same
        // key in Masik stays.
        ini.deleteKey(QStringLiteral("adatbazis"), QStringLiteral("UTVONAL"));
        QCOMPARE(readAll(m_path), QByteArray("[Adatbazis]\nConStr1=a;b;\n[Masik]\nUtvonal=F\n"));
        // A missing key or a missing section raises no error and leaves the bytes as they were.
        ini.deleteKey(QStringLiteral("Adatbazis"), QStringLiteral("Nincs"));
        ini.deleteKey(QStringLiteral("Nincs"), QStringLiteral("Utvonal"));
        QCOMPARE(readAll(m_path), QByteArray("[Adatbazis]\nConStr1=a;b;\n[Masik]\nUtvonal=F\n"));
    }

    void readOnlyFileRefusesWrites() {
        const QByteArray before("[Alapertek]\nEv=2023\n");
        writeAll(m_path, before);
        // Owner and group may read but nobody may write, so the write must be refused.
        QVERIFY(QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        // Gives the owner write permission back when the test ends.
        const auto restore = qScopeGuard([this] { QFile::setPermissions(m_path, QFileDevice::WriteOwner); });
        const IniFile ini(m_path);
        const QString expected = QStringLiteral("Unable to write to ") + m_path;
        // The message has to name the path that could not be written.
        try {
            ini.writeInteger(QStringLiteral("Alapertek"), QStringLiteral("Ev"), 2024);
            QFAIL("the write was not refused");
        } catch (const AppError& error) {
            QCOMPARE(error.message(), expected);
        }
        // Deleting is refused the same way as writing.
        QVERIFY_THROWS_EXCEPTION(AppError, ini.deleteKey(QStringLiteral("Alapertek"), QStringLiteral("Ev")));
        QCOMPARE(readAll(m_path), before);
        const QString leftovers = QFileInfo(m_path).fileName() + QLatin1Char('*');
        // Only the file itself matches names that start with its own name, so a refused write
        // leaves no extra file in the folder.
        QCOMPARE(QDir(m_dir.path()).entryList({leftovers}, QDir::Files | QDir::Hidden).size(), 1);
        // Reading still works and sees the old value.
        QCOMPARE(ini.readInteger(QStringLiteral("Alapertek"), QStringLiteral("Ev"), 0), 2023);
    }

    // A full disk fails the write with the file's path, and leaves the file as it was: no
    // empty file in place of a new one, no lost contents of an old one.
    void fullDiskLeavesTheFileAsItWas_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::newRow("new file") << QByteArray();
        QTest::newRow("existing file") << QByteArray("[Adatbazis]\nConStr1=A;/a;\n");
    }
    void fullDiskLeavesTheFileAsItWas() {
        QFETCH(QByteArray, before);
        if (!before.isEmpty())
            writeAll(m_path, before);
        {
            // While this fixture lives, writes fail as they would on a full disk.
            const test::FullDisk full;
            // Both kinds of write are tried: a new key in an existing section and a new section.
            QVERIFY_THROWS_EXCEPTION(AppError, IniFile(m_path).writeString(QStringLiteral("Adatbazis"),
                                                                           QStringLiteral("ConStr2"),
                                                                           QStringLiteral("B;/b;")));
            try {
                IniFile(m_path).writeInteger(QStringLiteral("Alapertek"), QStringLiteral("Ev"), 2024);
            } catch (const AppError& e) {
                QCOMPARE(e.message(), QStringLiteral("Unable to write to ") + m_path);
            }
        }
        // A new file must not appear at all, and an existing one keeps its exact bytes.
        QCOMPARE(QFileInfo::exists(m_path), !before.isEmpty());
        QCOMPARE(readAll(m_path), before);
        const QString leftovers = QFileInfo(m_path).fileName() + QLatin1Char('*');
        // No leftover file may remain beside it: none in the new-file row, and only the file
        // itself otherwise.
        QCOMPARE(QDir(m_dir.path()).entryList({leftovers}, QDir::Files | QDir::Hidden).size(),
                 before.isEmpty() ? 0 : 1);
    }

    void writableFileInReadOnlyFolder() {
        // The superuser bypasses the folder's permissions, so the test would prove nothing.
        if (geteuid() == 0)
            QSKIP("the superuser writes into every folder");
        const QString folder = m_dir.filePath(QStringLiteral("vedett"));
        const QString path = folder + QStringLiteral("/Ravaru.ini");
        QVERIFY(QDir().mkpath(folder));
        writeAll(path, "[S]\nK=1\n");
        // The folder keeps its read and search rights but loses write, so no new entry can be made
        // in it while the file itself stays writable; the update must still succeed.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // Gives the folder its write right back, since entries of a folder without it cannot be
        // removed when the temporary directory is cleaned up.
        const auto restore = qScopeGuard([&] {
            QFile::setPermissions(folder,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        });
        IniFile(path).writeInteger(QStringLiteral("S"), QStringLiteral("K"), 2);
        QCOMPARE(readAll(path), QByteArray("[S]\nK=2\n"));
    }

    // A missing file, a folder at the path and a file without read permission must all read as if
    // empty.
    void unreadableFileGivesDefaults_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing";
        QTest::newRow("a folder in its place") << "folder";
        QTest::newRow("no read permission") << "permission";
    }

    void unreadableFileGivesDefaults() {
        QFETCH(QString, kind);
        if (kind == QLatin1String("folder")) {
            // Creates a folder where the file would be.
            QVERIFY(QDir().mkpath(m_path));
        } else if (kind == QLatin1String("permission")) {
            if (geteuid() == 0)
                QSKIP("the superuser reads every file");
            writeAll(m_path, "[S]\nI=5\n");
            // Write-only, so opening the file for reading fails.
            QVERIFY(QFile::setPermissions(m_path, QFileDevice::WriteOwner));
        }
        // Gives read permission back and removes the folder case, so the temporary directory can
        // be cleaned up.
        const auto cleanup = qScopeGuard([this] {
            QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            QDir(m_path).removeRecursively();
        });
        const IniFile ini(m_path);
        QCOMPARE(ini.readString(QStringLiteral("S"), QStringLiteral("T"), QStringLiteral("d")),
                 QStringLiteral("d"));
        QCOMPARE(ini.readInteger(QStringLiteral("S"), QStringLiteral("I"), 3), 3);
        QCOMPARE(ini.readBool(QStringLiteral("S"), QStringLiteral("B"), true), true);
        QCOMPARE(ini.readFloat(QStringLiteral("S"), QStringLiteral("F"), 21.2), 21.2);
        QCOMPARE(ini.readDate(QStringLiteral("S"), QStringLiteral("D"), QDate(2024, 1, 1)),
                 QDate(2024, 1, 1));
        // keys is empty as well, not an error.
        QVERIFY(ini.keys(QStringLiteral("S")).isEmpty());
        // Only the missing file is exempt, since nothing exists there yet that a write could lose.
        if (kind != QLatin1String("missing")) {
            // What cannot be read is never overwritten.
            QVERIFY_THROWS_EXCEPTION(AppError, ini.writeInteger(QStringLiteral("S"), QStringLiteral("I"), 1));
        }
    }
};

// Runs with a core application only, as the tests need files and locales but no windows.
QTEST_GUILESS_MAIN(TestIniFile)
#include "test_ini_file.moc"
