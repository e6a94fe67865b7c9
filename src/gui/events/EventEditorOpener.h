#pragma once

#include "core/events/EventKind.h"

#include <functional>

class QWidget;
class RecordSet;

enum class EventEditMode { New, Edit };

// Opens the editor of one kind of event record over the list it belongs to (an edit starts at
// the list's current row, the navigator steps through the list) and says whether anything was
// saved. The list windows are handed one, so they are tested without the editors; an empty one
// leaves their 新增 and 修改 unavailable.
using EventEditorOpener =
    std::function<bool(EventKind kind, EventEditMode mode, RecordSet &list, QWidget *parent)>;
