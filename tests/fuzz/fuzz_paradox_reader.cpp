// The Paradox table reader on any bytes: the first four bytes (little-endian) give the length
// of the table file's bytes, the rest after them is the memo file's. It either reads the table
// or refuses it with ParadoxError; anything else (a crash, a read outside the bytes, another
// exception) is a fault.
#include "maint/paradox/paradox_table.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4)
        return 0;
    const size_t declared =
        size_t(data[0]) | size_t(data[1]) << 8 | size_t(data[2]) << 16 | size_t(data[3]) << 24;
    const size_t rest = size - 4;
    const size_t tableSize = declared < rest ? declared : rest;
    const QByteArray table(reinterpret_cast<const char*>(data + 4), qsizetype(tableSize));
    const QByteArray memo(reinterpret_cast<const char*>(data + 4 + tableSize), qsizetype(rest - tableSize));
    try {
        const ravaru::paradox::TableContent content = ravaru::paradox::readParadoxTable(table, memo);
        (void)content;
    } catch (const ravaru::paradox::ParadoxError&) {
    }
    return 0;
}
