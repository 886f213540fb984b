#pragma once

#include <QString>

namespace ravaru::bench {

// The main of a benchmark over a store of many records, on SQLite or on a PostgreSQL server:
// reads "[records] [--postgres server-address]" (1,000,000 records unless told), runs `run`
// with the application object alive, and turns an error into its message and exit code 1.
int recordsBenchMain(int argc, char* argv[], const char* name,
                     int (*run)(int records, const QString& server));

// Runs one statement on the server's administration database (creating or dropping a
// benchmark's database); throws std::runtime_error with the engine's text.
void adminExec(const QString& server, const QString& statement);

} // namespace ravaru::bench
