#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace ravaru {

// A single-byte code page, decoded once through iconv into a table of its 256 codes.
// Windows-1250 is the code page of the registry's Hungarian texts in older files and
// tools; code page 852 is what label printers expect.
class SingleByteCodePage {
public:
    // Throws AppError when the system's iconv does not know the code page.
    explicit SingleByteCodePage(const char* iconvName);

    // The code of a character, or nothing when the code page lacks it.
    std::optional<uchar> code(QChar c) const;
    // The text in this code page; a character it lacks becomes `replacement`.
    QByteArray encode(const QString& text, char replacement = '?') const;
    // Whether every character of the text has a code in this code page.
    bool canEncode(const QString& text) const;
    // The text of bytes in this code page. A byte the code page leaves undefined stands for the
    // character of the same number, as the Windows conversion functions read it.
    QString decode(const QByteArray& bytes) const;

private:
    // The code of every UTF-16 unit, -1 where the code page lacks it: one look-up per character.
    std::vector<qint16> m_codes;
    char16_t m_characters[256] = {};
};

const SingleByteCodePage& windows1250();
const SingleByteCodePage& codePage852();

} // namespace ravaru
