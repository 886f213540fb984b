#pragma once

// Reads a PDF back with the poppler tools (pdfinfo, pdftotext), which nobody here wrote.
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace ravaru::test {

inline QString runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline int pdfPageCount(const QString& path) {
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                              .match(runTool(QStringLiteral("pdfinfo"), {path}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The first page's size in millimetres, rounded to whole millimetres.
inline QSizeF pdfPageSizeMm(const QString& path) {
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"))
            .match(runTool(QStringLiteral("pdfinfo"), {path}));
    if (!match.hasMatch())
        return {};
    const auto mm = [](const QString& points) { return double(qRound(points.toDouble() / 72 * 25.4)); };
    return {mm(match.captured(1)), mm(match.captured(2))};
}

// The text of the pages in their layout; pages are separated by form feeds.
inline QString pdfText(const QString& path) {
    return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

// True when the texts occur in this order in the text.
inline bool inOrder(const QString& text, const QStringList& parts) {
    qsizetype from = 0;
    for (const QString& part : parts) {
        from = text.indexOf(part, from);
        if (from < 0)
            return false;
        from += part.size();
    }
    return true;
}

} // namespace ravaru::test
