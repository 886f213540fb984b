#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace ravaru {

// A settings file in the classic INI format ("[Section]" lines followed by "Key=Value" lines),
// read and written the way the Windows profile functions do it:
//
// - section and key names are compared without letter case, and the first section of a name wins;
// - every call looks at the file itself: nothing is cached, and every write goes to the disk at
//   once, replacing the file atomically;
// - a file that is valid UTF-8 is read as UTF-8, any other as Windows-1250 (the encoding of the
//   settings files carried over from Windows), its lines that are UTF-8 beyond ASCII excepted;
//   a write keeps the file's encoding, unless the text written needs a character Windows-1250
//   lacks or the file mixes the two: then the whole file becomes UTF-8, so that one file never
//   mixes them;
// - lines the file does not understand (comments, broken lines, unknown keys) are kept byte for
//   byte, and so are the line ends of the file;
// - values are trimmed and read up to 2047 characters; line breaks in a written value become
//   spaces so that one value always stays one line;
// - a file that cannot be read gives the defaults; a write that fails throws AppError
//   "Unable to write to <path>" and leaves the file as it was.
//
// Numbers and dates are written as text in the current locale (QLocale()): a decimal comma under
// Hungarian settings, and the locale's short date format with a four-digit year.
class IniFile {
public:
    explicit IniFile(QString path);

    const QString& path() const { return m_path; }

    static constexpr int kMaxValueLength = 2047;

    QString readString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    // Decimal, or "0x" followed by hexadecimal digits; anything else gives the default.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    // Read as an integer: any non-zero value is true.
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;
    double readFloat(const QString& section, const QString& key, double defaultValue) const;
    QDate readDate(const QString& section, const QString& key, const QDate& defaultValue) const;

    bool valueExists(const QString& section, const QString& key) const;
    // Key names of the section in file order, spelled as in the file.
    QStringList keys(const QString& section) const;

    void writeString(const QString& section, const QString& key, const QString& value) const;
    void writeInteger(const QString& section, const QString& key, int value) const;
    void writeBool(const QString& section, const QString& key, bool value) const;
    void writeFloat(const QString& section, const QString& key, double value) const;
    void writeDate(const QString& section, const QString& key, const QDate& value) const;

    // Removes the key from the section; a missing key leaves the file untouched.
    void deleteKey(const QString& section, const QString& key) const;

private:
    QString m_path;
};

} // namespace ravaru
