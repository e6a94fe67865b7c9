#pragma once

#include "core/spreadsheet/EquipmentImport.h"
#include "core/spreadsheet/SheetReader.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

// A value of the preview that its field cannot take, or a mapped sheet column the sheet does not
// have (sheetRow 1, the heading row, and previewRow -1).
struct ImportProblem {
    int previewRow = -1;
    int column = -1; // of the preview
    int sheetRow = 0; // as the spreadsheet numbers it: the heading is row 1
    QString sheetColumn;
    QString value;
    QString reason;
};

// Why a row's code deserves a second look before the write (which still takes the row).
enum class CodeMark { None, Empty, InRegister, RepeatedInSheet };

// The rows an import will write, held in memory and edited before the write: one column per
// offered field, each cell the text the sheet gave or the user typed. Every cell is checked
// against its field's type and width as it changes, so the preview can list every value that
// cannot be stored, and rows whose code is empty or already taken are marked.
class ImportPreview : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ImportPreview(QObject *parent = nullptr);

    // Which of the given codes (lower-cased answers) the register already holds.
    using CodeLookup = std::function<QSet<QString>(const QStringList &codes)>;
    void setCodeLookup(CodeLookup lookup) { m_lookup = std::move(lookup); }

    // Empties the preview and sets its columns: every offered field of `table`.
    void reset(const QString &table, const QList<ImportField> &fields);
    // One row per sheet row below the heading, unless no field is fed by a column (then none).
    // `progress(sheetRow)` is told as rows are made.
    void build(const QStringList &headings, const QList<SheetRow> &sheetRows,
               const std::function<void(int)> &progress = {});

    const QString &table() const { return m_table; }
    const QList<ImportField> &fields() const { return m_fields; }
    QString text(int row, int column) const { return m_rows[row].cells[column]; }
    int sheetRow(int row) const { return m_rows[row].sheetRow; }
    bool setText(int row, int column, const QString &text);
    // Sets the cell of `column` in each of `rows`.
    void fill(const QList<int> &rows, int column, const QString &text);
    // Removes the rows, given in any order.
    void removeRowsAt(QList<int> rows);

    // Every problem, the heading's first, then by row and column.
    QList<ImportProblem> problems() const;
    bool hasProblems() const;
    CodeMark mark(int row) const { return m_rows[row].mark; }
    static QString markText(CodeMark mark);

    // The values a row is written with, one per field, in the field's own type: texts as given
    // (empty, never NULL), numbers (an empty cell is 0), dates as yyyy-MM-dd (an empty cell is
    // the no-date value). Only for rows without problems.
    QVariantList boundValues(int row) const;
    // Whether a field is fed by the sheet or filled in this row: what an update of an existing
    // item by this row changes.
    bool isGiven(int row, int column) const;

    // The text a sheet cell reads as: numbers without trailing zeros, dates as yyyy-MM-dd.
    static QString cellText(const QVariant &value);

    // How a column's cells are checked and stored: chosen once per column from its field's type.
    struct FieldKind;
    struct ColumnRule {
        const FieldKind *kind = nullptr;
        int width = 0;   // of a text field
        QString caption; // the field's, named by a number's problem
    };

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // The problems or the marks changed.
    void checked();

private:
    struct Row {
        int sheetRow = 0;
        QStringList cells;
        // Per column, an empty text when the cell is fine; no list at all while every cell of
        // the row is, as nearly all are.
        QList<QString> problems;
        CodeMark mark = CodeMark::None;
    };
    QString checkCell(int column, const QString &text) const;
    static const QString &problemAt(const Row &row, int column);
    void setProblem(Row &row, int column, QString problem) const;
    QString columnLabel(int column) const;
    void recheckCodes(const QStringList &newCodes);

    QString m_table;
    QList<ImportField> m_fields;
    QList<ColumnRule> m_rules;
    int m_codeColumn = -1;
    QStringList m_missingColumns;
    QList<Row> m_rows;
    QSet<QString> m_registerCodes; // lower-cased
    CodeLookup m_lookup;
};
