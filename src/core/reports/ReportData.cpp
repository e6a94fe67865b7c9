/*
 * Adapts record sets and SQL statements to the ReportDataSet interface that the report engine
 * reads row by row. RecordSetData wraps a caller's list by reference and adds field aliases.
 * StatementData runs its statement on first use in a record set of its own. FollowingData extends
 * StatementData so that each masterMoved() call rebinds its single value and marks it to be read
 * again. The three factory functions at the end are the only way out of this file.
 */
#include "core/reports/ReportData.h"

#include "core/data/Database.h"
#include "core/data/RecordSet.h"
#include "core/data/SqlStatement.h"

#include <QSqlField>
#include <QSqlRecord>

namespace {

// Column names in the record's own order. The names come from the record layout, so they are
// available even when no row has been fetched.
QStringList FieldNamesOf(const RecordSet &records)
{
    QStringList names;
    const QSqlRecord &fields = records.record();
    for (int i = 0; i < fields.count(); ++i)
        names << fields.fieldName(i);
    return names;
}

// A record set read to its end on first use; names looked up through the aliases first.
class RecordSetData : public ReportDataSet {
public:
    // Alias keys are stored lower-cased so that value() can find them from a field name in any
    // letter case.
    RecordSetData(RecordSet &records, QHash<QString, QString> aliases)
        : m_records(records)
    {
        for (auto it = aliases.cbegin(); it != aliases.cend(); ++it)
            m_aliases.insert(it.key().toLower(), it.value());
    }

    QStringList fieldNames() const override
    {
        QStringList names = FieldNamesOf(m_records);
        // An alias is listed, in its lower-case form, only when no real field has that name in any
        // case. The main list's aliases differ from their fields only in case, so they add nothing
        // here.
        for (const QString &alias : m_aliases.keys())
            if (!names.contains(alias, Qt::CaseInsensitive))
                names << alias;
        return names;
    }
    int rowCount() override
    {
        // The list may hold only part of its rows so far; the first count reads the rest, and
        // later calls reuse them.
        if (!m_read) {
            m_records.fetchAll();
            m_read = true;
        }
        return m_records.rowCount();
    }
    // A name with no alias is passed to the record set unchanged.
    QVariant value(int row, const QString &field) override
    {
        return m_records.value(row, m_aliases.value(field.toLower(), field));
    }

private:
    RecordSet &m_records;
    QHash<QString, QString> m_aliases;
    bool m_read = false;
};

// A statement's rows in a record set of its own, read when first asked for (its fields too:
// the designer offers them before anything is shown).
class StatementData : public ReportDataSet {
public:
    StatementData(Database &dm, SqlStatement statement)
        : m_dm(dm), m_statement(std::move(statement)) {}

    QStringList fieldNames() const override
    {
        read();
        return FieldNamesOf(m_records);
    }
    int rowCount() override
    {
        read();
        // A statement that failed to open leaves the record set inactive, so it shows as zero rows
        // and invalid values instead of touching a closed set.
        return m_records.isActive() ? m_records.rowCount() : 0;
    }
    QVariant value(int row, const QString &field) override
    {
        read();
        return m_records.isActive() ? m_records.value(row, field) : QVariant();
    }

protected:
    // The next fieldNames(), rowCount() or value() call runs the statement again with the new
    // values.
    void reopen(const QVariantList &values)
    {
        m_statement.values = values;
        m_read = false;
        m_records.close();
    }

private:
    void read() const
    {
        if (m_read)
            return;
        // The flag is set before the attempt, so a failed statement is tried once and is not
        // retried on every row or field lookup.
        m_read = true;
        if (m_dm.OpenQuerySQL(m_statement, m_records))
            m_records.fetchAll();
    }

    Database &m_dm;
    SqlStatement m_statement;
    mutable RecordSet m_records;
    mutable bool m_read = false;
};

// A statement with one value bound from its master's current row.
class FollowingData : public StatementData {
public:
    FollowingData(Database &dm, const SqlStatement &statement, QString master, QString masterField)
        : StatementData(dm, statement),
          m_master(std::move(master)), m_masterField(std::move(masterField)) {}

    void masterMoved(const QString &master, ReportDataSet &masterSet, int row) override
    {
        // Every set hears of every move, so the master's name is matched without regard to case.
        // The field is read from the master at the row it moved to.
        if (master.compare(m_master, Qt::CaseInsensitive) == 0)
            reopen({masterSet.value(row, m_masterField)});
    }

private:
    QString m_master;
    QString m_masterField;
};

} // namespace

std::shared_ptr<ReportDataSet> ReportDataOf(RecordSet &records,
                                            const QHash<QString, QString> &aliases)
{
    return std::make_shared<RecordSetData>(records, aliases);
}

std::shared_ptr<ReportDataSet> ReportDataOf(Database &dm, const SqlStatement &statement)
{
    return std::make_shared<StatementData>(dm, statement);
}

std::shared_ptr<ReportDataSet> ReportDataFollowing(Database &dm, const SqlStatement &statement,
                                                   const QString &master,
                                                   const QString &masterField)
{
    // Until the master moves there is no row to follow: no rows rather than every row.
    auto data = std::make_shared<FollowingData>(dm, SqlStatement(statement.text, {QVariant()}),
                                                master, masterField);
    return data;
}
