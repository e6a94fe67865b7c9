#pragma once

#include <QString>

// The processes the stress run starts. Each writes one line per event on its standard output,
// flushed at once, so whatever a killed process had committed and reported is known:
//   new CODE            an item saved (its F_cltID set in the same transaction)
//   edit ID STAMP       an item edited from the version with that stamp
//   conflict ID         an edit refused because another user changed the item first
//   bulk N              N items moved to another type in one transaction
//   moved CODE DEPT     a transfer of the item saved, which moved it to DEPT
//   busy WHAT           a save that waited for the register longer than the busy wait
//   error WHAT TEXT     any other refusal

// Saves `saves` times on the register at `database` (new items, edits of the shared items
// S01 … S20, bulk changes of them), reading a long list between saves as a user's window would.
// Item codes start with `prefix`; `seed` makes the run repeatable.
int RunStressWriter(const QString &database, const QString &prefix, int saves, quint32 seed);

// Saves new items, each followed by a transfer that moves it, until it is killed.
int RunKilledWriter(const QString &database, const QString &prefix);
