#pragma once

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace ravaru::fuzz {

// The fuzzer's bytes taken apart into the values a target needs, front to back; once the bytes
// run out every value is empty or zero.
class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    bool empty() const { return m_at >= m_size; }

    uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    bool flag() { return byte() & 1; }
    int number(int below) { return below <= 0 ? 0 : int((byte() << 8 | byte()) % below); }

    // A text of up to 255 bytes, as UTF-8 (invalid sequences become replacement characters) or,
    // when the first byte says so, as UTF-16 code units (lone surrogates included).
    QString text() {
        const uint8_t head = byte();
        const size_t length = std::min<size_t>(head >> 1, m_size - std::min(m_at, m_size));
        const char* start = reinterpret_cast<const char*>(m_data + m_at);
        m_at += length;
        if (!(head & 1))
            return QString::fromUtf8(start, qsizetype(length));
        QString units;
        for (size_t i = 0; i + 1 < length; i += 2)
            units.append(QChar(char16_t(uint8_t(start[i]) | uint8_t(start[i + 1]) << 8)));
        return units;
    }

    // Everything not yet taken.
    QByteArray rest() {
        const size_t from = std::min(m_at, m_size);
        m_at = m_size;
        return QByteArray(reinterpret_cast<const char*>(m_data + from), qsizetype(m_size - from));
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

} // namespace ravaru::fuzz
