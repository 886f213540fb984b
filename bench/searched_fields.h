#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace ravaru::bench {

// The eight fields that the quick search looks at, for every record of one year and
// direction, read straight from an SQLite store. It counts the records whose fields contain
// a text in any letter case, with Qt's Unicode upper case and without SQL, as the answer the
// quick search must give.
class SearchedFields {
public:
    SearchedFields(const QString& storeFile, int year, int irany);
    int matches(const QString& typed) const;
    int records() const { return int(m_rows.size()); }

private:
    std::vector<QStringList> m_rows; // upper-cased fields
};

} // namespace ravaru::bench
