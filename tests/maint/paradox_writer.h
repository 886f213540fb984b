#pragma once
// Writes Paradox tables with pxlib, the library of another project, for the tests and the
// benchmark of the import: whatever the import reads back was laid down by pxlib.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>

// pxlib declares its functions without C linkage.
extern "C" {
#include <paradox.h>
}

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <stdexcept>
#include <vector>

namespace ravaru::test {

struct ParadoxColumn {
    QString name;
    int type;      // pxfAlpha, pxfLong, pxfShort, pxfAutoInc, pxfDate, pxfLogical, pxfMemoBLOb, pxfNumber
    int width = 0; // for alpha and memo fields; the others take their type's width
};

// Text in a single-byte code page through iconv, as a program on Windows would have stored it.
class CodePageEncoder {
public:
    explicit CodePageEncoder(int codePage) {
        const QByteArray name = "CP" + QByteArray::number(codePage);
        m_cd = iconv_open(name.constData(), "UTF-8");
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("unknown code page");
    }
    ~CodePageEncoder() { iconv_close(m_cd); }
    CodePageEncoder(const CodePageEncoder&) = delete;
    CodePageEncoder& operator=(const CodePageEncoder&) = delete;

    QByteArray encode(const QString& text) const {
        QByteArray in = text.toUtf8();
        QByteArray out(in.size() + 1, '\0');
        char* inPtr = in.data();
        char* outPtr = out.data();
        size_t inLeft = static_cast<size_t>(in.size());
        size_t outLeft = static_cast<size_t>(out.size());
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
            throw std::runtime_error("text outside the code page");
        out.truncate(out.size() - static_cast<qsizetype>(outLeft));
        return out;
    }

private:
    iconv_t m_cd;
};

// One Paradox table being written: add() puts a record, the destructor closes the files.
// A null QVariant leaves the field empty.
class ParadoxWriter {
public:
    // `codePage` is recorded in the header (0 records none); `blockKb` sets the data block
    // size where it is not pxlib's choice; `autoIncrement` is the header's last assigned key.
    //
    // With `expectedRecords` the table is built in memory and written out at the end: pxlib
    // rewrites the header and seeks back and forth for every record, which on a file makes
    // a table of a million records take most of an hour.
    ParadoxWriter(const QString& path, const QVector<ParadoxColumn>& columns, int codePage = 1250,
                  int keyFields = 0, int blockKb = 0, int autoIncrement = 0, qint64 expectedRecords = 0)
        : m_columns(columns), m_encoder(codePage ? codePage : 1250) {
        m_doc = PX_new();
        auto* fields =
            static_cast<pxfield_t*>(m_doc->malloc(m_doc, sizeof(pxfield_t) * columns.size(), "fields"));
        bool memo = false;
        for (int i = 0; i < columns.size(); ++i) {
            const ParadoxColumn& c = columns.at(i);
            fields[i].px_fname = PX_strdup(m_doc, c.name.toLatin1().constData());
            fields[i].px_ftype = static_cast<char>(c.type);
            fields[i].px_flen = widthOf(c);
            fields[i].px_fdc = 0;
            memo = memo || c.type == pxfMemoBLOb;
            m_recordSize += widthOf(c);
        }
        const QByteArray file = path.toLocal8Bit();
        const int type = keyFields ? pxfFileTypIndexDB : pxfFileTypNonIndexDB;
        if (expectedRecords > 0) {
            const qint64 block = 1024 * (blockKb ? blockKb : 16);
            const qint64 perBlock = std::max<qint64>(1, (block - 6) / m_recordSize);
            m_memory.resize(static_cast<size_t>(0x10000 + (expectedRecords / perBlock + 2) * block));
            m_memoryFile = fmemopen(m_memory.data(), m_memory.size(), "w+");
            m_path = path;
            if (!m_memoryFile || PX_create_fp(m_doc, fields, columns.size(), m_memoryFile, type) < 0)
                throw std::runtime_error("PX_create_fp failed");
        } else if (PX_create_file(m_doc, fields, columns.size(), file.constData(), type) < 0) {
            throw std::runtime_error("PX_create_file failed");
        }
        // pxlib leaves these header fields as its allocation found them.
        m_doc->px_head->px_encryption = 0;
        m_doc->px_head->px_fileupdatetime = 0;
        m_doc->px_head->px_refintegrity = 0;
        m_doc->px_head->px_modifiedflags1 = 0;
        m_doc->px_head->px_modifiedflags2 = 0;
        m_doc->px_head->px_doscodepage = codePage;
        m_doc->px_head->px_autoinc = autoIncrement;
        if (keyFields)
            m_doc->px_head->px_primarykeyfields = keyFields;
        if (blockKb)
            m_doc->px_head->px_maxtablesize = blockKb;
        if (memo) {
            QString memoPath = path;
            memoPath.replace(memoPath.size() - 2, 2, QStringLiteral("MB"));
            if (PX_set_blob_file(m_doc, memoPath.toLocal8Bit().constData()) < 0)
                throw std::runtime_error("PX_set_blob_file failed");
        }
        m_record.resize(static_cast<size_t>(m_recordSize));
    }
    ~ParadoxWriter() {
        const qint64 size =
            static_cast<qint64>(m_doc->px_head->px_headersize) +
            static_cast<qint64>(m_doc->px_head->px_fileblocks) * m_doc->px_head->px_maxtablesize * 1024;
        PX_close(m_doc);
        PX_delete(m_doc);
        if (m_memoryFile) {
            std::fclose(m_memoryFile);
            if (FILE* out = std::fopen(m_path.toLocal8Bit().constData(), "wb")) {
                std::fwrite(m_memory.data(), 1, static_cast<size_t>(size), out);
                std::fclose(out);
            }
        }
    }
    ParadoxWriter(const ParadoxWriter&) = delete;
    ParadoxWriter& operator=(const ParadoxWriter&) = delete;

    void add(const QVariantList& values) {
        std::memset(m_record.data(), 0, m_record.size());
        char* field = m_record.data();
        for (int i = 0; i < m_columns.size(); ++i) {
            const ParadoxColumn& c = m_columns.at(i);
            const QVariant& v = values.at(i);
            const int width = widthOf(c);
            if (!v.isNull())
                put(c, field, width, v);
            field += width;
        }
        if (PX_put_record(m_doc, m_record.data()) < 0)
            throw std::runtime_error("PX_put_record failed");
    }

    static int widthOf(const ParadoxColumn& c) {
        switch (c.type) {
        case pxfShort:
            return 2;
        case pxfLong:
        case pxfAutoInc:
        case pxfDate:
            return 4;
        case pxfLogical:
            return 1;
        case pxfNumber:
            return 8;
        default:
            return c.width;
        }
    }

private:
    void put(const ParadoxColumn& c, char* field, int width, const QVariant& v) {
        switch (c.type) {
        case pxfAlpha: {
            QByteArray bytes = m_encoder.encode(v.toString());
            PX_put_data_alpha(m_doc, field, width, bytes.data());
            break;
        }
        case pxfMemoBLOb: {
            QByteArray bytes = m_encoder.encode(v.toString());
            PX_put_data_blob(m_doc, field, width, bytes.data(), bytes.size());
            break;
        }
        case pxfShort:
            PX_put_data_short(m_doc, field, width, static_cast<short>(v.toInt()));
            break;
        case pxfLong:
        case pxfAutoInc:
            PX_put_data_long(m_doc, field, width, v.toInt());
            break;
        case pxfDate: {
            const QDate d = v.toDate();
            PX_put_data_long(m_doc, field, width,
                             static_cast<int>(PX_GregorianToSdn(d.year(), d.month(), d.day()) - 1721425));
            break;
        }
        case pxfLogical:
            PX_put_data_byte(m_doc, field, width, v.toBool() ? 1 : 0);
            break;
        case pxfNumber:
            PX_put_data_double(m_doc, field, width, v.toDouble());
            break;
        default:
            throw std::runtime_error("field type not written by the tests");
        }
    }

    QVector<ParadoxColumn> m_columns;
    CodePageEncoder m_encoder;
    int m_recordSize = 0;
    pxdoc_t* m_doc = nullptr;
    std::vector<char> m_record;
    std::vector<char> m_memory;
    FILE* m_memoryFile = nullptr;
    QString m_path;
};

} // namespace ravaru::test
