#include "common/ini_file.h"

#include "common/app_error.h"
#include "common/code_page.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <optional>
#include <utility>

namespace ravaru {

namespace {

const QByteArray kUtf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");

enum class LineKind { Other, Section, Key };

// The settings files carried over from Windows are in Windows-1250; the ones this program
// starts are in UTF-8. A file that is not valid UTF-8 is read as Windows-1250, except for its
// lines that are UTF-8 with letters beyond ASCII: those come from a program that wrote UTF-8
// lines into a Windows-1250 file, and such a mixed file is read line by line.
enum class TextEncoding { Utf8, Windows1250, Mixed };

bool isUtf8(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8(bytes); // the decoding notes any byte that is not UTF-8
    return !utf8.hasError();
}

bool isAscii(const QByteArray& bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char byte) { return static_cast<uchar>(byte) < 0x80; });
}

QString decodeText(const QByteArray& bytes, TextEncoding encoding) {
    if (encoding == TextEncoding::Utf8 || (encoding == TextEncoding::Mixed && isUtf8(bytes)))
        return QString::fromUtf8(bytes);
    return windows1250().decode(bytes);
}

struct ParsedLine {
    LineKind kind = LineKind::Other;
    QString name;  // section or key name
    QString value; // key lines only, trimmed
    bool blank = false;
};

QByteArray withoutLineEnd(const QByteArray& raw) {
    QByteArray bytes = raw;
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    return bytes;
}

ParsedLine parseLine(const QByteArray& raw, bool firstLine, TextEncoding encoding) {
    QByteArray bytes = withoutLineEnd(raw);
    if (firstLine && bytes.startsWith(kUtf8Bom))
        bytes.remove(0, kUtf8Bom.size());
    const QString text = decodeText(bytes, encoding).trimmed();
    ParsedLine line;
    line.blank = text.isEmpty();
    if (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        if (close > 0) {
            line.kind = LineKind::Section;
            line.name = text.mid(1, close - 1).trimmed();
        }
        return line;
    }
    if (text.startsWith(QLatin1Char(';')))
        return line;
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    if (equals <= 0)
        return line;
    line.name = text.left(equals).trimmed();
    if (line.name.isEmpty())
        return line;
    line.kind = LineKind::Key;
    line.value = text.mid(equals + 1).trimmed();
    return line;
}

bool sameName(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// The file as a list of raw lines, each with its own line end (the last one may have none), and
// the encoding they are in.
class IniText {
public:
    QList<QByteArray> lines;
    TextEncoding encoding = TextEncoding::Utf8;

    static IniText fromBytes(const QByteArray& bytes) {
        IniText text;
        qsizetype start = 0;
        while (start < bytes.size()) {
            const qsizetype end = bytes.indexOf('\n', start);
            const qsizetype next = end < 0 ? bytes.size() : end + 1;
            text.lines.append(bytes.mid(start, next - start));
            start = next;
        }
        if (!isUtf8(bytes)) {
            const bool someUtf8 =
                std::any_of(text.lines.begin(), text.lines.end(),
                            [](const QByteArray& line) { return !isAscii(line) && isUtf8(line); });
            text.encoding = someUtf8 ? TextEncoding::Mixed : TextEncoding::Windows1250;
        }
        return text;
    }

    QByteArray toBytes() const {
        QByteArray bytes;
        for (const QByteArray& line : lines)
            bytes += line;
        return bytes;
    }

    ParsedLine parsed(qsizetype index) const { return parseLine(lines.at(index), index == 0, encoding); }

    // Readies the file for a text to be written into it: the file keeps its own encoding, but a
    // mixed file, or a text that Windows-1250 cannot hold, turns the whole file into UTF-8 first,
    // so that the file never mixes the two.
    void admit(const QString& text) {
        if (encoding == TextEncoding::Mixed ||
            (encoding == TextEncoding::Windows1250 && !windows1250().canEncode(text)))
            convertToUtf8();
    }

    // The bytes of an admitted text in the file's encoding.
    QByteArray encoded(const QString& text) const {
        return encoding == TextEncoding::Utf8 ? text.toUtf8() : windows1250().encode(text);
    }

    // The line end the file already uses; "\n" for a new file.
    QByteArray lineEnd() const {
        for (const QByteArray& line : lines) {
            if (line.endsWith('\n'))
                return line.endsWith("\r\n") ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
        }
        return QByteArrayLiteral("\n");
    }

    // Lines [first, last) of the first section of that name: its header and its body.
    std::optional<std::pair<qsizetype, qsizetype>> section(const QString& name) const {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const ParsedLine line = parsed(i);
            if (line.kind != LineKind::Section || !sameName(line.name, name))
                continue;
            qsizetype end = i + 1;
            while (end < lines.size() && parsed(end).kind != LineKind::Section)
                ++end;
            return std::make_pair(i, end);
        }
        return std::nullopt;
    }

    // Index of the first line of the key in the section, or -1.
    qsizetype keyLine(const QString& sectionName, const QString& key) const {
        const auto range = section(sectionName);
        if (!range)
            return -1;
        for (qsizetype i = range->first + 1; i < range->second; ++i) {
            const ParsedLine line = parsed(i);
            if (line.kind == LineKind::Key && sameName(line.name, key))
                return i;
        }
        return -1;
    }

    void terminate(qsizetype index) {
        if (!lines[index].endsWith('\n'))
            lines[index] += lineEnd();
    }

private:
    void convertToUtf8() {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const bool bom = i == 0 && lines[i].startsWith(kUtf8Bom);
            const QByteArray bytes = bom ? lines[i].mid(kUtf8Bom.size()) : lines[i];
            lines[i] = (bom ? kUtf8Bom : QByteArray()) + decodeText(bytes, encoding).toUtf8();
        }
        encoding = TextEncoding::Utf8;
    }
};

std::optional<QByteArray> readBytes(const QString& path) {
    if (QFileInfo(path).isDir())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

// What a reader sees: a file that cannot be read is an empty one.
IniText loadForReading(const QString& path) {
    return IniText::fromBytes(readBytes(path).value_or(QByteArray()));
}

[[noreturn]] void failWrite(const QString& path) {
    throw AppError(QStringLiteral("Unable to write to %1").arg(path));
}

// What a writer starts from: an existing file that cannot be read must not be replaced.
IniText loadForWriting(const QString& path) {
    if (!QFileInfo::exists(path))
        return {};
    const auto bytes = readBytes(path);
    if (!bytes)
        failWrite(path);
    return IniText::fromBytes(*bytes);
}

// A file without any write permission bit counts as read-only for everybody, including a
// superuser, as a read-only file does on the desktop the file format comes from.
bool isReadOnly(const QFileInfo& info) {
    constexpr auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return !info.isWritable() || !(info.permissions() & anyWrite);
}

void save(const QString& path, const IniText& text) {
    const QFileInfo info(path);
    if (info.exists() && isReadOnly(info))
        failWrite(path);
    if (!QDir().mkpath(info.absolutePath()))
        failWrite(path);
    const QByteArray bytes = text.toBytes();
    QSaveFile file(path);
    // A file in a folder that admits no new file is written in place; a new file never is,
    // for the folder then admits no file at all.
    file.setDirectWriteFallback(info.exists());
    // Unbuffered, so that a full disk fails the write itself: QSaveFile does not notice when
    // the flush of its buffer at commit fails, and would put an empty file in place of the
    // old one. Without a commit the temporary file is discarded.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size() ||
        !file.commit())
        failWrite(path);
}

QString oneLine(QString value) {
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value;
}

std::optional<int> parseInteger(const QString& text) {
    bool ok = false;
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        const QString digits = text.mid(2);
        const uint value = digits.toUInt(&ok, 16);
        if (!ok || digits.startsWith(QLatin1Char('+')))
            return std::nullopt;
        return static_cast<int>(value);
    }
    const int value = text.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QLocale writingLocale() {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

// The locale's short date format with a two-digit year widened to four digits, so that a date
// always reads back as the same day.
QString fullYearDateFormat() {
    static const QRegularExpression twoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    format.replace(twoDigitYear, QStringLiteral("yyyy"));
    return format;
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const {
    const IniText text = loadForReading(m_path);
    const qsizetype index = text.keyLine(section, key);
    if (index < 0)
        return defaultValue;
    return text.parsed(index).value.left(kMaxValueLength);
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const {
    return parseInteger(readString(section, key)).value_or(defaultValue);
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const {
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double IniFile::readFloat(const QString& section, const QString& key, double defaultValue) const {
    bool ok = false;
    const double value = QLocale().toDouble(readString(section, key), &ok);
    return ok ? value : defaultValue;
}

QDate IniFile::readDate(const QString& section, const QString& key, const QDate& defaultValue) const {
    const QString text = readString(section, key);
    if (text.isEmpty())
        return defaultValue;
    const QLocale locale;
    QDate date = locale.toDate(text, fullYearDateFormat());
    if (!date.isValid()) {
        // Written by hand in the locale's own format: a two-digit year means this century.
        const QString shortFormat = locale.dateFormat(QLocale::ShortFormat);
        date = locale.toDate(text, shortFormat);
        if (date.isValid() && shortFormat != fullYearDateFormat())
            date = date.addYears(100);
    }
    return date.isValid() ? date : defaultValue;
}

bool IniFile::valueExists(const QString& section, const QString& key) const {
    return loadForReading(m_path).keyLine(section, key) >= 0;
}

QStringList IniFile::keys(const QString& section) const {
    const IniText text = loadForReading(m_path);
    QStringList names;
    const auto range = text.section(section);
    if (!range)
        return names;
    for (qsizetype i = range->first + 1; i < range->second; ++i) {
        const ParsedLine line = text.parsed(i);
        if (line.kind == LineKind::Key)
            names.append(line.name);
    }
    return names;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) const {
    IniText text = loadForWriting(m_path);
    const QString line = oneLine(value);
    text.admit(section + key + line);
    const QByteArray valueBytes = text.encoded(line);
    const QByteArray lineEnd = text.lineEnd();
    const qsizetype existing = text.keyLine(section, key);
    if (existing >= 0) {
        // Keep the key as the file spells it, and the line's own line end.
        const QByteArray raw = text.lines.at(existing);
        const QByteArray ending = raw.mid(withoutLineEnd(raw).size());
        text.lines[existing] = raw.left(raw.indexOf('=') + 1) + valueBytes + ending;
    } else if (const auto range = text.section(section)) {
        qsizetype last = range->second - 1;
        while (last > range->first && text.parsed(last).blank)
            --last;
        text.terminate(last);
        text.lines.insert(last + 1, text.encoded(key) + '=' + valueBytes + lineEnd);
    } else {
        if (!text.lines.isEmpty())
            text.terminate(text.lines.size() - 1);
        text.lines.append('[' + text.encoded(section) + ']' + lineEnd);
        text.lines.append(text.encoded(key) + '=' + valueBytes + lineEnd);
    }
    save(m_path, text);
}

void IniFile::writeInteger(const QString& section, const QString& key, int value) const {
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) const {
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::writeFloat(const QString& section, const QString& key, double value) const {
    writeString(section, key, writingLocale().toString(value, 'g', 15));
}

void IniFile::writeDate(const QString& section, const QString& key, const QDate& value) const {
    writeString(section, key, QLocale().toString(value, fullYearDateFormat()));
}

void IniFile::deleteKey(const QString& section, const QString& key) const {
    IniText text = loadForWriting(m_path);
    const auto range = text.section(section);
    if (!range)
        return;
    bool removed = false;
    for (qsizetype i = range->second - 1; i > range->first; --i) {
        const ParsedLine line = text.parsed(i);
        if (line.kind == LineKind::Key && sameName(line.name, key)) {
            text.lines.removeAt(i);
            removed = true;
        }
    }
    if (removed)
        save(m_path, text);
}

} // namespace ravaru
