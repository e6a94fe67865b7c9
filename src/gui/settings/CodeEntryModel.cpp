/*
 * Keeps one category's rows, each paired with the name last read from the database, plus the ids
 * of rows removed since then. batch() compares the rows with what was read to produce additions,
 * renamings and removals. load resets rows and removals alike, so reloading after a save or cancel
 * leaves no changes pending.
 */
#include "gui/settings/CodeEntryModel.h"

void CodeEntryModel::load(const QList<CodeEntry> &entries) {
    beginResetModel();
    m_rows.clear();
    m_removed.clear();
    for (const CodeEntry &entry : entries)
        m_rows.append(Row{entry, entry.name});
    endResetModel();
}

void CodeEntryModel::setTitle(const QString &title) {
    m_title = title;
    emit headerDataChanged(Qt::Horizontal, 0, 0);
}

void CodeEntryModel::setEditable(bool editable) {
    m_editable = editable;
    // Views re-read flags and data for every row, so the new editable state takes effect at once.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, 0));
}

int CodeEntryModel::appendEntry() {
    const int row = int(m_rows.size());
    beginInsertRows({}, row, row);
    m_rows.append(Row{});
    endInsertRows();
    return row;
}

void CodeEntryModel::removeEntry(int row) {
    if (row < 0 || row >= m_rows.size())
        return;
    beginRemoveRows({}, row, row);
    const Row removed = m_rows.takeAt(row);
    // A row with id 0 was never stored and has nothing to delete, so only stored ids are recorded.
    if (removed.entry.id != 0)
        m_removed << removed.entry.id;
    endRemoveRows();
}

CodeBatch CodeEntryModel::batch() const {
    CodeBatch batch;
    batch.removed = m_removed;
    for (const Row &row : m_rows) {
        // Id 0 means never stored, so the row is an addition whatever its name. A stored row
        // renamed and then renamed back is left out; for example, id 5 read as "A", renamed to "B"
        // and then back to "A", is not in renamed.
        if (row.entry.id == 0)
            batch.added << row.entry;
        else if (row.entry.name != row.storedName)
            batch.renamed << row.entry;
    }
    return batch;
}

int CodeEntryModel::rowCount(const QModelIndex &parent) const {
    // A flat table: no index has children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CodeEntryModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : 1;
}

QVariant CodeEntryModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_rows.at(index.row()).entry.name;
}

bool CodeEntryModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    // Refused while not editable, so a commit that arrives after editing ended writes nothing.
    if (!index.isValid() || role != Qt::EditRole || !m_editable)
        return false;
    m_rows[index.row()].entry.name = value.toString();
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags CodeEntryModel::flags(const QModelIndex &index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (m_editable)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant CodeEntryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Column 0's header is the title set by setTitle; everything else is left to the base class.
    if (orientation == Qt::Horizontal && section == 0 && role == Qt::DisplayRole)
        return m_title;
    return QAbstractTableModel::headerData(section, orientation, role);
}
