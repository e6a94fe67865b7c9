#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class Database;
class RecordSet;
class SqlStatement;

// The rows a template's bands run over, under the names templates use ("frxMain", "frxDetail1",
// "frxDM", …). The engine reads a set row by row; a set that follows another (an item's
// accessories under the item) is told when its master moves and reads its rows again.
class ReportDataSet {
public:
    virtual ~ReportDataSet() = default;

    virtual QStringList fieldNames() const = 0;
    virtual int rowCount() = 0;
    // Field names are matched without regard to letter case; an unknown field gives an invalid
    // value.
    virtual QVariant value(int row, const QString &field) = 0;
    // The engine moved the set named `master` to `row`; a set following it reads again.
    virtual void masterMoved(const QString &master, ReportDataSet &masterSet, int row)
    {
        Q_UNUSED(master) Q_UNUSED(masterSet) Q_UNUSED(row)
    }
};

using ReportDataSets = QHash<QString, std::shared_ptr<ReportDataSet>>;

// A window's list as it stands: its rows in its order, all of them read when the report runs.
// `aliases` offers fields under other names as well (the main list's "F_Address" as
// "F_address"). The record set must outlive the data set.
std::shared_ptr<ReportDataSet> ReportDataOf(RecordSet &records,
                                            const QHash<QString, QString> &aliases = {});
// The rows of a statement, read when the report runs, through the list reading that holds no
// lock; a failed statement has been reported and gives no rows.
std::shared_ptr<ReportDataSet> ReportDataOf(Database &dm, const SqlStatement &statement);
// The rows of a statement with one bound value taken from the current row of the set named
// `master` (the field `masterField`), read again whenever that set moves: an item's
// accessories ("select * from t_setREC where F_mainID = ?" following frxMain.F_ID).
std::shared_ptr<ReportDataSet> ReportDataFollowing(Database &dm, const SqlStatement &statement,
                                                   const QString &master,
                                                   const QString &masterField);
