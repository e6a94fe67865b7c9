#pragma once

#include "gui/events/EventEditor.h"

// The acceptance editor (t_ysREC): who accepted an item on which day, with its acceptance
// status before and after. A record of its own: the item in the register is not changed.
class AcceptanceEditor : public EventEditor {
    Q_OBJECT
public:
    AcceptanceEditor(Database &dm, RecordSet &list, QWidget *parent = nullptr);

protected:
    QString subject() const override;
};
