#pragma once

#include "core/events/EventKind.h"

// What differs between the repair, transfer and acceptance windows besides their statements
// (those are in core/events/EventRecords): names, captions, layouts and messages. Captions are
// marked for translation in the context of the window that shows them.
struct EventWindowKind {
    // The list window
    const char *listName;      // object name
    const char *listCaption;   // context EventListWindow
    const char *listLayout;    // stored grid layout
    const char *deleteEnding;  // the end of the delete question
    const char *printItems[2]; // the list and the per-record form, in the print and design menus
    const char *listExportTitle;
    bool panelToggle;          // the button that shows or hides the side list
    // The statistics window
    const char *statisticsName;
    const char *statisticsCaption; // context EventStatisticsWindow; also its export title
    const char *statisticsLayout;
    int conditionHeight;
};

const EventWindowKind &eventWindowKind(EventKind kind);
