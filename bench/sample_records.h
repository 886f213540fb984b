#pragma once

namespace ravaru::bench {

// Inserts `count` records of the year 2024 with Hungarian texts of realistic length into the
// open registry store, in one transaction.
void insertSampleRecords(int count);

} // namespace ravaru::bench
