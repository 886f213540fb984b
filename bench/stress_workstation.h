#pragma once

#include <QString>

namespace ravaru::bench {

// What one workstation of the stress run is asked to do.
struct WorkstationTask {
    QString store; // data folder or PostgreSQL address
    QString tag;   // the beginning of the subject of every record of this run
    int workstation = 0;
    int records = 0;
    int year = 0;
    qint64 deadlineMs = 0; // since the epoch; the workstation stops there
};

// Registers `records` new records as the edit form saves them (numbered when "started", saved
// later, a taken number moved on to the next free one), hands every record out and takes
// every second one back, marks every third one for printing after marking and unmarking it.
// Prints one line per saved record ("saved <ravaru> <ev> <record index>"), one per error
// ("error <text>") and a last line "done <saved> <clashes> <most tries for one record>
// <longest run of renumbered records> <errors>".
// Returns the process's exit code.
int runWorkstation(const WorkstationTask& task);

// The subject of record `index` of a workstation.
QString stressSubject(const QString& tag, int workstation, int index);

} // namespace ravaru::bench
