/*
 * Gathers everything the person page shows and writes its edited fields back. Building a view
 * first fills the lists of parent families, partner families, siblings and child links, then
 * derives the header, rows, status texts and relative slots from them and the store. The lists and
 * rows hold pointers to stored records, so they must be built again once such records are erased.
 * Each relative slot is chosen by a position in its list, and a position outside the list gives an
 * "undefined" slot instead of failing. The commit goes the other way and touches only fields whose
 * value differs.
 */
#include "mainwindow/person_page_view.h"

#include "model/code_tables.h"
#include "model/date_checks.h"
#include "model/display_names.h"
#include "model/display_texts.h"
#include "model/family_lists.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <algorithm>

namespace kestrin {

namespace {

std::string Undefined()
{
    return GetGeneralStr("STR_UNDEFINED");
}

std::string KinLabel(const char* key)
{
    return GetKinStr(key) + ":";
}

// A slot that shows a person, or nobody when person is null.
RelativeSlot PersonSlot(const RecordStore& store, const DisplaySettings& display,
                        const GenPerson* person)
{
    RelativeSlot slot;
    if (person == nullptr) {
        slot.Caption = Undefined();
        return slot;
    }
    slot.PersonId = person->ID;
    slot.Caption = GetPersonName(&store.Names, person->ID, display);
    slot.Enabled = true;
    slot.Colour = BirthSexColour(person->BirthSex);
    return slot;
}

// The sign is tested before the cast, because a negative position turned into size_t would become
// a huge number.
bool Inside(int position, size_t count)
{
    return position >= 0 && static_cast<size_t>(position) < count;
}

// The count is cast to int before 1 is taken off, so an empty list gives -1 and Next stays off at
// position 0; unsigned arithmetic would wrap round. With three entries, position 1 enables both
// directions.
void SetSteps(size_t count, int position, bool& prev, bool& next)
{
    next = position < static_cast<int>(count) - 1;
    prev = position >= 1;
}

} // namespace

// Orders links by family first and by ordinal within it. Family 3 with ordinal 2 gives 770 and
// family 4 with ordinal 0 gives 1024, so the families stay apart as long as ordinals are below
// 256. A null link has the key 0.
int CompareChildLinkOrder(const GenChild* a, const GenChild* b)
{
    auto key = [](const GenChild* link) -> int64_t {
        // The id is widened before the multiplication, so that large ids are not multiplied in a
        // narrower type.
        return link == nullptr ? 0 : int64_t{link->FamilyID} * 256 + link->Ordinal;
    };
    const int64_t difference = key(a) - key(b);
    return difference < 0 ? -1 : difference > 0 ? 1 : 0;
}

// Must run before the choice and status functions, which read these lists and do not fill them.
// The lists are refilled for one person at a time, and PersonId records which.
void FillPersonPageLists(Database& db, PersonPageLists& lists, RecordId personId, bool halfSiblings)
{
    const RecordStore& store = db.Store();
    lists.PersonId = personId;
    ListParentFamilies(store, lists.ParentFamilies, personId);
    ListFamiliesOfPartnerSorted(store, lists.PartnerFamilies, personId, true);
    ListSiblings(store, lists.Siblings, personId, halfSiblings);
    ListChildLinksOfParent(store, &lists.Offspring, personId, false);
    // Sorting groups the children of each family together; being stable, it leaves links with
    // equal keys in the order they were listed.
    std::stable_sort(
        lists.Offspring.begin(), lists.Offspring.end(),
        [](const GenChild* a, const GenChild* b) { return CompareChildLinkOrder(a, b) < 0; });
}

// Without a family at the position, the two empty slots are still labelled REL_F and REL_M. With a
// family, a side whose person is not found is labelled REL_P.
ParentsChoice GetParentsChoice(const RecordStore& store, const DisplaySettings& display,
                               const FamilyList& families, int position)
{
    ParentsChoice choice;
    const GenFamily* family = Inside(position, families.size()) ? families[position] : nullptr;
    if (family == nullptr) {
        choice.Upper.Caption = choice.Lower.Caption = Undefined();
        choice.Upper.Label = KinLabel("REL_F");
        choice.Lower.Label = KinLabel("REL_M");
    } else {
        const GenPerson* upper = FindPersonById(store.People, family->PrimeID);
        const GenPerson* lower = FindPersonById(store.People, family->PartnerID);
        int a = upper != nullptr ? upper->BirthSex : 0;
        int b = lower != nullptr ? lower->BirthSex : 0;
        // Puts birth sex 1 in the upper slot and 2 in the lower one, whichever side of the family
        // they are stored on. A prime of 2 with a partner of 1 is exchanged; a prime of 2 without
        // a partner moves to the lower slot and leaves the upper one empty. The codes are
        // exchanged with the persons because the labels below depend on them.
        if (a == 2 || b == 1) {
            std::swap(upper, lower);
            std::swap(a, b);
        }
        choice.Upper = PersonSlot(store, display, upper);
        choice.Lower = PersonSlot(store, display, lower);
        if (upper == nullptr)
            choice.Upper.Label = KinLabel("REL_P");
        else
            choice.Upper.Label = a == 1 && a != b   ? KinLabel("REL_F")
                                 : a == 2 && a != b ? KinLabel("REL_M")
                                                    : KinLabel("REL_P");
        if (lower == nullptr)
            choice.Lower.Label = KinLabel("REL_P");
        else
            choice.Lower.Label = b == 2 && b != a   ? KinLabel("REL_M")
                                 : b == 1 && b != a ? KinLabel("REL_F")
                                                    : KinLabel("REL_P");
        choice.FamilyId = family->ID;
    }
    SetSteps(families.size(), position, choice.PrevEnabled, choice.NextEnabled);
    return choice;
}

// The partner is whoever stands on the other side from listedPerson: for person 5 in a family of 5
// and 8 it is 8. If listedPerson is on neither side, the id stays 0.
PartnerChoice GetPartnerChoice(const RecordStore& store, const DisplaySettings& display,
                               const FamilyList& families, RecordId listedPerson, int position)
{
    PartnerChoice choice;
    const GenFamily* family = Inside(position, families.size()) ? families[position] : nullptr;
    if (family == nullptr) {
        choice.Partner.Caption = Undefined();
    } else {
        RecordId partnerId = 0;
        if (family->PrimeID == listedPerson)
            partnerId = family->PartnerID;
        else if (family->PartnerID == listedPerson)
            partnerId = family->PrimeID;
        choice.Partner = PersonSlot(store, display, FindPersonById(store.People, partnerId));
        // An existing family whose partner is unknown still gets a colour, that of code 0. Without
        // a family the colour stays unset, which keeps the two cases apart.
        if (!choice.Partner.Colour)
            choice.Partner.Colour = BirthSexColour(0);
        choice.FamilyId = family->ID;
        // Depends on the family alone, so it is enabled even when the partner is unknown.
        choice.DescendantsEnabled = true;
    }
    choice.NextEnabled = position < static_cast<int>(families.size()) - 1;
    choice.PrevEnabled = position > 0;
    choice.PickEnabled = families.size() >= 2;
    return choice;
}

RelativeChoice GetSiblingChoice(const RecordStore& store, const DisplaySettings& display,
                                const PersonList& siblings, int position)
{
    RelativeChoice choice;
    const GenPerson* sibling = Inside(position, siblings.size()) ? siblings[position] : nullptr;
    choice.Relative = PersonSlot(store, display, sibling);
    SetSteps(siblings.size(), position, choice.PrevEnabled, choice.NextEnabled);
    // Picking needs at least two entries to choose from; the step buttons depend on the position
    // as well.
    choice.PickEnabled = siblings.size() >= 2;
    return choice;
}

// The position counts links, not persons. A link without a person, or whose person is not found,
// keeps its place in the list and shows as undefined.
RelativeChoice GetOffspringChoice(const RecordStore& store, const DisplaySettings& display,
                                  const ChildLinkList& offspring, int position)
{
    RelativeChoice choice;
    const GenChild* link = Inside(position, offspring.size()) ? offspring[position] : nullptr;
    const GenPerson* child = link != nullptr && link->PersonID != 0
                                 ? FindPersonById(store.People, link->PersonID)
                                 : nullptr;
    choice.Relative = PersonSlot(store, display, child);
    SetSteps(offspring.size(), position, choice.PrevEnabled, choice.NextEnabled);
    choice.PickEnabled = offspring.size() >= 2;
    return choice;
}

// The person and the name are looked up independently, so either part may be filled while the
// other keeps its defaults. PersonFound and HasName tell which.
PersonHeader GetPersonHeader(const RecordStore& store, RecordId personId, bool evidBullets)
{
    PersonHeader header;
    if (const GenPerson* person = FindPersonById(store.People, personId)) {
        header.PersonFound = true;
        header.BirthSex = person->BirthSex;
        header.UserID = person->UserID;
        header.IsPrivate = person->IsPrivate;
        header.Note = NoteEvidenceLook(store, person->NoteID, evidBullets);
        header.Source = SourceEvidenceLook(store, person->SourceID, evidBullets);
    }
    const GenName* name = GetPreferredName(store.Names, personId);
    // The name found need not carry the preferred flag. Without the flag, or without a name, the
    // caption is STR_NAMEPRIMARY.
    header.NameCaption = GetGeneralStr(name != nullptr && name->IsPreferred ? "STR_NAMEPREFNAME"
                                                                            : "STR_NAMEPRIMARY");
    if (name != nullptr) {
        header.HasName = true;
        header.Surname = name->Surname;
        header.Given = name->Given;
        header.Familiar = name->Familiar;
        header.Title = name->Title;
        header.Suffix = name->Suffix;
        header.NameType = name->Type;
    }
    // Stands outside the name block so that a person without a name still gets a hint, the one for
    // the header's default type.
    header.NameTypeHint = NameTypes().Hint(header.NameType);
    return header;
}

std::vector<NameRow> NameRows(const RecordStore& store, RecordId personId)
{
    std::vector<NameRow> rows;
    if (personId == 0)
        return rows;
    for (const auto& [owner, name] : store.Names.Range(personId)) {
        NameRow row;
        // Points at the stored name, which PreferredNameRow and the details read later, so the
        // rows must not outlive the names.
        row.Name = &name;
        row.EvidenceMark = HasEvidence(store, name.NoteID, name.SourceID);
        row.Text = name.GetText(0);
        row.Familiar = name.Familiar;
        row.Title = name.Title;
        row.Suffix = name.Suffix;
        row.Type = NameTypes().Label(name.Type);
        row.Date = name.Date.GetText();
        rows.push_back(std::move(row));
    }
    return rows;
}

// Gives the row to select: -1 for no rows, otherwise the first one flagged as preferred, or row 0
// when none is. Three rows with only the last flagged give 2.
int PreferredNameRow(const std::vector<NameRow>& rows)
{
    if (rows.empty())
        return -1;
    auto it = std::find_if(rows.begin(), rows.end(),
                           [](const NameRow& row) { return row.Name->IsPreferred; });
    return it == rows.end() ? 0 : static_cast<int>(it - rows.begin());
}

// A null name leaves every text empty.
NameDetails GetNameDetails(const RecordStore& store, const GenName* name)
{
    NameDetails details;
    if (name == nullptr)
        return details;
    details.Surname = name->Surname;
    details.Given = name->Given;
    details.Familiar = name->Familiar;
    details.Title = name->Title;
    details.Suffix = name->Suffix;
    details.Type = NameTypes().Label(name->Type);
    details.Date = name->Date.GetText();
    details.Surety = Surety().Label(name->Surety);
    details.DisplayAs = NameDisplays().Label(name->DisplayAs);
    details.Preferred = GetGeneralStr(name->IsPreferred ? "STR_YES" : "STR_NO");
    details.EvidenceMarked = name->NoteID != 0 && store.Notes.Contains(name->NoteID);
    // The id is passed on only if its record exists. With note id 7 and no note 7 in the store,
    // the details carry id 0, no mark and "STR_NO".
    details.NoteId = details.EvidenceMarked ? name->NoteID : 0;
    details.Evidence = GetGeneralStr(details.EvidenceMarked ? "STR_YES" : "STR_NO");
    details.SourceMarked = name->SourceID != 0 && store.Sources.Contains(name->SourceID);
    details.SourceId = details.SourceMarked ? name->SourceID : 0;
    details.Source = GetGeneralStr(details.SourceMarked ? "STR_YES" : "STR_NO");
    return details;
}

// The counts come from the lists as they stand, so the lists must have been filled for the same
// personId; the age at death is worked out from the store.
StatusTexts PersonStatusTexts(const RecordStore& store, const PersonPageLists& lists,
                              RecordId personId)
{
    // The offspring list holds one link per child of every relation, which
    // is exactly what the children count counts.
    return {
        StatusPanel(GetGeneralStr("STR_DEATHAGE"), FormatAgeAtDeath(store, personId)),
        StatusPanel(GetKinStr("REL_SIB_PLURAL"), std::to_string(lists.Siblings.size())),
        StatusPanel(GetGeneralStr("STR_UNION_PLURAL"),
                    std::to_string(lists.PartnerFamilies.size())),
        StatusPanel(GetKinStr("REL_C_PLURAL"), std::to_string(lists.Offspring.size())),
        IdStatusPanel(GetGeneralStr("STR_PERSONID"), personId),
    };
}

PersonPageButtons GetPersonPageButtons(const RecordStore& store, RecordId personId)
{
    PersonPageButtons buttons;
    buttons.PrevPerson = PreviousPerson(store.People, personId) != nullptr;
    buttons.NextPerson = NextPerson(store.People, personId) != nullptr;
    buttons.HasPeople = !store.People.empty();
    // A family is enough for a bookmark, so this can be on while HasPeople is off.
    buttons.AddBookmark = !store.People.empty() || !store.Families.empty();
    return buttons;
}

// The first flag also needs a second row: one row, selected, gives false and true, two rows with
// one selected give true and true. Selecting none or several turns both off.
ListButtons NameButtons(int rowCount, int selectedCount)
{
    return {rowCount > 1 && selectedCount == 1, selectedCount == 1};
}

// Facts have no such minimum, so a single selected fact turns on both flags even when it is the
// only row.
ListButtons FactButtons(int selectedCount)
{
    return {selectedCount == 1, selectedCount == 1};
}

std::string PersonTimelineCaption(const Database& db, RecordId personId)
{
    return GetPersonNameStyled(&db.Store().Names, personId,
                               db.Display().NameOptions(name_options::PersonIdWhenShown));
}

// The lists belong to the caller and are refilled here, so that later steps through the relatives
// can use them without building the whole view again.
PersonPageView BuildPersonPageView(Database& db, PersonPageLists& lists, RecordId personId,
                                   const PageSettings& settings)
{
    // Has to come first, as the status texts and the four relative choices below read these lists.
    FillPersonPageLists(db, lists, personId, settings.HalfSiblings);
    const RecordStore& store = db.Store();
    PersonPageView view;
    view.Header = GetPersonHeader(store, personId, settings.EvidBullets);
    view.ShowEmptyMark = store.People.empty();
    view.Facts = FactRows(store, personId, false);
    view.Status = PersonStatusTexts(store, lists, personId);
    view.Names = NameRows(store, personId);
    view.SelectedName = PreferredNameRow(view.Names);
    // The selected row is -1 when the person has no names, so it is tested before it is used as an
    // index; the details then get a null name.
    view.Details = GetNameDetails(store, view.SelectedName >= 0 ? view.Names[view.SelectedName].Name
                                                                : nullptr);
    // The relatives start at position 0, which in an empty list gives an undefined slot.
    view.Parents = GetParentsChoice(store, db.Display(), lists.ParentFamilies, 0);
    view.Partner = GetPartnerChoice(store, db.Display(), lists.PartnerFamilies, lists.PersonId, 0);
    view.Sibling = GetSiblingChoice(store, db.Display(), lists.Siblings, 0);
    view.Offspring = GetOffspringChoice(store, db.Display(), lists.Offspring, 0);
    view.Buttons = GetPersonPageButtons(store, personId);
    view.TimelineCaption = PersonTimelineCaption(db, personId);
    return view;
}

// An unknown person returns before the edit scope is opened. The name fields are written only
// while the person tab is active, but birth sex, user id and the private flag are written either
// way.
void CommitPersonPage(Database& db, RecordId personId, const PersonPageEdits& edits,
                      bool personTabActive, int snFormat)
{
    const GenPerson* person = FindPersonById(db.Store().People, personId);
    if (person == nullptr)
        return;
    // The edit handlers mark the database modified as the user types; the
    // commit itself only carries the typed texts over.
    EditScope scope(db, EditScope::Housekeeping);
    // Reads through the const record and asks the scope for a writable one only if the value
    // differs, so unchanged fields cause no edit.
    auto assign = [&scope](const auto& record, auto member, auto value) {
        if (record.*member != value)
            scope.Edit(record).*member = std::move(value);
    };
    const GenName* name = GetPreferredName(db.Store().Names, personId);
    if (name != nullptr && personTabActive) {
        // A negative name type or birth sex means there is nothing to carry over, and the stored
        // value stays.
        if (edits.NameType >= 0)
            assign(*name, &GenName::Type, int32_t{edits.NameType});
        // The surname is put into the chosen case and trimmed before the comparison, so a text
        // that differs only in outer blanks is not written again.
        assign(*name, &GenName::Surname,
               Trim(ApplySurnameCase(edits.Surname, snFormat, db.Display().Exceptions)));
        assign(*name, &GenName::Given, Trim(edits.Given));
        assign(*name, &GenName::Familiar, Trim(edits.Familiar));
        assign(*name, &GenName::Title, Trim(edits.Title));
        assign(*name, &GenName::Suffix, Trim(edits.Suffix));
    }
    // Values above 3 are stored as 3, which also keeps the number within the one-byte field: 7
    // becomes 3, 2 stays 2.
    if (edits.BirthSex >= 0)
        assign(*person, &GenPerson::BirthSex, static_cast<uint8_t>(std::min(edits.BirthSex, 3)));
    assign(*person, &GenPerson::UserID, edits.UserID);
    assign(*person, &GenPerson::IsPrivate, edits.IsPrivate);
}

} // namespace kestrin
