// The settings file reader on any bytes: reading every kind of value, listing keys, writing a
// key into the file and reading it back, deleting it. A simple name and a value of printable
// characters must read back as written (trimmed, up to the reader's limit).
#include "common/ini_file.h"
#include "tests/fuzz/fuzz_input.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdlib>

using namespace ravaru;

namespace {

QString filePath() {
    static const QString path = [] {
        const QString folder =
            QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        return QStringLiteral("%1/ravaru-fuzz-ini-%2.ini")
            .arg(folder)
            .arg(QCoreApplication::applicationPid());
    }();
    return path;
}

bool simpleName(const QString& name) {
    if (name.isEmpty())
        return false;
    for (const QChar c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80))
            return false;
    return true;
}

bool printable(const QString& value) {
    for (const QChar c : value)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.isSurrogate() || c.unicode() == 0xfffd)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzInput input(data, size);
    const QString section = input.text();
    const QString key = input.text();
    QString value = input.text();
    if (input.flag())
        value = value.repeated(1 + input.number(40)); // values far beyond the reader's limit
    QFile file(filePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(input.rest());
    file.close();

    const IniFile ini(filePath());
    ini.readString(section, key);
    ini.readInteger(section, key, 0);
    ini.readBool(section, key, false);
    ini.readFloat(section, key, 0.0);
    ini.readDate(section, key, QDate());
    ini.keys(section);
    ini.valueExists(section, key);
    try {
        ini.writeString(section, key, value);
        if (simpleName(section) && simpleName(key) && printable(value)) {
            const QString expected = value.trimmed().left(IniFile::kMaxValueLength);
            if (ini.readString(section, key).trimmed() != expected.trimmed())
                std::abort();
        }
        ini.deleteKey(section, key);
    } catch (const std::exception&) {
        // a refused write is reported to the user; nothing to check here
    }
    return 0;
}
