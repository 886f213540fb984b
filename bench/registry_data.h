#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace ravaru::bench {

// One stored value: NULL, a whole number, or UTF-8 text (dates as ISO text).
using Cell = std::variant<std::monostate, int, std::string>;
using Row = std::vector<Cell>;

// Rows of one table, the cells of each row in the order of `columns`.
struct TableRows {
    std::string table;
    std::vector<std::string> columns;
    std::vector<Row> rows;
};

// How much registry the generator writes: `recordsPerYear` records in every year from
// `firstYear` to `lastYear`; the last year is the one the benchmark shows.
struct DataShape {
    int firstYear = 2015;
    int lastYear = 2024;
    int recordsPerYear = 100'000;
    std::uint64_t seed = 20240917;

    int years() const { return lastYear - firstYear + 1; }
    long long records() const { return static_cast<long long>(years()) * recordsPerYear; }
};

// Realistic registry data of a Hungarian office: subjects, senders, addressees, storage
// places, reference numbers, projects and work numbers, with the mix of directions,
// deadlines, reminders, issued records and attachments a working registry has. The same
// shape and seed always give the same data.
class RegistryData {
public:
    explicit RegistryData(const DataShape& shape);

    const DataShape& shape() const { return m_shape; }
    // Master tables the records refer to: tipus, projekt, munkaszam, ugyfel.
    const std::vector<TableRows>& masterTables() const { return m_master; }
    // Columns of table ravaru, in the order of the cells of every record.
    static const std::vector<std::string>& recordColumns();
    // Every record, year by year and in sequence order.
    void forEachRecord(const std::function<void(const Row&)>& take) const;

private:
    DataShape m_shape;
    std::vector<TableRows> m_master;
};

// Number of characters (code points) of UTF-8 text.
int utf8Length(const std::string& text);

} // namespace ravaru::bench
