#pragma once

#include <QList>

class Database;

// The groups of data the clearing window empties: each one table, or one flag of the tree
// table. Operators, permissions, the log, layouts, import mappings and the company information
// are never among them.
namespace DataClearing {

struct Group {
    const char *box;       // objectName of its check box
    const char *caption;   // marked for translation in the context "DataClearWindow"
    const char *statement;
};

// The ten groups in the order they are emptied.
const QList<Group> &groups();

// Empties the groups at the given indexes of groups() in one transaction: all of them or, on
// a failure, none (Database::lastFailure() tells why). Shows nothing.
bool clear(Database &dm, const QList<int> &groupIndexes);

} // namespace DataClearing
