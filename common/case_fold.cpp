#include "common/case_fold.h"

#include <QString>
#include <array>
#include <cstdint>

namespace ravaru {

namespace {

// For every code point of two-byte UTF-8 (U+0080 to U+07FF): its folded code point, or 0
// when folding it takes more than one character (ß becomes SS) or leaves that range.
struct FoldTable {
    std::array<std::uint16_t, 0x800> upper{};
    std::array<std::uint16_t, 0x800> lower{};

    FoldTable() {
        for (char16_t c = 0x80; c < 0x800; ++c) {
            const QString one(QChar{c});
            upper[c] = single(one.toUpper());
            lower[c] = single(one.toLower());
        }
    }

    static std::uint16_t single(const QString& folded) {
        if (folded.size() != 1 || folded.at(0).unicode() >= 0x800)
            return 0;
        return folded.at(0).unicode();
    }
};

const FoldTable& table() {
    static const FoldTable t;
    return t;
}

void appendUtf8(QByteArray& out, std::uint16_t c) {
    if (c < 0x80) {
        out.append(char(c));
    } else {
        out.append(char(0xC0 | (c >> 6)));
        out.append(char(0x80 | (c & 0x3F)));
    }
}

} // namespace

QByteArray foldCaseUtf8(const char* text, int bytes, bool upper) {
    const auto& map = upper ? table().upper : table().lower;
    QByteArray out;
    out.reserve(bytes);
    for (int i = 0; i < bytes;) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            char c = char(b);
            if (upper && c >= 'a' && c <= 'z')
                c = char(c - 32);
            else if (!upper && c >= 'A' && c <= 'Z')
                c = char(c + 32);
            out.append(c);
            ++i;
            continue;
        }
        if ((b & 0xE0) == 0xC0 && i + 1 < bytes && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
            const std::uint16_t c =
                std::uint16_t(((b & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F));
            if (c >= 0x80 && map[c] != 0) {
                appendUtf8(out, map[c]);
                i += 2;
                continue;
            }
        }
        // Anything else (three- and four-byte characters, special foldings, broken bytes).
        const QString s = QString::fromUtf8(text, bytes);
        return (upper ? s.toUpper() : s.toLower()).toUtf8();
    }
    return out;
}

} // namespace ravaru
