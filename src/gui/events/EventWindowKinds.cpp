/*
 * Keeps one row of window data for each event kind and returns the row for a kind. The captions
 * are only marked for translation here, in the context of the window that shows them, and they are
 * translated where they are shown.
 */
#include "gui/events/EventWindowKinds.h"

#include <QCoreApplication>

#define LIST(text) QT_TRANSLATE_NOOP("EventListWindow", text)
#define STATISTICS(text) QT_TRANSLATE_NOOP("EventStatisticsWindow", text)

const EventWindowKind &eventWindowKind(EventKind kind) {
    // The rows follow the order of EventKind: repair, transfer, acceptance. Only the repair row
    // turns on the side-list toggle. Each row follows the field order of EventWindowKind, so a new
    // field needs a value in every row.
    static const EventWindowKind kinds[] = {{
        "frmWXrecGL",
        LIST("设备维修记录管理"),
        "wxrecgl",
        LIST("的维修记录吗？"),
        {LIST("维修记录列表"), LIST("维修派工单据")},
        LIST("设备维修记录资料"),
        true,
        "FrmWXdetailTJ",
        STATISTICS("设备维修记录统计列表"),
        "wxdetailtj",
        142,
    }, {
        "frmDBrecGL",
        LIST("设备调拨记录管理"),
        "dbrecgl",
        LIST("的调拨记录吗？"),
        {LIST("调拨记录列表"), LIST("调拨派工单据")},
        LIST("设备调拨记录资料"),
        false,
        "FrmDBdetailTJ",
        STATISTICS("设备调拨记录统计列表"),
        "dbdetailtj",
        142,
    }, {
        "frmYSrecGL",
        LIST("设备验收记录管理"),
        "ysrecgl",
        LIST("的验收记录吗？"),
        {LIST("验收记录列表"), LIST("验收派工单据")},
        LIST("设备验收记录资料"),
        false,
        "FrmYSdetailTJ",
        STATISTICS("设备验收记录统计列表"),
        "ysdetailtj",
        119,
    }};
    // In the order of EventKind.
    return kinds[static_cast<int>(kind)];
}
