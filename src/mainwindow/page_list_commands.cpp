/*
 * Carries out the list commands for facts and names against the open database. Changes are made
 * through an edit scope, whose store is the writable one, while the pages pass in const records
 * that are found again by address. Commands that can tell beforehand that there is nothing to do
 * return before they open a scope.
 */
#include "mainwindow/page_list_commands.h"

#include "dialogs/name_edit_logic.h"
#include "model/code_tables.h"
#include "model/message_box.h"
#include "model/vital_dates.h"
#include "text/formatter.h"
#include "text/text_tables.h"

namespace kestrin {

namespace {

FACTMULTIMAP& FactsOf(RecordStore& store, bool family)
{
    return family ? store.FamilyFacts : store.PersonalFacts;
}

// The stored record of a name or fact the pages hold as const.
template <class Map, class Record> auto* Writable(Map& map, const Record& record)
{
    auto entry = map.FindEntry(&record);
    return entry != map.end() ? &entry->second : nullptr;
}

} // namespace

// Note and source ids are copied along with everything else, so a fact taken from another database
// has to pass through ForgetCopiedEvidence first.
GenFact PastedFact(const GenFact& copied, RecordId ownerId, bool family)
{
    GenFact fact = copied;
    fact.ReferenceID = ownerId;
    if (family)
        fact.Flags |= GenFact::FamilyFactFlag;
    else
        fact.Flags = 0;
    return fact;
}

const GenFact* PasteFact(Database& db, const GenFact& copied, RecordId ownerId, bool family)
{
    if (copied.ReferenceID == 0 || ownerId == 0)
        return nullptr;
    EditScope scope(db);
    return scope.Store().InsertFact(PastedFact(copied, ownerId, family));
}

void ForgetCopiedEvidence(GenFact& copied)
{
    copied.NoteID = 0;
    copied.SourceID = 0;
}

const GenFact* StoreNewFact(Database& db, const GenFact& fact)
{
    EditScope scope(db);
    return scope.Store().InsertFact(fact);
}

std::string FactDeleteName(const GenFact& fact)
{
    const bool family = fact.IsFamilyFact();
    // The user-defined code depends on the table: 13 among family facts, 39 among personal ones. A
    // user-defined fact with an empty type name falls through to the table's label.
    const int userDefined = family ? 13 : 39;
    if (fact.Type == userDefined) {
        std::string userType = fact.GetUserType();
        if (!userType.empty())
            return userType;
    }
    return (family ? FamilyFacts() : PersonalFacts()).Label(fact.Type);
}

int AskDeleteFact(MessageSink& messages, const GenFact& fact)
{
    return messages.ShowMessageBox(
        FormatStr(TextTable::Msg, "MUN_QRYFACTDEL", FactDeleteName(fact)), MkConfirm);
}

void DeleteStoredFact(Database& db, const GenFact& fact)
{
    EditScope scope(db);
    DeleteFact(FactsOf(scope.Store(), fact.IsFamilyFact()), &fact);
}

// The list must hold pointers to the stored facts themselves, since the orders are compared by
// address. For stored A, B, C and a list A, C, B the comparison stops at position 1 and the facts
// are reordered.
bool StoreFactOrder(Database& db, bool family, RecordId ownerId, std::span<GenFact* const> order)
{
    const FACTMULTIMAP& stored = family ? db.Store().FamilyFacts : db.Store().PersonalFacts;
    size_t i = 0;
    bool same = true;
    for (const auto& [key, fact] : stored.Range(ownerId)) {
        if (i >= order.size() || order[i] != &fact) {
            same = false;
            break;
        }
        ++i;
    }
    // The count check catches a list longer than the stored range, which the loop alone would pass
    // as equal.
    if (same && i == order.size())
        return false;
    EditScope scope(db);
    ReorderFactsFromListView(FactsOf(scope.Store(), family), order, ownerId);
    return true;
}

const GenName* AddNewName(Database& db, RecordId personId)
{
    if (personId == 0)
        return nullptr;
    EditScope scope(db);
    return NewName(scope.Store().Names, GetGeneralStr("STR_UNNAMED"), personId);
}

void UpdateStoredName(Database& db, const GenName& stored, const GenName& value)
{
    // The owner is compared separately, so a name that differs only in its person is still
    // written.
    if (!NameIsChanged(value, stored) && value.PersonID == stored.PersonID)
        return;
    EditScope scope(db);
    if (GenName* target = Writable(scope.Store().Names, stored))
        scope.Store().UpdateRecord(*target, value);
}

void DeleteStoredName(Database& db, const GenName& name)
{
    EditScope scope(db);
    DeleteName(scope.Store().Names, &name);
}

} // namespace kestrin
