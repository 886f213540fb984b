/*
 * Builds a 256-entry table from byte to UTF-16 unit for a single-byte code page by having iconv
 * convert each byte alone, then decodes byte strings by lookup. The constructor falls back to
 * Windows-1250 when the number is not positive or iconv cannot open that code page.
 */
#include "maint/paradox/code_page_table.h"

#include <iconv.h>

namespace ravaru::paradox {

namespace {

constexpr int kHungarianWindows = 1250;

bool fill(int number, std::array<char16_t, 256>& characters) {
    const QByteArray name = "CP" + QByteArray::number(number);
    // iconv_open signals failure with (iconv_t)-1, and fill then reports false so the caller can
    // fall back.
    const iconv_t cd = iconv_open("UTF-16LE", name.constData());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    for (int byte = 0; byte < 256; ++byte) {
        char in = static_cast<char>(byte);
        char out[4] = {};
        char* inPtr = &in;
        char* outPtr = out;
        size_t inLeft = 1;
        size_t outLeft = sizeof out;
        const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        // A byte is taken only when it converts to exactly one UTF-16LE unit, that is two output
        // bytes; otherwise the converter state is reset by the null call and byte n maps to
        // U+00nn.
        if (rc == static_cast<size_t>(-1) || sizeof out - outLeft != 2) {
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            characters[byte] = static_cast<char16_t>(byte);
        } else {
            // UTF-16LE puts the low byte first.
            characters[byte] = static_cast<char16_t>(uchar(out[0]) | (uchar(out[1]) << 8));
        }
    }
    iconv_close(cd);
    return true;
}

} // namespace

CodePageTable::CodePageTable(int number) {
    if (number > 0 && fill(number, m_characters)) {
        m_number = number;
        return;
    }
    fill(kHungarianWindows, m_characters);
    m_number = kHungarianWindows;
}

QString CodePageTable::decode(const char* bytes, qsizetype size) const {
    // Each byte gives exactly one QChar, so the text is exactly `size` long.
    QString text(size, Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < size; ++i)
        out[i] = QChar(m_characters[static_cast<uchar>(bytes[i])]);
    return text;
}

} // namespace ravaru::paradox
