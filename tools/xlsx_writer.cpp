#include "tools/xlsx_writer.h"

#include "common/app_error.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>
#include <filesystem>
#include <locale.h>
#include <memory>
#include <system_error>
#include <xlsxwriter.h>

namespace ravaru {

namespace {

constexpr int kMaxCellText = 32767;
// Day 0 of the sheet's date numbers; with it every date from 1 March 1900 has its right number
// (the format counts a 29 February 1900 that never was).
const QDate kDayZero(1899, 12, 30);
const QDate kFirstDate(1900, 3, 1);

// The library writes numbers with printf, which follows the C locale of the program: under a
// Hungarian locale a decimal comma would make "2,5" of 2.5 and the workbook unreadable. This
// thread uses the C rules for numbers while the guard lives.
class CNumbersForThisThread {
public:
    CNumbersForThisThread() : m_c(newlocale(LC_NUMERIC_MASK, "C", duplocale(uselocale(nullptr)))) {
        if (m_c)
            m_previous = uselocale(m_c);
    }
    ~CNumbersForThisThread() {
        if (m_c) {
            uselocale(m_previous);
            freelocale(m_c);
        }
    }
    CNumbersForThisThread(const CNumbersForThisThread&) = delete;
    CNumbersForThisThread& operator=(const CNumbersForThisThread&) = delete;

private:
    locale_t m_c;
    locale_t m_previous = nullptr;
};

// Frees a workbook that is not to be written (stopped or failed): the rows kept in each sheet's
// temporary file are dropped without being packed, which would take seconds for a large sheet.
struct WorkbookDiscarder {
    void operator()(lxw_workbook* book) const {
        lxw_worksheet* sheet = nullptr;
        LXW_FOREACH_WORKSHEET(sheet, book) {
            if (sheet->optimize_tmpfile) {
                std::fclose(sheet->optimize_tmpfile); // the library would leave it open
                sheet->optimize_tmpfile = nullptr;
            }
        }
        lxw_workbook_free(book);
    }
};
using Workbook = std::unique_ptr<lxw_workbook, WorkbookDiscarder>;

QString cantWrite(const QString& path, lxw_error error) {
    return QStringLiteral("A(z) %1 fájl nem írható: %2").arg(path, QString::fromUtf8(lxw_strerror(error)));
}

// The formats of the cells: bold titles, and the dates in the year-month-day order.
struct Formats {
    lxw_format* title;
    lxw_format* date;
    lxw_format* dateTime;
};

class SheetWriter {
public:
    SheetWriter(lxw_worksheet* sheet, const Formats& formats) : m_sheet(sheet), m_formats(formats) {}

    void text(lxw_row_t row, lxw_col_t column, QStringView value, lxw_format* format = nullptr) {
        if (value.isEmpty())
            return;
        qsizetype length = std::min<qsizetype>(value.size(), kMaxCellText);
        if (length < value.size() && value[length - 1].isHighSurrogate())
            --length; // a character is not cut in half
        m_utf8 = value.left(length).toUtf8();
        check(worksheet_write_string(m_sheet, row, column, m_utf8.constData(), format));
    }

    void cell(lxw_row_t row, lxw_col_t column, const RowField& field, const QVariant& value) {
        if (value.isNull())
            return;
        switch (value.metaType().id()) {
        case QMetaType::QDate:
            if (writeDate(row, column, value.toDate().startOfDay(), m_formats.date))
                return;
            break;
        case QMetaType::QDateTime:
            if (writeDate(row, column, value.toDateTime(), m_formats.dateTime))
                return;
            break;
        case QMetaType::QByteArray:
            text(row, column, u"BLOB");
            return;
        default:
            break;
        }
        if (field.kind == FieldKind::Integer || field.kind == FieldKind::Number) {
            bool ok = false;
            const double number = value.toDouble(&ok);
            if (ok) {
                check(worksheet_write_number(m_sheet, row, column, number, nullptr));
                return;
            }
        }
        text(row, column, exportText(value));
    }

private:
    bool writeDate(lxw_row_t row, lxw_col_t column, const QDateTime& when, lxw_format* format) {
        if (!when.isValid() || when.date() < kFirstDate)
            return false;
        const double day = static_cast<double>(kDayZero.daysTo(when.date()));
        const double time = when.time().msecsSinceStartOfDay() / 86400000.0;
        check(worksheet_write_number(m_sheet, row, column, day + time, format));
        return true;
    }

    static void check(lxw_error error) {
        if (error != LXW_NO_ERROR)
            throw AppError(QString::fromUtf8(lxw_strerror(error)));
    }

    lxw_worksheet* m_sheet;
    Formats m_formats;
    QByteArray m_utf8; // reused for every text, so that a cell costs no allocation of its own
};

lxw_format* numberFormat(lxw_workbook* book, const char* pattern) {
    lxw_format* format = workbook_add_format(book);
    format_set_num_format(format, pattern);
    return format;
}

} // namespace

ExportOutcome writeXlsx(RowSource& source, const QString& path, const QVector<bool>& ticked, qint64 rowCount,
                        const ExportProgress& progress) {
    if (rowCount < 0)
        rowCount = countRows(source);
    if (rowCount > kXlsxMaxRecords)
        throw AppError(
            QStringLiteral("Az .xlsx munkalap legfeljebb %L1 rekordot tud tárolni, az exportban %L2 "
                           "van. Válaszd a határolt szöveget (például .csv kiterjesztéssel).")
                .arg(kXlsxMaxRecords)
                .arg(rowCount));

    // The workbook is put together in a file beside the target, which replaces the target only
    // once it is complete: a failed export leaves an existing file as it was.
    QTemporaryFile part(QFileInfo(path).absoluteFilePath() + QStringLiteral(".XXXXXX"));
    if (!part.open())
        throw AppError(QStringLiteral("A(z) %1 fájl nem hozható létre: %2").arg(path, part.errorString()));
    part.close();
    const QByteArray partPath = QFile::encodeName(part.fileName());
    const QByteArray tempFolder = QFile::encodeName(QFileInfo(part.fileName()).absolutePath());

    const CNumbersForThisThread cNumbers;
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE; // each row goes to disk when the next begins
    options.tmpdir = const_cast<char*>(tempFolder.constData());
    options.use_zip64 = LXW_TRUE;
    Workbook book(workbook_new_opt(partPath.constData(), &options));
    if (!book)
        throw AppError(QStringLiteral("A(z) %1 fájl nem hozható létre.").arg(path));
    lxw_worksheet* sheet = workbook_add_worksheet(book.get(), nullptr);
    lxw_format* title = workbook_add_format(book.get());
    format_set_bold(title);
    const Formats formats{title, numberFormat(book.get(), "yyyy.mm.dd."),
                          numberFormat(book.get(), "yyyy.mm.dd. hh:mm:ss")};
    SheetWriter writer(sheet, formats);

    const QVector<RowField>& fields = source.fields();
    QVector<int> columns; // the exported fields in order
    for (int i = 0; i < fields.size(); ++i) {
        if (isTicked(ticked, i))
            columns.append(i);
    }
    for (int c = 0; c < columns.size(); ++c) {
        if (fields[columns[c]].kind == FieldKind::Date)
            worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), 12, nullptr);
        writer.text(0, static_cast<lxw_col_t>(c), fields[columns[c]].title, title);
    }

    ExportOutcome outcome;
    source.rewind();
    while (source.next()) {
        if (outcome.rows >= kXlsxMaxRecords)
            throw AppError(QStringLiteral("Az .xlsx munkalap legfeljebb %L1 rekordot tud tárolni.")
                               .arg(kXlsxMaxRecords));
        const auto row = static_cast<lxw_row_t>(outcome.rows + 1);
        for (int c = 0; c < columns.size(); ++c)
            writer.cell(row, static_cast<lxw_col_t>(c), fields[columns[c]], source.value(columns[c]));
        ++outcome.rows;
        if (progress && !progress(outcome.rows)) {
            outcome.stopped = true;
            return outcome; // the workbook is dropped and the file left as it was
        }
    }

    const lxw_error closed = workbook_close(book.release());
    if (closed != LXW_NO_ERROR)
        throw AppError(cantWrite(path, closed));
    // A temporary file is private to its owner; the workbook gets the rights of the file it
    // replaces, or those of a new document.
    const QFileInfo target(path);
    part.setPermissions(target.exists()
                            ? QFile::permissions(path)
                            : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    std::error_code error;
    std::filesystem::rename(partPath.constData(), QFile::encodeName(path).constData(), error);
    if (error)
        throw AppError(
            QStringLiteral("A(z) %1 fájl nem írható: %2").arg(path, QString::fromStdString(error.message())));
    part.setAutoRemove(false);
    return outcome;
}

} // namespace ravaru
