#pragma once

// The store side of the pages' list commands: new, edited and deleted facts
// and names, a fact copied from one record and pasted into another, and the
// order of the facts a drag leaves in a list. Each change goes through one
// edit scope of the open database.

#include "model/database.h"

#include <span>
#include <string>

namespace kestrin {

// The fact a paste stores: every field of the copied fact, the new owner,
// the flag word cleared (a family fact keeps its other bits and gets the
// family bit).
GenFact PastedFact(const GenFact& copied, RecordId ownerId, bool family);
// Stores a pasted fact after the owner's facts; null when it could not be
// stored (nothing copied, no owner).
const GenFact* PasteFact(Database& db, const GenFact& copied, RecordId ownerId, bool family);
// A copied fact outlives the database it came from: its evidence ids would
// name unrelated notes and sources of another database.
void ForgetCopiedEvidence(GenFact& copied);

// Stores a new fact after its owner's facts; null when it could not be.
const GenFact* StoreNewFact(Database& db, const GenFact& fact);
// The name a delete question gives the fact: its type's label, for a
// user-defined fact its own type name when it has one.
std::string FactDeleteName(const GenFact& fact);
// Asks whether to delete the fact; the answer of the message box.
int AskDeleteFact(MessageSink& messages, const GenFact& fact);
void DeleteStoredFact(Database& db, const GenFact& fact);

// Gives the owner's stored facts the order of the list; false (and nothing
// marked modified) when that is their order already.
bool StoreFactOrder(Database& db, bool family, RecordId ownerId, std::span<GenFact* const> order);

// A new name of the person, surnamed "Unnamed"; null when it could not be
// made.
const GenName* AddNewName(Database& db, RecordId personId);
// Copies an edited name over the stored one when it differs.
void UpdateStoredName(Database& db, const GenName& stored, const GenName& value);
void DeleteStoredName(Database& db, const GenName& name);

} // namespace kestrin
