#pragma once

#include <QString>

class Database;

// Compacts the database file and checks it: VACUUM, then PRAGMA integrity_check. The caller
// closes its own connection first. False on any failure (a missing file is not created), and
// `cause` then says why in a sentence for the user.
bool CompactDatabase(const QString &path, QString *cause = nullptr);

// Compacts the database `dm` has open: its connection is closed for the compaction and opened
// again afterwards, also after a failure. `reopened` tells whether that worked.
bool CompactDatabaseInUse(Database &dm, QString *cause = nullptr, bool *reopened = nullptr);
