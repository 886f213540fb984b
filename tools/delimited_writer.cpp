#include "tools/delimited_writer.h"

#include "common/app_error.h"
#include "common/text_routines.h"

#include <QIODevice>

namespace ravaru {

namespace {

constexpr qsizetype kFlushBytes = 1 << 16;

void flush(QIODevice& out, QByteArray& buffer) {
    if (buffer.isEmpty())
        return;
    if (out.write(buffer) != buffer.size())
        throw AppError(out.errorString());
    buffer.resize(0); // keeps the room for the next part
}

QString valueText(const RowField& field, const QVariant& value, const DelimitedOptions& options) {
    if (value.metaType().id() == QMetaType::QByteArray)
        return QStringLiteral("BLOB");
    if (field.memo) {
        if (!options.memoFields)
            return QStringLiteral("BLOB");
        QString joined = joinLines(value.toString(), QStringLiteral("|"));
        joined.replace(options.separator, QLatin1Char(','));
        return joined;
    }
    return exportText(value);
}

} // namespace

ExportOutcome writeDelimited(RowSource& source, QIODevice& out, const DelimitedOptions& options,
                             const ExportProgress& progress) {
    ExportOutcome outcome;
    QByteArray buffer;
    buffer.reserve(kFlushBytes + 4096);
    Windows1250Writer writer(buffer);
    const QVector<RowField>& fields = source.fields();
    const auto item = [&](QStringView text) {
        writer.append(options.qualifier);
        writer.append(text);
        writer.append(options.qualifier);
        writer.append(options.separator);
    };

    if (options.header) {
        for (int i = 0; i < fields.size(); ++i) {
            if (isTicked(options.ticked, i))
                item(options.fieldNamesInHeader ? fields[i].name : fields[i].title);
        }
        buffer.append("\r\n");
    }
    source.rewind();
    while (true) {
        if (progress && !progress(outcome.rows)) {
            outcome.stopped = true;
            break;
        }
        if (!source.next())
            break;
        for (int i = 0; i < fields.size(); ++i) {
            if (isTicked(options.ticked, i))
                item(valueText(fields[i], source.value(i), options));
        }
        buffer.append("\r\n");
        ++outcome.rows;
        if (buffer.size() >= kFlushBytes)
            flush(out, buffer);
    }
    flush(out, buffer);
    outcome.replacedCharacters = writer.replaced();
    return outcome;
}

} // namespace ravaru
