#pragma once

#include "common/db_location.h"
#include "tools/archive/archive_zip.h"

namespace ravaru {

// Name of the table files of a server store's archive: the table name followed by this.
QString tableDumpSuffix(); // ".tsv"

// Packs a registry store into a new ZIP archive at `zipPath`.
//
// A folder: every file of the folder and its subfolders, except that the SQLite store is stored
// as a consistent snapshot taken with SQLite's online backup under its own name (its journal,
// which belongs to the live file only, is left out), and the archive itself never goes in.
// Other workstations may go on writing meanwhile.
//
// A server address: one text file per table of the store ("<table>.tsv"), all read in one
// read-only snapshot transaction.
//
// Throws AppError with the reason; no archive file is left behind then.
void createArchive(const DbLocation& location, const QString& zipPath, const ArchiveProgress& progress = {});

// Puts the data of an archive made by createArchive() back into the store.
//
// A folder archive into a folder: the store is overwritten page by page with SQLite's online
// backup (so open connections of other programs see the restored data, never a half-copied
// file), and every other file of the archive is written over its namesake in the folder.
// A table archive into either backend: every table in the archive is emptied and refilled in one
// transaction; its automatic key goes on after the highest restored value.
//
// Throws AppError with the reason; a table restore then changes nothing.
void restoreArchive(const QString& zipPath, const DbLocation& location, const ArchiveProgress& progress = {});

// Copies an SQLite database file into another one with the online backup; used both ways.
void copySqliteDatabase(const QString& from, const QString& to);

} // namespace ravaru
