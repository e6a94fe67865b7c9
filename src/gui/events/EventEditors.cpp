/*
 * Builds the editor window for an event kind and runs it over the caller's list. The factory picks
 * the editor class from the kind. The opener then gives that editor the department picker and,
 * when one is supplied, the item chooser before showing it.
 */
#include "gui/events/EventEditors.h"

#include "gui/events/AcceptanceEditor.h"
#include "gui/events/RepairEditor.h"
#include "gui/events/TransferEditor.h"

std::unique_ptr<EventEditor> CreateEventEditor(Database &dm, EventKind kind, RecordSet &list,
                                               QWidget *parent) {
    switch (kind) {
    case EventKind::Repair:
        return std::make_unique<RepairEditor>(dm, list, parent);
    case EventKind::Transfer:
        return std::make_unique<TransferEditor>(dm, list, parent);
    case EventKind::Acceptance:
        return std::make_unique<AcceptanceEditor>(dm, list, parent);
    }
    // Reached only when the kind is none of the three values handled above.
    return nullptr;
}

bool OpenEventEditor(Database &dm, TreePicker picker, ItemChooser chooseItem, EventKind kind,
                     EventEditMode mode, RecordSet &list, QWidget *parent) {
    const std::unique_ptr<EventEditor> editor = CreateEventEditor(dm, kind, list, parent);
    EventEditor *window = editor.get();
    editor->setTreePicker(std::move(picker));
    if (chooseItem)
        editor->setEquipmentPicker([chooseItem, window](const QString &current) {
            return chooseItem(current, window);
        });
    return editor->ShowEditor(mode);
}
