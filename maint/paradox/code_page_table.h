#pragma once

#include <QString>

#include <array>

namespace ravaru::paradox {

// The 256 characters of a single-byte code page, taken once from iconv. A byte that the code
// page leaves undefined stands for the character of the same number.
class CodePageTable {
public:
    // Windows-1250 when iconv does not know code page `number` (or it is 0).
    explicit CodePageTable(int number);

    int number() const { return m_number; }
    // The text of `size` bytes.
    QString decode(const char* bytes, qsizetype size) const;

private:
    std::array<char16_t, 256> m_characters{};
    int m_number = 1250;
};

} // namespace ravaru::paradox
