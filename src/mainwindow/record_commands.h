#pragma once

// The commands that create and remove people and families and change a
// family's partner. Each asks its questions through the database's message
// sink, changes the open database inside one edit scope (which marks it
// modified) and returns what the pages show next; the main window commits
// its pages before and brings the records up after.

#include "model/database.h"

#include <functional>

namespace kestrin {

// What a command leaves on the pages.
struct RecordCommandOutcome
{
    // False when the user declined or nothing could be changed: the
    // database is as it was and the pages stay as they are.
    bool Changed = false;
    RecordId PersonId = 0; // the person page's record (0: the empty page)
    RecordId FamilyId = 0; // the family page's record (0: the empty page)
};

// Add New Person: asks first; the new person's one name is preferred and
// carries, with carry-over, the shown person's surname in the surname
// appearance (or its exception), else "Unnamed". Returns the new person's
// id, 0 when nothing was added.
RecordId AddNewPersonCommand(Database& database, RecordId shownPersonId, bool carryOverSurnames,
                             int surnameFormat);

// Delete Person: asks with the "dissolve families" check box (checked at
// first). PersonId is the successor (next higher id, else next lower, else
// 0); FamilyId the family to show afterwards: the shown family when it
// survives, else the nearest surviving family after it, else before it,
// else 0.
RecordCommandOutcome DeletePersonCommand(Database& database, RecordId personId,
                                         RecordId shownFamilyId);

// Dissolve Family: asks; FamilyId is the next higher family, else the next
// lower, else 0.
RecordCommandOutcome DissolveFamilyCommand(Database& database, RecordId familyId);

// New Partner. ChoosePartner shows the person picker and returns the chosen
// person, 0 when nothing was chosen.
using ChoosePersonFn = std::function<RecordId()>;
RecordCommandOutcome NewPartnerCommand(Database& database, RecordId familyId,
                                       const ChoosePersonFn& choosePartner);

// Add New Family after the wizard's Finish: a new family whose prime is the
// first person and partner the second; a lone person is the prime wherever
// it was chosen. Returns the new family's id, 0 when none was made.
RecordId AddNewFamilyCommand(Database& database, RecordId firstPersonId, RecordId secondPersonId);

// The family the family page moves to when the person's partner families
// are dissolved while the shown family is one of them.
RecordId SurvivingFamilyNear(const RecordStore& store, RecordId shownFamilyId, RecordId personId);

} // namespace kestrin
