/*
 * Builds both directions of a single-byte code page by asking iconv once to decode each of the 256
 * bytes into UTF-16. After that, encoding and decoding are table look-ups only. A byte that iconv
 * rejects, or that does not give exactly one unit, decodes as the character of the same number.
 * When several bytes give the same unit, the lowest byte becomes its code. The two named pages are
 * built on first use and then shared.
 */
#include "common/code_page.h"

#include "common/app_error.h"

#include <iconv.h>

namespace ravaru {

namespace {

// Owns one iconv conversion descriptor.
class IconvHandle {
public:
    // iconv_open returns (iconv_t)-1 on failure, which valid() checks before the descriptor is
    // used or closed.
    IconvHandle(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~IconvHandle() {
        if (valid())
            iconv_close(m_cd);
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;

    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // The UTF-16 unit of one byte, or nothing when the byte is undefined.
    std::optional<char16_t> decodeByte(uchar byte) {
        char in = static_cast<char>(byte);
        char out[4];
        char* inPtr = &in;
        char* outPtr = out;
        size_t inLeft = 1;
        size_t outLeft = sizeof out;
        const size_t rc = iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft);
        if (rc == static_cast<size_t>(-1)) {
            // After a failed conversion the descriptor's state is reset, so the next byte starts
            // fresh.
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
            return std::nullopt;
        }
        // Only output of exactly one UTF-16LE unit, that is two bytes, is accepted; the unit is
        // assembled low byte first.
        if (sizeof out - outLeft != 2)
            return std::nullopt;
        return static_cast<char16_t>(uchar(out[0]) | (uchar(out[1]) << 8));
    }

private:
    iconv_t m_cd;
};

} // namespace

SingleByteCodePage::SingleByteCodePage(const char* iconvName) {
    IconvHandle iconvHandle("UTF-16LE", iconvName);
    if (!iconvHandle.valid())
        throw AppError(QStringLiteral("A(z) %1 kódlap nem érhető el.").arg(QString::fromLatin1(iconvName)));
    // 65536 entries, one per UTF-16 unit, so any QChar indexes the table without a range check.
    m_codes.assign(0x10000, -1);
    for (int byte = 0; byte < 256; ++byte) {
        const std::optional<char16_t> unit = iconvHandle.decodeByte(static_cast<uchar>(byte));
        m_characters[byte] = unit.value_or(static_cast<char16_t>(byte));
        // The < 0 test keeps the first byte found, which is the lowest one.
        if (unit && m_codes[*unit] < 0)
            m_codes[*unit] = static_cast<qint16>(byte);
    }
}

std::optional<uchar> SingleByteCodePage::code(QChar c) const {
    const qint16 code = m_codes[c.unicode()];
    if (code < 0)
        return std::nullopt;
    return static_cast<uchar>(code);
}

QByteArray SingleByteCodePage::encode(const QString& text, char replacement) const {
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const std::optional<uchar> b = code(c);
        out.append(b ? static_cast<char>(*b) : replacement);
    }
    return out;
}

bool SingleByteCodePage::canEncode(const QString& text) const {
    for (const QChar c : text)
        if (m_codes[c.unicode()] < 0)
            return false;
    return true;
}

QString SingleByteCodePage::decode(const QByteArray& bytes) const {
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes)
        text.append(QChar(m_characters[static_cast<uchar>(byte)]));
    return text;
}

const SingleByteCodePage& windows1250() {
    static const SingleByteCodePage page("CP1250");
    return page;
}

const SingleByteCodePage& codePage852() {
    static const SingleByteCodePage page("CP852");
    return page;
}

} // namespace ravaru
