#pragma once

#include "core/data/SqlStatement.h"
#include "core/data/StampedUpdate.h"

#include <QList>
#include <QString>

#include <optional>

class Database;

// The code dictionary t_code: flat lists of names, one per category (F_type), that the pick-lists
// of the editors, filters and statistics offer. Records copy the text they choose, so renaming
// or deleting an entry changes no record.

// A category as the dictionary window shows it: its page's name is "t" followed by the category,
// so a page and its category cannot disagree.
struct CodeCategory {
    const char *pageName; // "tusedept"
    const char *caption;  // marked for translation in the context "CodeDictionaryWindow"
};

// The twelve categories in page order.
const QList<CodeCategory> &CodeCategories();
// The category a page stands for: its name without the first character.
QString CategoryOfPage(const QString &pageName);

// One stored entry with the change stamp it was read with.
struct CodeEntry {
    qint64 id = 0; // 0 for an entry not stored yet
    QString name;
    qint64 stamp = 0;
};

// The entries of one category in key order; nothing after a database error (shown).
std::optional<QList<CodeEntry>> ReadCodeEntries(Database &dm, const QString &category);
// The statement of the same list, for a grid that prints it.
SqlStatement CodeEntriesSql(const QString &category);

// The changes a window held for one category, written together.
struct CodeBatch {
    QList<CodeEntry> added;   // their names; the category is given them on writing
    QList<CodeEntry> renamed; // with the stamp they were read with
    QList<qint64> removed;
    bool isEmpty() const { return added.isEmpty() && renamed.isEmpty() && removed.isEmpty(); }
};

// Writes the batch in one transaction, every row written with F_type set to `category`. A
// renamed entry is written only while it still has its stamp: if another user changed or
// deleted one meanwhile, or the database refuses anything (a name longer than its column),
// nothing of the batch is written.
SaveResult WriteCodeBatch(Database &dm, const QString &category, const CodeBatch &batch);
