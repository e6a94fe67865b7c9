#pragma once

#include "gui/register/DetailEditor.h"

class CalcEdit;
class CurrencyEdit;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// The editor of an item's accessories: code, name, model (规格), unit, origin (产地), price, amount,
// the amount due (amount × price unless typed otherwise) and a note kept as typed.
class AccessoryEditor : public DetailEditor {
    Q_OBJECT
public:
    AccessoryEditor(Database &dm, const RecordSet &items, RecordSet *accessories,
                    QWidget *parent = nullptr);

private:
    void clearFields() override;
    qint64 loadFields(const RecordSet &details, int row) override;
    std::optional<DetailProblem> checkFields() const override;
    SaveResult saveFields(qint64 owner, std::optional<qint64> editId, qint64 stamp) override;
    QWidget *firstField() const override;

    void showRecord(const AccessoryRecord &record);
    AccessoryRecord fields() const;
    void computeTotalPrice();

    QLineEdit *edtCode = nullptr;
    QLineEdit *edtName = nullptr;
    QLineEdit *edtSpec = nullptr;
    QComboBox *cbbUnit = nullptr;
    QLineEdit *edtAddress = nullptr;
    CurrencyEdit *cePrice = nullptr;
    CalcEdit *rceAmount = nullptr;
    CurrencyEdit *ceTotalPrice = nullptr;
    QPlainTextEdit *memo1 = nullptr;
};
