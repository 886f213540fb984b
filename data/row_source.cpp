/*
 * Gives RowSource the field bookkeeping its subclasses share: lookup by name, header titles, and a
 * value accessor that checks the index before calling the subclass's valueAt. kindOfType sorts a
 * column's metatype into the FieldKind that writers use.
 */
#include "data/row_source.h"

#include <algorithm>

namespace ravaru {

FieldKind kindOfType(QMetaType type) {
    // Unsigned and 64-bit integers also count as Integer. QDateTime, bool and every other type
    // fall to Text.
    switch (type.id()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return FieldKind::Integer;
    case QMetaType::Float:
    case QMetaType::Double:
        return FieldKind::Number;
    case QMetaType::QDate:
        return FieldKind::Date;
    default:
        return FieldKind::Text;
    }
}

QStringList RowSource::fieldNames() const {
    QStringList names;
    names.reserve(m_fields.size());
    for (const RowField& field : m_fields)
        names.append(field.name);
    return names;
}

int RowSource::indexOf(const QString& name) const {
    // A linear scan. When two names differ only by letter case, the first one wins.
    for (int i = 0; i < fieldCount(); ++i) {
        if (m_fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant RowSource::value(int index) const {
    if (index < 0 || index >= fieldCount())
        return {};
    QVariant v = valueAt(index);
    // A null from valueAt comes back as a default QVariant. A NULL therefore looks the same as a
    // bad index and carries no type.
    if (v.isNull())
        return {};
    return v;
}

void RowSource::setTitles(const QStringList& titles) {
    // Extra titles are ignored. With fewer titles than fields, the later fields keep their titles.
    const int count = std::min(fieldCount(), static_cast<int>(titles.size()));
    for (int i = 0; i < count; ++i)
        m_fields[i].title = titles.at(i);
}

} // namespace ravaru
