#pragma once

#include "core/events/EventKind.h"
#include "gui/dialogs/ItemChooser.h"
#include "gui/dialogs/TreePicker.h"
#include "gui/events/EventEditorOpener.h"

#include <memory>

class Database;
class EventEditor;
class QWidget;
class RecordSet;

// The editor of the kind over `list`, without choosers (its buttons are unavailable until they
// are given).
std::unique_ptr<EventEditor> CreateEventEditor(Database &dm, EventKind kind, RecordSet &list,
                                               QWidget *parent = nullptr);

// Opens the editor of the kind over `list` (an open list of the kind's table) with `chooseItem`
// for its item (the register's chooser) and `picker` for departments. True when something was
// saved; the caller then reopens the list (an edit leaves the list's current row on the record
// saved) and, after a transfer, the register's list, whose item may have moved.
bool OpenEventEditor(Database &dm, TreePicker picker, ItemChooser chooseItem, EventKind kind,
                     EventEditMode mode, RecordSet &list, QWidget *parent = nullptr);
