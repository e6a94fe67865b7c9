#pragma once

// The three kinds of event an item's history records. Windows and stores that serve all three
// take the kind and look up what differs in a table of their own.
enum class EventKind {
    Repair,     // t_wxREC
    Transfer,   // t_dbREC
    Acceptance, // t_ysREC
};
