#pragma once

#include "gui/events/EventEditor.h"

class QPlainTextEdit;

// The repair editor (t_wxREC): when the repair was sent and finished (an open completion date
// is allowed), what it was, who made it and what it cost. 维修描述 stays for the next of a
// series of new records, which often share the work done.
class RepairEditor : public EventEditor {
    Q_OBJECT
public:
    RepairEditor(Database &dm, RecordSet &list, QWidget *parent = nullptr);

protected:
    QString subject() const override;
    QList<QWidget *> keptForNext() const override;

private:
    QPlainTextEdit *memo2 = nullptr;
};
