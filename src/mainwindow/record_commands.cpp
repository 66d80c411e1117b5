/*
 * Carries out the record commands in a fixed order: look up the records, ask the user, work out
 * what to show next, then change the store through an EditScope. The read-only store reference
 * serves the checks and the scope's store the changes, so a refusal returns before any scope is
 * opened. Outcomes start as "unchanged, same records" and are filled in as a command proceeds,
 * which lets every early return hand back the same variable. Results are ids, not pointers,
 * because records may be deleted on the way.
 */
#include "mainwindow/record_commands.h"

#include "model/access.h"
#include "model/date_checks.h"
#include "model/display_names.h"
#include "model/message_box.h"
#include "model/vital_dates.h"
#include "text/formatter.h"
#include "text/text_tables.h"

#include <algorithm>

namespace kestrin {

namespace {

// These codes are stored in the child links: the first for a newly chosen partner, the second when
// a partner is removed and the parent id becomes 0.
constexpr int32_t BiologicalRelation = 0;
constexpr int32_t UnknownParentRelation = 6;

bool IsPartnerOf(const GenFamily& family, RecordId personId)
{
    return family.PrimeID == personId || family.PartnerID == personId;
}

std::string DateTextOrDashes(const GenDate& date)
{
    return date.IsSet() ? date.GetText() : std::string("---");
}

// Every child link of the family whose first (else second) parent is from
// becomes the parent to with the relation.
void ReplaceParentInLinks(RecordStore& store, RecordId familyId, RecordId from, RecordId to,
                          int32_t relation)
{
    // With from 0 this fills empty parent places. After a partner is removed a link may hold
    // parents 7 and 0; choosing person 9 later turns the 0 into 9, and parent 7 keeps its
    // relation.
    for (auto& [key, link] : store.ChildLinks.Range(familyId)) {
        // Both relations are copied first because SetChildLinkParents takes the pair together; the
        // parent that does not match is passed back unchanged.
        ParentRelation first = link.Parent1Relation;
        ParentRelation second = link.Parent2Relation;
        if (first.ParentID == from)
            first = {to, relation};
        else if (second.ParentID == from)
            second = {to, relation};
        else
            continue;
        store.SetChildLinkParents(link, first, second);
    }
}

bool IsChildOf(const RecordStore& store, RecordId familyId, RecordId personId)
{
    for (const auto& [key, link] : store.ChildLinks.Range(familyId)) {
        if (link.PersonID == personId)
            return true;
    }
    return false;
}

} // namespace

RecordId AddNewPersonCommand(Database& database, RecordId shownPersonId, bool carryOverSurnames,
                             int surnameFormat)
{
    if (database.Services().Messages().ShowMessageBox(GetMsgStr("MUN_QRYADDPERS"), MkConfirm) !=
        MrYes)
        return 0;
    // Stays empty without carry-over or when the shown person has no preferred name; NewPerson
    // then receives the empty text.
    std::string surname;
    if (carryOverSurnames) {
        if (const GenName* name = GetPreferredName(database.Store().Names, shownPersonId))
            surname = ApplySurnameCase(name->Surname, surnameFormat, database.Display().Exceptions);
    }
    EditScope scope(database);
    GenPerson* person = NewPerson(scope.Store(), surname);
    if (person == nullptr)
        return 0;
    // Only the first name in the new person's range is marked, hence the break; an empty range is
    // simply passed over.
    for (auto& [key, name] : scope.Store().Names.Range(person->ID)) {
        scope.Edit(name).IsPreferred = true;
        break;
    }
    return person->ID;
}

RecordId SurvivingFamilyNear(const RecordStore& store, RecordId shownFamilyId, RecordId personId)
{
    // The walks rely on the items being ordered by id. With families 3, 5, 6 and 8, of which 5 and
    // 6 are the person's, a shown family 5 gives 8; without family 8 the second walk gives 3.
    const auto& families = store.Families.Items();
    // Only the person's own families are skipped, so each walk passes at
    // most that many families.
    for (auto it = families.upper_bound(shownFamilyId); it != families.end(); ++it) {
        if (!IsPartnerOf(it->second, personId))
            return it->first;
    }
    // Starts at the first id not below the shown one and steps back before reading, so the shown
    // family itself is never considered and an empty map ends the loop at once.
    for (auto it = families.lower_bound(shownFamilyId); it != families.begin();) {
        --it;
        if (!IsPartnerOf(it->second, personId))
            return it->first;
    }
    return 0;
}

RecordCommandOutcome DeletePersonCommand(Database& database, RecordId personId,
                                         RecordId shownFamilyId)
{
    RecordCommandOutcome outcome{false, personId, shownFamilyId};
    const RecordStore& store = database.Store();
    if (FindPersonById(store.People, personId) == nullptr)
        return outcome;
    // The name only fills the question; a person without one is still deletable and is called by a
    // general text instead.
    std::string name = GetPersonName(&store.Names, personId, database.Display());
    if (name.empty())
        name = GetMsgStr("MUN_DISPPERS");

    // The box is always shown and starts checked: deleting with it checked
    // removes the person's families with their children's links and facts,
    // which the user must see before saying Yes.
    CheckBoxMessage question;
    question.Text = FormatStr(TextTable::Msg, "MUN_QRYPERSDEL", name);
    question.Caption = GetMsgStr("MSG_PRGM_MSG");
    question.Type = DialogType::Confirmation;
    question.Buttons = MbYes | MbNo;
    question.CheckCaption = GetMsgStr("MUN_DISSPARTFAM");
    question.Hint = GetMsgStr("HINT_DELPERSONCHK");
    question.DefaultResult = MrNo;
    // Goes in as the box's starting state and is read after the answer as the user's choice, for
    // both the family to show and the delete itself.
    bool dissolve = true;
    if (database.Services().Messages().ShowMessageWithCheckBox(question, dissolve) != MrYes)
        return outcome;

    // The neighbours are looked up while the person still exists, and only the id is kept. With
    // people 4, 7 and 9, deleting 7 gives 9 and deleting 9 gives 7.
    const GenPerson* successor = NextPerson(store.People, personId);
    if (successor == nullptr)
        successor = PreviousPerson(store.People, personId);
    outcome.PersonId = successor ? successor->ID : 0;

    // The family page has to move only if the shown family is about to be dissolved. This is
    // settled before the delete, since afterwards the partners can no longer be read.
    const GenFamily* shown = FindFamilyById(store.Families, shownFamilyId);
    if (dissolve && shown != nullptr && IsPartnerOf(*shown, personId))
        outcome.FamilyId = SurvivingFamilyNear(store, shownFamilyId, personId);

    EditScope scope(database);
    // The check that follows must come after this call: it looks the family up in the changed
    // store, and also turns a shown id that named no family into 0.
    DeletePerson(scope.Store(), personId, dissolve);
    // Without dissolving the shown family stays, less the deleted person.
    if (FindFamilyById(store.Families, outcome.FamilyId) == nullptr)
        outcome.FamilyId = 0;
    outcome.Changed = true;
    return outcome;
}

RecordCommandOutcome DissolveFamilyCommand(Database& database, RecordId familyId)
{
    // The person page stays on the current person, as only a family is removed.
    RecordCommandOutcome outcome{false, database.CurrentPersonId(), familyId};
    const RecordStore& store = database.Store();
    if (FindFamilyById(store.Families, familyId) == nullptr)
        return outcome;
    if (database.Services().Messages().ShowMessageBox(GetMsgStr("MUN_DISSOLVEFAM"), MkConfirm) !=
        MrYes)
        return outcome;
    // Found before DeleteFamily, while the family still has its place in the order.
    const GenFamily* successor = NextFamily(store.Families, familyId);
    if (successor == nullptr)
        successor = PreviousFamily(store.Families, familyId);
    outcome.FamilyId = successor ? successor->ID : 0;
    EditScope scope(database);
    DeleteFamily(scope.Store(), familyId);
    outcome.Changed = true;
    return outcome;
}

RecordCommandOutcome NewPartnerCommand(Database& database, RecordId familyId,
                                       const ChoosePersonFn& choosePartner)
{
    RecordCommandOutcome outcome{false, database.CurrentPersonId(), familyId};
    MessageSink& messages = database.Services().Messages();
    const RecordStore& store = database.Store();
    const GenFamily* family = FindFamilyById(store.Families, familyId);
    if (family == nullptr)
        return outcome;
    // Copied now because the edits below change the partners, while the old partner's id is still
    // needed to find the matching child links.
    const RecordId primeId = family->PrimeID;
    const RecordId oldPartner = family->PartnerID;

    // Yes goes on to the picker, No removes the partner at once, and any other answer leaves the
    // family as it is.
    if (oldPartner != 0) {
        ButtonsMessage question;
        question.Text = FormatStr(TextTable::Msg, "MSG_CHANGE_PARTNER",
                                  GetPersonName(&store.Names, oldPartner, database.Display()));
        question.Caption = GetMsgStr("MSG_PRGM_MSG");
        question.YesCaption = GetMsgStr("MSG_REPLACE");
        question.NoCaption = GetMsgStr("MSG_REMOVE");
        question.CancelCaption = GetGeneralStr("STR_CANCEL");
        question.FirstResult = MrCancel;
        const int answer = messages.ShowMessageWithButtons(question);
        if (answer == MrNo) {
            EditScope scope(database);
            RecordStore& edit = scope.Store();
            // Looked up again through the scope's store to get a record that can be changed; the
            // existence check above allows the pointer to be used directly.
            GenFamily& stored = *FindFamilyById(edit.Families, familyId);
            edit.SetFamilyPartners(stored, primeId, 0);
            // The links must follow the family, or the children would still name the removed
            // person as a parent.
            ReplaceParentInLinks(edit, familyId, oldPartner, 0, UnknownParentRelation);
            outcome.Changed = true;
            return outcome;
        }
        if (answer != MrYes)
            return outcome;
    }

    // An empty function counts as nothing chosen.
    const RecordId chosen = choosePartner ? choosePartner() : 0;
    // The present partner chosen again: the children's relations stay.
    if (chosen == 0 || chosen == oldPartner)
        return outcome;
    const std::string chosenName = GetPersonName(&store.Names, chosen, database.Display());
    // The prime and the family's own children are refused outright, whereas doubtful dates are
    // only a question the user may answer with Yes.
    if (chosen == primeId) {
        messages.ShowMessageBox(FormatStr(TextTable::Msg, "MUN_SPOUSE_IS_PRIME",
                                          GetPersonName(&store.Names, primeId, database.Display())),
                                MkError);
        return outcome;
    }
    if (IsChildOf(store, familyId, chosen)) {
        messages.ShowMessageBox(FormatStr(TextTable::Msg, "MUN_SPOUSE_IS_CHILD", chosenName),
                                MkError);
        return outcome;
    }
    if (!CheckPartnerDates(store, primeId, chosen)) {
        GenDate birth;
        GenDate death;
        GetBirthDeathDates(store.PersonalFacts, birth, death, chosen);
        const std::string question = FormatStr(TextTable::Msg, "MUN_SPOUSE_SUSPECT_AGE", chosenName,
                                               DateTextOrDashes(birth), DateTextOrDashes(death));
        if (messages.ShowMessageBox(question, MkConfirm) != MrYes)
            return outcome;
    }

    {
        // The block ends the scope before the message below, so the edit is finished while the box
        // is open.
        EditScope scope(database);
        RecordStore& edit = scope.Store();
        GenFamily& stored = *FindFamilyById(edit.Families, familyId);
        edit.SetFamilyPartners(stored, primeId, chosen);
        ReplaceParentInLinks(edit, familyId, oldPartner, chosen, BiologicalRelation);
    }
    outcome.Changed = true;
    // Children whose link was changed now count as biological to the new partner, so the user is
    // told, but only when the family has child links.
    if (store.ChildLinks.Contains(familyId))
        messages.ShowMessageBox(FormatStr(TextTable::Msg, "MSG_NEW_RELATION", chosenName),
                                MkWarning);
    return outcome;
}

RecordId AddNewFamilyCommand(Database& database, RecordId firstPersonId, RecordId secondPersonId)
{
    // Moves a lone second person to the front: 0 and 12 become 12 and 0.
    if (firstPersonId == 0) {
        firstPersonId = secondPersonId;
        secondPersonId = 0;
    }
    EditScope scope(database);
    RecordStore& store = scope.Store();
    GenFamily* family = NewFamily(store.Families);
    if (family == nullptr)
        return 0;
    store.SetFamilyPartners(*family, firstPersonId, secondPersonId);
    return family->ID;
}

} // namespace kestrin
