#pragma once

#include "gui/register/DetailEditor.h"

class PickEdit;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The editor of an item's documents: date, type, keeper, name, where it is kept (a file chosen
// with the pick button, which also names the document, and opened with 打开; or any text), its
// content and notes.
class DocumentEditor : public DetailEditor {
    Q_OBJECT
public:
    DocumentEditor(Database &dm, const RecordSet &items, RecordSet *documents,
                   QWidget *parent = nullptr);

private:
    void clearFields() override;
    qint64 loadFields(const RecordSet &details, int row) override;
    std::optional<DetailProblem> checkFields() const override;
    SaveResult saveFields(qint64 owner, std::optional<qint64> editId, qint64 stamp) override;
    QWidget *firstField() const override;

    void showRecord(const DocumentRecord &record);
    DocumentRecord fields() const;
    void chooseLocation();
    void openLocation();

    QDateEdit *dtpFileDate = nullptr;
    QComboBox *cbbFileType = nullptr;
    QComboBox *cbbEmpName = nullptr;
    QLineEdit *edtFileName = nullptr;
    PickEdit *cbeAddress = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPlainTextEdit *memo1 = nullptr;
    QPlainTextEdit *Memo2 = nullptr;
};
