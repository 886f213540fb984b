/*
 * Reads Paradox data tables and their memo files, from disk or from byte arrays. checkedHeader
 * checks the fixed header and the field list against the file size. Reader then walks and checks
 * the chain of data blocks and opens the same bytes in pxlib, which serves only to cross-check the
 * header and to supply field names, code page and auto-increment value. Reader decodes every
 * record field itself from the raw bytes. ParadoxTable is a movable handle that owns one Reader,
 * and readParadoxTable drains a handle into a TableContent.
 */
#include "maint/paradox/paradox_table.h"

#include "maint/paradox/code_page_table.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

// pxlib declares its functions without C linkage.
extern "C" {
#include <paradox.h>
}

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace ravaru::paradox {

namespace {

// Julian day of the day before 1 January of the year 1: Paradox counts dates from there.
constexpr qint64 kParadoxDayZero = 1721425;
// A data block starts with six bytes: the number of the next block in the first word and the
// used-size word at offset 4, as checkBlockChain reads them.
constexpr int kBlockHeaderSize = 6;
// The last ten bytes of a memo field; memo() reads the memo-file pointer from their first four
// bytes and the length from the next four, and the bytes before them hold the start of the text.
constexpr int kMemoPointerSize = 10;
// No memo of a registry table comes anywhere near this; a larger one is a damaged pointer.
constexpr quint32 kLargestMemo = 64u * 1024 * 1024;

// Little-endian, the byte order of header and block words: bytes 0x34 0x12 give 0x1234.
quint16 word(const uchar* p) {
    return static_cast<quint16>(p[0] | (p[1] << 8));
}
// Reinterprets the same word as signed, so 0xFFFF reads as -1.
qint16 signedWord(const uchar* p) {
    return static_cast<qint16>(word(p));
}
quint32 longWord(const uchar* p) {
    return static_cast<quint32>(p[0]) | (static_cast<quint32>(p[1]) << 8) |
           (static_cast<quint32>(p[2]) << 16) | (static_cast<quint32>(p[3]) << 24);
}

// A signed whole number of 2 or 4 bytes as Paradox stores it: big-endian with the sign bit
// inverted, all zero bytes for an empty field. (pxlib's own reading of 4-byte numbers looks
// at 8 bytes on 64-bit machines and so misreads empty fields.)
std::optional<qint64> bigEndian(const uchar* p, int width) {
    quint32 raw = 0;
    bool empty = true;
    for (int i = 0; i < width; ++i) {
        raw = (raw << 8) | p[i];
        empty = empty && p[i] == 0;
    }
    if (empty)
        return std::nullopt;
    // Flipping the sign bit restores two's complement. For width 2, bytes 0x80 0x05 give raw
    // 0x8005, then 0x0005, which is 5. Bytes 0x7F 0xFB give 0x7FFB, then 0xFFFB, which has the
    // sign bit set and gives 0xFFFB - 0x10000 = -5.
    const quint32 sign = 1u << (8 * width - 1);
    raw ^= sign;
    return static_cast<qint64>(raw) - ((raw & sign) ? 2 * static_cast<qint64>(sign) : 0);
}

// A floating-point number: big-endian, positive ones with the sign bit set, negative ones
// with every bit inverted. False for an empty field.
bool floatingPoint(const uchar* p, double& value) {
    quint64 raw = 0;
    for (int i = 0; i < 8; ++i)
        raw = (raw << 8) | p[i];
    // A stored zero is 0x8000000000000000, so an all-zero raw value can only mean an empty field.
    if (raw == 0)
        return false;
    // Undoes the storing rule: 1.0 (0x3FF0000000000000) is stored as 0xBFF0000000000000 and gets
    // its top bit cleared back, while a stored value with the top bit clear was a negative number
    // and is inverted back whole.
    raw = (raw & (quint64(1) << 63)) ? raw & ~(quint64(1) << 63) : ~raw;
    std::memcpy(&value, &raw, sizeof value);
    return true;
}

// Only turns a UTF-8 literal into a QString; no translation lookup takes place.
QString tr(const char* text) {
    return QString::fromUtf8(text);
}

// Every type not listed, such as time or timestamp, becomes Skipped, and value() reads it as null.
FieldKind kindOf(int type) {
    switch (type) {
    case pxfAlpha:
        return FieldKind::Text;
    case pxfMemoBLOb:
    case pxfFmtMemoBLOb:
        return FieldKind::Memo;
    case pxfShort:
    case pxfLong:
        return FieldKind::Integer;
    case pxfAutoInc:
        return FieldKind::AutoInc;
    case pxfDate:
        return FieldKind::Date;
    case pxfLogical:
        return FieldKind::Flag;
    case pxfNumber:
    case pxfCurrency:
        return FieldKind::Number;
    default:
        return FieldKind::Skipped;
    }
}

// The width in bytes that a field of a type must have; 0 where the width is the table's.
int fixedWidth(int type) {
    // checkedHeader refuses a field of one of these types whose width differs from the one
    // returned here.
    switch (type) {
    case pxfShort:
        return 2;
    case pxfLong:
    case pxfAutoInc:
    case pxfDate:
    case pxfTime:
        return 4;
    case pxfLogical:
        return 1;
    case pxfNumber:
    case pxfCurrency:
    case pxfTimestamp:
        return 8;
    default:
        return 0;
    }
}

// Types outside these ranges make checkedHeader report an unknown field type.
bool knownType(int type) {
    return (type >= pxfAlpha && type <= pxfNumber) || type == pxfLogical ||
           (type >= pxfMemoBLOb && type <= pxfGraphic) || (type >= pxfTime && type <= pxfBytes);
}

// The fixed part of a table header, checked before pxlib sees the file.
struct Header {
    int recordSize = 0;
    int headerSize = 0;
    int blockSize = 0;
    quint32 recordCount = 0;
    // The block count the header claims; checkedHeader makes sure the file is long enough for it.
    int fileBlocks = 0;
    int firstBlock = 0;
    int fieldCount = 0;
    QVector<std::pair<int, int>> fieldTypes; // type and width
};

// Always throws, with the damaged-file text in front; [[noreturn]] lets each check go on without
// an else.
[[noreturn]] void damaged(const QString& what) {
    throw ParadoxError(tr("A tábla fájlja sérült: %1").arg(what));
}

// The checks run in an order that keeps every read inside `size`: the fixed header length before
// any field is read, the data header length before the key at 0x5c, and the header length before
// the field list and field names.
Header checkedHeader(const uchar* data, qint64 size) {
    constexpr int kFixedHeader = 0x58;
    constexpr int kDataHeader = 0x20;
    if (size < kFixedHeader)
        damaged(tr("rövidebb a fejlécnél"));
    Header h;
    h.recordSize = word(data);
    h.headerSize = word(data + 2);
    const int fileType = data[4];
    const int maxTableSize = data[5];
    h.recordCount = longWord(data + 6);
    h.fileBlocks = word(data + 0x0C);
    h.firstBlock = word(data + 0x0E);
    h.fieldCount = signedWord(data + 0x21);
    const quint32 encryption = longWord(data + 0x25);
    const int version = data[0x39];
    if (fileType != pxfFileTypIndexDB && fileType != pxfFileTypNonIndexDB)
        damaged(tr("nem adattábla (fájltípus %1)").arg(fileType));
    // From Paradox 4 on the first word reads 0xff00ff00 and the data header holds the key.
    const bool dataHeader = version >= 5;
    if (dataHeader && size < kFixedHeader + kDataHeader)
        damaged(tr("rövidebb a fejlécnél"));
    // The key is taken from the data header only when the marker word is present in a
    // version-5-or-later file; any non-zero key is refused as encryption.
    const quint32 key = encryption == 0xff00ff00u && dataHeader ? longWord(data + 0x5c) : encryption;
    if (version < 3 || version > 15)
        damaged(tr("ismeretlen fájlverzió (%1)").arg(version));
    if (key != 0)
        throw ParadoxError(tr("A tábla jelszóval védett (titkosított), nem olvasható."));
    if (maxTableSize < 1 || maxTableSize > 32)
        damaged(tr("érvénytelen blokkméret (%1)").arg(maxTableSize));
    // A size byte of 4 gives 4096-byte blocks, so a record can be at most 4090 bytes after the
    // block header.
    h.blockSize = maxTableSize * 0x400;
    if (h.recordSize < 1 || h.recordSize > h.blockSize - kBlockHeaderSize)
        damaged(tr("érvénytelen rekordhossz (%1)").arg(h.recordSize));
    if (h.fieldCount < 1 || h.fieldCount > 255)
        damaged(tr("érvénytelen mezőszám (%1)").arg(h.fieldCount));
    const int fieldInfo = kFixedHeader + (dataHeader ? kDataHeader : 0);
    // The header must hold the two-byte entry of every field and must not run past the file.
    if (h.headerSize < fieldInfo + 2 * h.fieldCount || h.headerSize > size)
        damaged(tr("érvénytelen fejléchossz (%1)").arg(h.headerSize));
    int widths = 0;
    for (int i = 0; i < h.fieldCount; ++i) {
        const int type = data[fieldInfo + 2 * i];
        const int width = data[fieldInfo + 2 * i + 1];
        // A type with a fixed width needs exactly that width, so a long field of width 2 is
        // refused.
        if (!knownType(type) || width < 1 || (fixedWidth(type) && width != fixedWidth(type)))
            damaged(tr("ismeretlen mezőtípus (%1. mező)").arg(i + 1));
        // A memo field wider than its ten pointer bytes keeps at least one byte of text in the
        // record.
        if ((type == pxfMemoBLOb || type == pxfFmtMemoBLOb) && width <= kMemoPointerSize)
            damaged(tr("érvénytelen memómező (%1. mező)").arg(i + 1));
        h.fieldTypes.append({type, width});
        widths += width;
    }
    // next() steps through a record by these widths, so their sum must land exactly on the next
    // record.
    if (widths != h.recordSize)
        damaged(tr("a mezők hossza nem egyezik a rekordhosszal"));
    // The field names follow the field list, each ended by a zero byte, all within the header.
    int zeros = 0;
    // Only counts zero bytes after the field list; where they fall is not checked.
    for (int i = fieldInfo + 2 * h.fieldCount; i < h.headerSize; ++i)
        zeros += data[i] == 0 ? 1 : 0;
    if (zeros < h.fieldCount)
        damaged(tr("hiányoznak a mezőnevek"));
    // Integer division: with a 2048-byte header, 4096-byte blocks and a 14336-byte file, at most 3
    // blocks fit.
    if (h.fileBlocks > (size - h.headerSize) / h.blockSize)
        damaged(tr("a fájl rövidebb a fejlécben jelzett %1 blokknál").arg(h.fileBlocks));
    // A first block of 0 is allowed only when the header claims no blocks at all, which is an
    // empty table.
    if (h.firstBlock > h.fileBlocks || (h.fileBlocks > 0 && h.firstBlock == 0))
        damaged(tr("érvénytelen első blokk (%1)").arg(h.firstBlock));
    return h;
}

// One pxlib document with the files it reads, released in the right order.
class PxDocument {
public:
    // The error handler writes into *lastError, and memory is taken from malloc, realloc and free.
    explicit PxDocument(QString* lastError)
        : m_doc(PX_new3(&PxDocument::onError, &PxDocument::allocate, &PxDocument::reallocate,
                        &PxDocument::release, lastError)) {
        if (!m_doc)
            throw ParadoxError(tr("A pxlib nem indítható."));
    }
    // pxlib is closed and deleted before the FILE it reads from is closed.
    ~PxDocument() {
        PX_close(m_doc);
        PX_delete(m_doc);
        if (m_table)
            std::fclose(m_table);
    }
    PxDocument(const PxDocument&) = delete;
    PxDocument& operator=(const PxDocument&) = delete;

    pxdoc_t* get() const { return m_doc; }
    void setTableStream(FILE* table) { m_table = table; }

private:
    // Warnings are ignored; each error overwrites the previous one, so the last one is kept.
    static void onError(pxdoc_t*, int level, const char* message, void* data) {
        if (level != PX_Warning && data && message)
            *static_cast<QString*>(data) = QString::fromLocal8Bit(message);
    }
    static void* allocate(pxdoc_t*, size_t size, const char*) { return std::malloc(size); }
    static void* reallocate(pxdoc_t*, void* memory, size_t size, const char*) {
        return std::realloc(memory, size);
    }
    static void release(pxdoc_t*, void* memory) { std::free(memory); }

    pxdoc_t* m_doc;
    FILE* m_table = nullptr;
};

} // namespace

class Reader {
public:
    // m_document takes &m_lastError, which is declared before it and so already exists.
    Reader(QByteArray table, QByteArray memo, std::unique_ptr<QFile> tableFile,
           std::unique_ptr<QFile> memoFile)
        : m_bytes(std::move(table)), m_memoBytes(std::move(memo)), m_tableFile(std::move(tableFile)),
          m_memoFile(std::move(memoFile)), m_document(&m_lastError) {
        if (m_tableFile) {
            m_size = m_tableFile->size();
            // The mapping stays valid while m_tableFile stays open. An empty file leaves m_data
            // null with size 0, and checkedHeader then refuses it before reading anything.
            m_data = m_size > 0 ? m_tableFile->map(0, m_size) : nullptr;
            if (m_size > 0 && !m_data)
                throw ParadoxError(m_tableFile->errorString());
        } else {
            m_data = reinterpret_cast<const uchar*>(m_bytes.constData());
            m_size = m_bytes.size();
        }
        // This order is required: the header gives the block size and count that the chain check
        // needs, and pxlib's reading is compared against both.
        m_header = checkedHeader(m_data, m_size);
        checkBlockChain();
        openInPxlib();
    }

    const QVector<Field>& fields() const { return m_fields; }
    int recordCount() const { return static_cast<int>(m_header.recordCount); }
    int codePage() const { return m_codePage->number(); }
    qint64 autoIncrement() const { return m_autoIncrement; }

    bool next(QVariantList& values) {
        // Moves to the next listed block once the current one is used up; every listed block holds
        // at least one record.
        while (m_left == 0) {
            if (m_block >= m_blocks.size())
                return false;
            const qint64 offset = blockOffset(m_blocks.at(m_block).first);
            m_record = m_data + offset + kBlockHeaderSize;
            m_left = m_blocks.at(m_block).second;
            ++m_block;
        }
        // The same list is reused from call to call, and every entry is overwritten.
        values.resize(m_fields.size());
        const uchar* field = m_record;
        for (int i = 0; i < m_fields.size(); ++i) {
            values[i] = value(i, field);
            field += m_header.fieldTypes.at(i).second;
        }
        m_record += m_header.recordSize;
        --m_left;
        return true;
    }

private:
    qint64 blockOffset(int number) const {
        // Blocks count from 1 directly after the header: block 3 with a 2048-byte header and
        // 4096-byte blocks starts at 2048 + 2*4096 = 10240.
        return m_header.headerSize + static_cast<qint64>(number - 1) * m_header.blockSize;
    }

    // Follows the chain of data blocks from the first one: every block within the file,
    // none visited twice, the records of all of them adding up to the header's count.
    void checkBlockChain() {
        // Indexed by block number 1 to fileBlocks; entry 0 stays unused.
        std::vector<bool> seen(static_cast<size_t>(m_header.fileBlocks) + 1, false);
        quint64 records = 0;
        // Block number 0 ends the chain, and a block seen twice stops it as damaged, so a cyclic
        // chain cannot loop forever.
        for (int number = m_header.firstBlock; number != 0;) {
            if (number > m_header.fileBlocks || seen[static_cast<size_t>(number)])
                damaged(tr("hibás blokklánc (%1. blokk)").arg(number));
            seen[static_cast<size_t>(number)] = true;
            const uchar* block = m_data + blockOffset(number);
            // The word counts the bytes in use minus one record, so 60 with 30-byte records means
            // 3 records; a negative word means the block holds none.
            const int used = signedWord(block + 4);
            int count = 0;
            if (used >= 0) {
                if (used % m_header.recordSize != 0 ||
                    used + m_header.recordSize > m_header.blockSize - kBlockHeaderSize)
                    damaged(tr("hibás adatblokk (%1. blokk)").arg(number));
                count = used / m_header.recordSize + 1;
            }
            if (count > 0)
                m_blocks.append({number, count});
            records += static_cast<quint64>(count);
            number = word(block);
        }
        // The header's record count must match the chain, so recordCount() agrees with what next()
        // yields.
        if (records != m_header.recordCount)
            damaged(
                tr("a blokkokban %1 rekord van, a fejléc szerint %2").arg(records).arg(m_header.recordCount));
    }

    void openInPxlib() {
        // pxlib gets a stream of its own: the file opened again by name, or fmemopen over m_bytes.
        // m_bytes is declared before m_document, so it is destroyed after the stream has been
        // closed.
        FILE* table = m_tableFile ? std::fopen(QFile::encodeName(m_tableFile->fileName()).constData(), "rb")
                                  : fmemopen(const_cast<char*>(m_bytes.constData()),
                                             static_cast<size_t>(m_bytes.size()), "rb");
        if (!table)
            throw ParadoxError(tr("A tábla fájlja nem nyitható meg."));
        // The stream is handed over before PX_open_fp, so it is closed by m_document's destructor
        // even when the opening throws.
        m_document.setTableStream(table);
        if (PX_open_fp(m_document.get(), table) < 0)
            throw ParadoxError(pxlibMessage(tr("A tábla nem olvasható.")));
        const pxhead_t* head = m_document.get()->px_head;
        // pxlib's view of the header must match checkedHeader's, because records are decoded with
        // checkedHeader's widths.
        if (!head || head->px_numfields != m_header.fieldCount || head->px_recordsize != m_header.recordSize)
            damaged(tr("a pxlib másképp olvasta a fejlécet"));
        // A code page of 0, or one iconv does not know, becomes Windows-1250 in CodePageTable.
        m_codePage.emplace(head->px_doscodepage);
        // A zero or negative value becomes 0.
        m_autoIncrement = head->px_autoinc > 0 ? head->px_autoinc : 0;
        for (int i = 0; i < m_header.fieldCount; ++i) {
            const pxfield_t* f = PX_get_field(m_document.get(), i);
            if (!f || f->px_ftype != m_header.fieldTypes.at(i).first ||
                f->px_flen != m_header.fieldTypes.at(i).second)
                damaged(tr("a pxlib másképp olvasta a mezőket"));
            const QByteArray name = f->px_fname ? QByteArray(f->px_fname) : QByteArray();
            // Field names are decoded with the table's own code page.
            m_fields.append(
                {m_codePage->decode(name.constData(), name.size()), kindOf(f->px_ftype), f->px_flen});
        }
        for (const Field& f : std::as_const(m_fields))
            if (f.kind == FieldKind::Memo)
                openMemo();
    }

    // The memo file is read here and not by pxlib, whose reading of it overruns its own
    // buffers; its layout is checked at every step instead.
    void openMemo() {
        if (m_memoOpen)
            return;
        if (m_memoFile) {
            m_memoBytes = m_memoFile->readAll();
            if (m_memoFile->error() != QFileDevice::NoError)
                throw ParadoxError(m_memoFile->errorString());
        }
        // Empty memo data leaves m_memoOpen false: memos that fit inside the record still read,
        // and longer ones throw in memo().
        m_memoOpen = !m_memoBytes.isEmpty(); // memos that fit in their record read without it
    }

    QString pxlibMessage(const QString& fallback) const {
        return m_lastError.isEmpty() ? fallback : m_lastError;
    }

    QVariant value(int index, const uchar* p) {
        const int width = m_header.fieldTypes.at(index).second;
        const char* bytes = reinterpret_cast<const char*>(p);
        switch (m_fields.at(index).kind) {
        case FieldKind::Text: {
            // Text ends at the first zero byte or at the field width; a field whose first byte is
            // zero reads as null.
            qsizetype length = 0;
            while (length < width && p[length] != 0)
                ++length;
            if (length == 0)
                return {};
            return m_codePage->decode(bytes, length);
        }
        case FieldKind::Integer:
        case FieldKind::AutoInc: {
            const std::optional<qint64> number = bigEndian(p, width);
            if (!number)
                return {};
            // Fields are 2 or 4 bytes wide, so the value always fits in an int.
            return static_cast<int>(*number);
        }
        case FieldKind::Date: {
            const std::optional<qint64> days = bigEndian(p, width);
            if (!days)
                return {};
            const QDate date = QDate::fromJulianDay(kParadoxDayZero + *days);
            // Day 1 is Julian day 1721426, which is 1 January of the year 1; day 0, negative days
            // and years after 9999 are refused.
            if (*days < 1 || !date.isValid() || date.year() > 9999)
                damaged(tr("érvénytelen dátum a(z) %1 mezőben").arg(m_fields.at(index).name));
            return date;
        }
        case FieldKind::Flag: {
            if (p[0] == 0)
                return {};
            // Any non-zero low seven bits give "I", otherwise "N": 0x81 gives "I" and 0x80 gives
            // "N".
            return (p[0] & 0x7f) ? QStringLiteral("I") : QStringLiteral("N");
        }
        case FieldKind::Number: {
            double value = 0;
            if (!floatingPoint(p, value))
                return {};
            return value;
        }
        case FieldKind::Memo:
            return memo(index, p, width);
        case FieldKind::Skipped:
            return {};
        }
        return {};
    }

    // A memo: its beginning is in the record; one longer than that lies in the memo file,
    // in a block of its own (type 2) or in a block shared by small memos (type 3).
    QVariant memo(int index, const uchar* p, int width) {
        // A 60-byte field holds 50 bytes of text, the pointer at byte 50 and the length at byte
        // 54.
        const int leader = width - kMemoPointerSize;
        const quint32 pointer = longWord(p + leader);
        const quint32 size = longWord(p + leader + 4);
        const QString& name = m_fields.at(index).name;
        if (size == 0)
            return {};
        // A memo no longer than the leading part is read from the record without the memo file.
        if (size <= static_cast<quint32>(leader))
            return text(reinterpret_cast<const char*>(p), size);
        if (!m_memoOpen)
            throw ParadoxError(tr("Hiányzik a tábla memófájlja (.MB)."));
        if (size > kLargestMemo)
            damaged(tr("érvénytelen memóhossz a(z) %1 mezőben").arg(name));
        const auto* mb = reinterpret_cast<const uchar*>(m_memoBytes.constData());
        const qint64 mbSize = m_memoBytes.size();
        // The upper 24 bits give the block's offset in the memo file and the low byte the slot:
        // pointer 0x00001203 gives block 0x1200 and slot 3.
        const qint64 block = pointer & 0xffffff00u;
        const int slot = static_cast<int>(pointer & 0xffu);
        // The check against block + 12 keeps the reads of the block's type byte, length and slot
        // entries inside the data.
        if (block == 0 || block + 12 > mbSize)
            damaged(tr("érvénytelen memóhivatkozás a(z) %1 mezőben").arg(name));
        qint64 start = 0;
        // Type 2 needs slot 0xff; the length stored at block + 3 must equal the record's length,
        // and the text starts at block + 9.
        if (mb[block] == 2 && slot == 0xff) {
            if (longWord(mb + block + 3) != size)
                damaged(tr("a memó hossza eltér a(z) %1 mezőben").arg(name));
            start = block + 9;
        } else if (mb[block] == 3 && slot < 64) {
            // Type 3 keeps a five-byte entry per slot from block + 12. The length must equal
            // (entry[1] - 1) * 16 + entry[4]: entry[1] = 3 and entry[4] = 5 give 37 bytes. The
            // text starts entry[0] sixteen-byte units into the block.
            const uchar* entry = mb + block + 12 + 5 * slot;
            if (block + 12 + 5 * (slot + 1) > mbSize || entry[1] == 0 ||
                static_cast<quint32>((entry[1] - 1) * 16 + entry[4]) != size)
                damaged(tr("a memó hossza eltér a(z) %1 mezőben").arg(name));
            start = block + 16 * static_cast<qint64>(entry[0]);
        } else {
            damaged(tr("érvénytelen memóblokk a(z) %1 mezőben").arg(name));
        }
        // The last bound: the whole text must lie inside the memo data.
        if (start + size > mbSize)
            damaged(tr("a memó túlnyúlik a memófájlon (%1 mező)").arg(name));
        return text(reinterpret_cast<const char*>(mb + start), size);
    }

    // Memo text up to its first zero byte; null when empty.
    QVariant text(const char* bytes, quint32 size) const {
        qsizetype length = 0;
        // A zero byte ends the text early; a memo that starts with zero reads as null.
        while (length < static_cast<qsizetype>(size) && bytes[length] != 0)
            ++length;
        if (length == 0)
            return {};
        return m_codePage->decode(bytes, length);
    }

    QByteArray m_bytes;
    QByteArray m_memoBytes;
    std::unique_ptr<QFile> m_tableFile;
    std::unique_ptr<QFile> m_memoFile;
    QString m_lastError;
    PxDocument m_document;
    const uchar* m_data = nullptr;
    qint64 m_size = 0;
    bool m_memoOpen = false;
    Header m_header;
    QVector<std::pair<int, int>> m_blocks; // block number and records in it, in chain order
    QVector<Field> m_fields;
    std::optional<CodePageTable> m_codePage;
    qint64 m_autoIncrement = 0;

    // Reading position: the index in m_blocks of the next block, the records left in the current
    // block, and the start of the next record.
    int m_block = 0;
    int m_left = 0;
    const uchar* m_record = nullptr;
};

namespace {

// The memo file beside a table file: the same name with ".MB" in either letter case.
QString memoPathOf(const QString& tablePath) {
    // Takes the first file in the folder with the same complete base name and an MB suffix in any
    // case, so "ugyfel.DB" finds "ugyfel.mb"; the result is empty when there is none.
    const QFileInfo info(tablePath);
    const QDir dir = info.absoluteDir();
    const QString base = info.completeBaseName();
    for (const QString& entry : dir.entryList(QDir::Files))
        if (QFileInfo(entry).completeBaseName() == base &&
            QFileInfo(entry).suffix().compare(QLatin1String("MB"), Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

} // namespace

ParadoxTable::ParadoxTable(std::unique_ptr<Reader> reader) : m_reader(std::move(reader)) {}
ParadoxTable::ParadoxTable(ParadoxTable&&) noexcept = default;
ParadoxTable& ParadoxTable::operator=(ParadoxTable&&) noexcept = default;
ParadoxTable::~ParadoxTable() = default;

ParadoxTable ParadoxTable::open(const QString& path) {
    auto table = std::make_unique<QFile>(path);
    if (!table->open(QIODevice::ReadOnly))
        throw ParadoxError(table->errorString());
    std::unique_ptr<QFile> memo;
    const QString memoPath = memoPathOf(path);
    if (!memoPath.isEmpty()) {
        memo = std::make_unique<QFile>(memoPath);
        // A memo file that exists but cannot be opened stops the reading; a missing one only
        // matters once a memo longer than its record is read.
        if (!memo->open(QIODevice::ReadOnly))
            throw ParadoxError(memo->errorString());
    }
    return ParadoxTable(
        std::make_unique<Reader>(QByteArray(), QByteArray(), std::move(table), std::move(memo)));
}

ParadoxTable ParadoxTable::fromBytes(QByteArray table, QByteArray memo) {
    // With empty memo bytes, reading a memo longer than its record throws.
    return ParadoxTable(std::make_unique<Reader>(std::move(table), std::move(memo), nullptr, nullptr));
}

const QVector<Field>& ParadoxTable::fields() const {
    return m_reader->fields();
}
int ParadoxTable::recordCount() const {
    return m_reader->recordCount();
}
int ParadoxTable::codePage() const {
    return m_reader->codePage();
}
qint64 ParadoxTable::autoIncrement() const {
    return m_reader->autoIncrement();
}
bool ParadoxTable::next(QVariantList& values) {
    return m_reader->next(values);
}

namespace {

// Takes the handle by value and reads every record; `row` is filled in place by next() and copied
// into the rows each time.
TableContent readAll(ParadoxTable table) {
    TableContent content;
    content.fields = table.fields();
    content.codePage = table.codePage();
    content.autoIncrement = table.autoIncrement();
    QVariantList row;
    while (table.next(row))
        content.rows.append(row);
    return content;
}

} // namespace

TableContent readParadoxTable(const QString& path) {
    return readAll(ParadoxTable::open(path));
}

TableContent readParadoxTable(const QByteArray& tableBytes, const QByteArray& memoBytes) {
    return readAll(ParadoxTable::fromBytes(tableBytes, memoBytes));
}

} // namespace ravaru::paradox
