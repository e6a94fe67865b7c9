#pragma once

#include "gui/events/EventEditor.h"

class QComboBox;

// The transfer editor (t_dbREC): an item moves from one department, place and user to
// another. Choosing the item fills where it is now; saving puts it where it goes, unless a
// later transfer has moved it since.
class TransferEditor : public EventEditor {
    Q_OBJECT
public:
    TransferEditor(Database &dm, RecordSet &list, QWidget *parent = nullptr);

protected:
    QString subject() const override;
    void showItem(const EventItem *item) override;

private:
    PickEdit *cbeOLDdept = nullptr;
    QLineEdit *edtOLDaddress = nullptr;
    QComboBox *cbbOLDemp = nullptr;
};
