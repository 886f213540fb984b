#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>
#include <stdexcept>

namespace ravaru::paradox {

// A Paradox table that cannot be read: a missing or damaged file, or one that uses what
// the reader does not know (an encrypted table). The message is pxlib's own where pxlib
// found the fault.
class ParadoxError : public std::runtime_error {
public:
    explicit ParadoxError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// What a field holds, as the registry stores it.
enum class FieldKind {
    Text,    // alpha: text in the table's code page
    Memo,    // memo in the .MB file: text of any length
    Integer, // short or long integer
    AutoInc, // automatic key
    Date,    // calendar date
    Flag,    // logical: "I" or "N"
    Number,  // floating-point number or money
    Skipped, // time, timestamp, BCD and binary fields: not part of a registry table, left out
};

struct Field {
    QString name; // as the table writes it
    FieldKind kind;
    int width; // bytes in the record; for texts, the most characters
};

class Reader;

// Reads a Paradox table (.DB) row by row, with the memo file (.MB) beside it when the table
// has one. Nothing is written to either file. Every offset that the file gives is checked
// against its size before it is used, so a damaged file raises ParadoxError instead of
// reading outside the file.
class ParadoxTable {
public:
    // Opens the table file; its memo file is the same path with the extension ".MB" in
    // either letter case. Throws ParadoxError.
    static ParadoxTable open(const QString& path);
    // Reads a table held in memory, with its memo file's bytes (empty when it has none).
    static ParadoxTable fromBytes(QByteArray table, QByteArray memo = {});

    ParadoxTable(ParadoxTable&&) noexcept;
    ParadoxTable& operator=(ParadoxTable&&) noexcept;
    ~ParadoxTable();

    const QVector<Field>& fields() const;
    // The number of records that the header records.
    int recordCount() const;
    // The code page of the texts: the one the header records, else Windows-1250.
    int codePage() const;
    // The highest automatic key that the header says was ever assigned (0 when none).
    qint64 autoIncrement() const;

    // The next record's values, one per field (a null QVariant for an empty field; a skipped
    // field gives a null too). Returns false after the last record. Throws ParadoxError.
    bool next(QVariantList& values);

private:
    explicit ParadoxTable(std::unique_ptr<Reader> reader);
    std::unique_ptr<Reader> m_reader;
};

// Everything of a table at once, for tests and for checking a file.
struct TableContent {
    QVector<Field> fields;
    QVector<QVariantList> rows;
    int codePage = 0;
    qint64 autoIncrement = 0;
};

// Reads a whole table: from a file (and its memo file), or from the bytes of a table file.
// Throws ParadoxError on a file that cannot be read; never reads outside the given bytes.
TableContent readParadoxTable(const QString& path);
TableContent readParadoxTable(const QByteArray& tableBytes, const QByteArray& memoBytes = {});

} // namespace ravaru::paradox
