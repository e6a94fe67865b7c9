#pragma once

#include "core/data/SqlStatement.h"
#include "core/data/StampedUpdate.h"

#include <QString>
#include <QStringList>

#include <optional>

class Database;
class RecordSet;

// The operators of OperList and the permissions of OperLimit: what the login asks, and what the
// operator windows read and write. Operator names compare without regard to letter case, as
// the login finds them.

// The names of every operator, for the login's pick-list.
SqlStatement OperatorNamesSql();

// Whether an operator of exactly that name exists.
bool OperatorExists(Database &dm, const QString &name);

// The stored password hash of the operator; empty when there is none (or after a database
// error, which the data module shows).
QString StoredPasswordHash(Database &dm, const QString &name);

// Opens the operator list in key order; disabled operators only when asked for.
bool OpenOperatorList(Database &dm, RecordSet &list, bool withDisabled);

// The names of the permissions an operator can be given, in code order.
QStringList OfferedPermissions(Database &dm);

// One operator as its editor edits it.
struct OperatorRecord {
    QString name;
    // The password to store; nothing keeps the stored one (an edit that leaves it alone).
    std::optional<QString> password;
    QString description;
    bool disabled = false;
    bool xtFlag = false;       // carried through edits unchanged
    QStringList permissions;   // Limits.F_name of each permission held
    qint64 stamp = 0;          // F_stamp as loaded
};

// The operator with key `id` and the permissions held under its name (never its password);
// nothing when the row is gone or the database refused.
std::optional<OperatorRecord> LoadOperator(Database &dm, qint64 id);

// Whether another operator than `exceptId` has the name, whatever its letter case.
bool OperatorNameTaken(Database &dm, const QString &name, std::optional<qint64> exceptId);

struct OperatorSave {
    enum Status { Saved, NameTaken, ChangedMeanwhile, Refused };
    Status status = Refused;
    qint64 id = 0;
    explicit operator bool() const { return status == Saved; }
};

// Writes the operator and its whole set of permissions in one transaction: a new operator, or
// with `editId` the row while it still carries the record's stamp. The permissions are stored
// under the saved name and those under the row's name before the save go, so a renamed operator
// takes its permissions along and never leaves them to a later operator of the old name. A
// name another operator has (checked again under the write lock) saves nothing. Nothing is shown.
OperatorSave SaveOperator(Database &dm, const OperatorRecord &record,
                          std::optional<qint64> editId);

// Deletes the operator's row; its permission rows stay, and the next save under that name
// replaces them. False after a database error, which the data module shows.
bool DeleteOperator(Database &dm, qint64 id);

// An operator's row as the password change needs it.
struct OperatorPassword {
    qint64 id = 0;
    QString hash;
    qint64 stamp = 0;
};

// What an operator window says when another user changed or deleted the operator it saves.
QString OperatorChangedMeanwhile();

// Nothing when there is no such operator (or the database refused, which is shown).
std::optional<OperatorPassword> LoadOperatorPassword(Database &dm, const QString &name);

// Stores the new password of the operator row loaded as `loaded`, while it still carries that
// stamp. The password is stored exactly as given, blanks included.
SaveResult StoreOperatorPassword(Database &dm, const OperatorPassword &loaded,
                                 const QString &password);
