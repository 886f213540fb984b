#pragma once

#include "bench/registry_data.h"

#include <fstream>
#include <string>

namespace ravaru::bench {

// A CSV file for PostgreSQL's COPY … (FORMAT csv): a NULL is an empty unquoted field, every
// text is quoted (so an empty text could never be taken for NULL), quotes are doubled.
class CsvTable {
public:
    explicit CsvTable(const std::string& path);
    void add(const Row& row);
    void close();

private:
    std::ofstream m_out;
    std::string m_path;
    std::string m_line;
};

void writeCsv(const std::string& path, const TableRows& table);

} // namespace ravaru::bench
