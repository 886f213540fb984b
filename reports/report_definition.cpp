/*
 * Holds the helpers that build Printables, the lookup of the current record's values and the text
 * that printing shows for a value. RecordView answers from its calculated fields first and then
 * from the row source, and only while it is on a record.
 */
#include "reports/report_definition.h"

#include "data/row_source.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

namespace ravaru {

Printable textAt(PrintableKind kind, double left, double top, double width, const ReportFont& font,
                 const QString& textOrField, TextAlign align) {
    Printable p;
    p.kind = kind;
    p.leftMm = left;
    p.topMm = top;
    p.widthMm = width;
    p.font = font;
    p.align = align;
    // Kinds that read a record field store the argument in field; all other kinds store it in
    // text, so one helper serves both.
    if (kind == PrintableKind::FieldText || kind == PrintableKind::Sum || kind == PrintableKind::Barcode)
        p.field = textOrField;
    else
        p.text = textOrField;
    return p;
}

Printable bandText(PrintableKind kind, double top, TextAlign align, const ReportFont& font,
                   const QString& textOrField) {
    // Left and width stay 0 because alignToBand makes the layouter use the band's whole width
    // instead.
    Printable p = textAt(kind, 0, top, 0, font, textOrField, align);
    p.alignToBand = true;
    return p;
}

Printable shape(double left, double top, double width, double height) {
    Printable p;
    p.kind = PrintableKind::Shape;
    p.leftMm = left;
    p.topMm = top;
    p.widthMm = width;
    p.heightMm = height;
    return p;
}

QVariant RecordView::value(const QString& field) const {
    // Keys are stored and looked up in lower case, so field names match regardless of case, and a
    // calculated value hides a source column with the same name.
    const auto calculated = m_calculated.constFind(field.toLower());
    if (calculated != m_calculated.constEnd())
        return *calculated;
    // Off a record, as in the summary, only calculated values are answered and every other field
    // is null.
    if (!m_onRecord || !m_source)
        return {};
    return m_source->value(field);
}

QString displayText(const QVariant& value) {
    if (value.isNull())
        return {};
    // A null value gives an empty text. Doubles print with up to 15 significant digits and no
    // grouping, with the locale's decimal sign, so 1234.5 becomes "1234,5" in a locale that uses a
    // comma. Integer types ignore the locale.
    switch (value.typeId()) {
    case QMetaType::QDate:
        return QLocale().toString(value.toDate(), QLocale::ShortFormat);
    case QMetaType::QDateTime:
        return QLocale().toString(value.toDateTime(), QLocale::ShortFormat);
    case QMetaType::Double:
    case QMetaType::Float: {
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale.toString(value.toDouble(), 'g', 15);
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(value.toLongLong());
    default:
        return value.toString();
    }
}

} // namespace ravaru
