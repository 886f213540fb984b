#include "reports/report_font.h"

#include <QHash>

namespace ravaru {

QString installedFamily(const QString& layoutFamily) {
    static const QHash<QString, QString> standIns{
        {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("arial rounded mt bold"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("tahoma"), QStringLiteral("DejaVu Sans")},
        {QStringLiteral("verdana"), QStringLiteral("DejaVu Sans")},
    };
    return standIns.value(layoutFamily.trimmed().toLower(), layoutFamily);
}

QFont qFont(const ReportFont& font) {
    QFont result(installedFamily(font.family));
    result.setPointSizeF(font.pointSize);
    result.setBold(font.bold);
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    result.setHintingPreference(QFont::PreferNoHinting);
    result.setKerning(false);
    // No shaping: letters are never joined into ligatures ("fi" as one glyph), so that the
    // printed text reads back letter for letter.
    result.setStyleStrategy(QFont::PreferNoShaping);
    return result;
}

} // namespace ravaru
