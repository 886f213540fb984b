/*
 * Writes rows as CSV lines, each built in a reused buffer and streamed to a file that is truncated
 * when opened. Integers go out bare and texts quoted; a cell holding neither leaves an empty
 * field. close() turns a failed write into an exception.
 */
#include "bench/csv_table.h"

#include <stdexcept>

namespace ravaru::bench {

CsvTable::CsvTable(const std::string& path) : m_out(path, std::ios::binary | std::ios::trunc), m_path(path) {
    if (!m_out)
        throw std::runtime_error("cannot write " + path);
}

void CsvTable::add(const Row& row) {
    m_line.clear();
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (i)
            m_line += ',';
        if (const int* n = std::get_if<int>(&row[i])) {
            m_line += std::to_string(*n);
        } else if (const std::string* s = std::get_if<std::string>(&row[i])) {
            m_line += '"';
            for (const char c : *s) {
                // A quote inside a text is doubled, so a"b is written as "a""b".
                if (c == '"')
                    m_line += '"';
                m_line += c;
            }
            m_line += '"';
        }
    }
    m_line += '\n';
    m_out << m_line;
}

void CsvTable::close() {
    m_out.close();
    if (!m_out)
        throw std::runtime_error("cannot write " + m_path);
}

void writeCsv(const std::string& path, const TableRows& table) {
    CsvTable csv(path);
    for (const Row& row : table.rows)
        csv.add(row);
    // Closing explicitly lets a failed flush surface as an exception instead of being lost in the
    // destructor.
    csv.close();
}

} // namespace ravaru::bench
