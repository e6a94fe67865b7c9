#pragma once

#include "core/settings/CodeDictionaryStore.h"

#include <QAbstractTableModel>

// The entries of one dictionary category as the window holds them: the rows read from the
// database plus the user's unsaved additions, renamings and deletions, which are written
// together (batch()) or thrown away (load() again). One column, the name.
class CodeEntryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void load(const QList<CodeEntry> &entries);
    void setTitle(const QString &title);
    void setEditable(bool editable);

    // Appends an empty unsaved row; returns its row number.
    int appendEntry();
    void removeEntry(int row);
    const CodeEntry &entry(int row) const { return m_rows.at(row).entry; }
    // What differs from what was read.
    CodeBatch batch() const;
    bool hasChanges() const { return !batch().isEmpty(); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    struct Row {
        CodeEntry entry;
        QString storedName;
    };
    QList<Row> m_rows;
    QList<qint64> m_removed;
    QString m_title;
    bool m_editable = false;
};
