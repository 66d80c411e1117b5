/*
 * Turns records of the database into the plain values a family page shows, and writes the page's
 * user id back. BuildFamilyPageView refills the lists first, because that step may renumber
 * children and swap partner slots, and then derives the couple, child button, navigation and
 * status from the tidied store and those same lists. The lists borrow records from the store, so
 * they must be filled for the same family id before they are passed on. Children rows are left out
 * of the view; MakeChildRow makes them one at a time.
 */
#include "mainwindow/family_page_view.h"

#include "model/code_tables.h"
#include "model/date_checks.h"
#include "model/display_names.h"
#include "model/display_texts.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <algorithm>

namespace kestrin {

namespace {

// An id that finds no person gives a side with only the placeholder name. PersonId then stays 0
// and Enabled false, which GetFamilyCouple relies on when it decides about the exchange button.
CoupleSide MakeCoupleSide(Database& db, RecordId personId)
{
    const RecordStore& store = db.Store();
    CoupleSide side;
    const GenPerson* person = FindPersonById(store.People, personId);
    if (person == nullptr) {
        side.Name = GetGeneralStr("STR_UNDEFINED");
        return side;
    }
    side.PersonId = person->ID;
    side.Name = GetPersonName(&store.Names, person->ID, db.Display());
    side.Enabled = true;
    side.Colour = BirthSexColour(person->BirthSex);
    const BirthParents parents = GetBirthParents(store, person->ID);
    // Each parent is tested separately, so a person with one known birth parent keeps that
    // parent's button while the other id is 0.
    side.FatherId = parents.Father != nullptr ? parents.Father->ID : 0;
    side.MotherId = parents.Mother != nullptr ? parents.Mother->ID : 0;
    return side;
}

} // namespace

const std::string& RelationWord(int32_t code)
{
    // The function returns a reference, so the empty answer needs storage that outlives the call;
    // a local string would dangle.
    static const std::string none;
    const CodeRow* row = Relations().Find(code);
    return row != nullptr ? row->Child2ParentAbbreviation : none;
}

void FillFamilyPageLists(Database& db, FamilyPageLists& lists, RecordId familyId)
{
    // The couple's ids are copied out before the edit scope opens. After the tidying the pointer
    // is only tested for null, and the listing works from the copied ids.
    const GenFamily* family = FindFamilyById(db.Store().Families, familyId);
    const RecordId prime = family != nullptr ? family->PrimeID : 0;
    const RecordId partner = family != nullptr ? family->PartnerID : 0;
    {
        // The page shows the children numbered 1 to n and each partner on
        // his own side of all his families: the program tidies that up on
        // its own before it reads. Only what really changes is written.
        EditScope scope(db, EditScope::Housekeeping);
        NormalizeChildOrder(scope, familyId);
        if (family != nullptr) {
            // The flag names the slot the person is to hold: true for prime, false for partner. If
            // this family's prime stands as partner in another family, that family is turned
            // round.
            AlignPartnerFamilies(scope, prime, true);
            AlignPartnerFamilies(scope, partner, false);
        }
    }

    // The inner block has closed the edit scope by now, so the lists are read from the tidied
    // records.
    const RecordStore& store = db.Store();
    ListFamilyChildren(store, lists.Children, familyId, ChildSortByOrdinal);
    // Cleared outside the test so that an id without a family leaves both lists empty instead of
    // holding the families of the page shown before.
    lists.PrimeFamilies.clear();
    lists.PartnerFamilies.clear();
    if (family != nullptr) {
        ListFamiliesOfPartnerSorted(store, lists.PrimeFamilies, prime, true);
        ListFamiliesOfPartnerSorted(store, lists.PartnerFamilies, partner, true);
    }
}

FamilyCouple GetFamilyCouple(Database& db, RecordId familyId)
{
    FamilyCouple couple;
    const GenFamily* family = FindFamilyById(db.Store().Families, familyId);
    couple.Prime = MakeCoupleSide(db, family != nullptr ? family->PrimeID : 0);
    couple.Partner = MakeCoupleSide(db, family != nullptr ? family->PartnerID : 0);
    // Only the partner has to be found: a family with a partner but no prime can be exchanged, one
    // with a prime but no partner cannot.
    couple.ExchangeEnabled = family != nullptr && couple.Partner.PersonId != 0;
    return couple;
}

ChildButton GetFamilyChildButton(const RecordStore& store, const DisplaySettings& display,
                                 const ChildInfoList& children, int index)
{
    ChildButton button;
    if (index >= 0 && static_cast<size_t>(index) < children.size()) {
        const ChildInfo& entry = children[index];
        // The list was made from the store; look the child up again in case
        // it has gone since.
        const GenPerson* child =
            entry.Link != nullptr ? FindPersonById(store.People, entry.Link->PersonID) : nullptr;
        // A child that has gone leaves the caption empty and the button disabled, but the step
        // buttons below still work, so the user can move past it.
        if (child != nullptr) {
            button.PersonId = child->ID;
            button.Caption = GetPersonName(&store.Names, child->ID, display);
            button.Enabled = true;
        }
        // Set for a child that has gone too, with code 0. An index outside the list leaves the
        // colour unset, and the controls keep their own.
        button.Colour = BirthSexColour(child != nullptr ? child->BirthSex : 0);
    } else {
        button.Caption = GetGeneralStr("STR_UNDEFINED");
    }
    // The size is made an int before 1 is taken off: an empty list gives -1 and no next child,
    // where unsigned arithmetic would wrap to a huge number. With three children, index 0 has only
    // a next and index 2 only a previous.
    button.NextEnabled = index < static_cast<int>(children.size()) - 1;
    button.PrevEnabled = index >= 1;
    return button;
}

std::string ChildRelationText(const GenChild& link)
{
    return RelationWord(link.Parent1Relation.Type) + "/" + RelationWord(link.Parent2Relation.Type);
}

ChildRow MakeChildRow(const RecordStore& store, const ChildInfoList& children, int index)
{
    ChildRow row;
    if (index < 0 || static_cast<size_t>(index) >= children.size())
        return row;
    const ChildInfo& entry = children[index];
    // A row needs both its link and its person. Unlike GetFamilyChildButton, this reads the person
    // from the list entry without a new lookup, so the list must still match the store.
    if (entry.Link == nullptr || entry.Person == nullptr)
        return row;
    const GenChild& link = *entry.Link;
    row.Present = true;
    row.EvidenceMark = HasEvidence(store, link.NoteID, link.SourceID);
    row.Child = GetPersonNameStyled(&store.Names, link.PersonID,
                                    name_options::Familiar | name_options::TitleSuffix);
    row.Born = entry.BirthDate.GetText();
    row.Died = entry.DeathDate.GetText();
    row.Relationship = ChildRelationText(link);
    row.Ordinal = std::to_string(link.Ordinal);
    row.ChildColour = BirthSexColour(entry.Person->BirthSex);
    return row;
}

// The first pair steps through all families of the store, the other four flags through the
// couple's own lists. A family may therefore have neighbours in the store and none in the prime's
// list.
FamilyNavButtons GetFamilyNavButtons(const RecordStore& store, const FamilyPageLists& lists,
                                     RecordId familyId)
{
    FamilyNavButtons nav;
    nav.PrevFamily = PreviousFamily(store.Families, familyId) != nullptr;
    nav.NextFamily = NextFamily(store.Families, familyId) != nullptr;
    nav.PrevPrime = PreviousListRecord(lists.PrimeFamilies, familyId) != nullptr;
    nav.NextPrime = NextListRecord(lists.PrimeFamilies, familyId) != nullptr;
    nav.PrevPartner = PreviousListRecord(lists.PartnerFamilies, familyId) != nullptr;
    nav.NextPartner = NextListRecord(lists.PartnerFamilies, familyId) != nullptr;
    nav.HasFamilies = !store.Families.empty();
    return nav;
}

StatusTexts FamilyStatusTexts(const RecordStore& store, const FamilyPageLists& lists,
                              RecordId familyId)
{
    std::string primeAge, partnerAge, unionLength;
    FormatMarriageAges(store, primeAge, partnerAge, unionLength, familyId);
    // The order here is the order of the status panels. The child count comes from the lists, the
    // ages and length from the store.
    return {
        StatusPanel(GetGeneralStr("STR_PRIMEAGE"), primeAge),
        StatusPanel(GetGeneralStr("STR_PRTNRAGE"), partnerAge),
        StatusPanel(ChangeTextCase(GetGeneralStr("STR_YRSMARRIED"), CaseSentence), unionLength),
        StatusPanel(GetKinStr("REL_C_PLURAL"), std::to_string(lists.Children.size())),
        IdStatusPanel(GetGeneralStr("STR_FAMILYID"), familyId),
    };
}

FamilyPageView BuildFamilyPageView(Database& db, FamilyPageLists& lists, RecordId familyId,
                                   const PageSettings& settings)
{
    FillFamilyPageLists(db, lists, familyId);
    const RecordStore& store = db.Store();
    FamilyPageView view;
    if (const GenFamily* family = FindFamilyById(store.Families, familyId)) {
        view.FamilyFound = true;
        view.UserID = family->UserID;
        view.Note = NoteEvidenceLook(store, family->NoteID, settings.EvidBullets);
        view.Source = SourceEvidenceLook(store, family->SourceID, settings.EvidBullets);
    }
    view.Couple = GetFamilyCouple(db, familyId);
    view.ShowEmptyMark = store.People.empty();
    view.Facts = FactRows(store, familyId, true);
    // A newly built page starts at the first child; other positions come from calling
    // GetFamilyChildButton with another index.
    view.Child = GetFamilyChildButton(store, db.Display(), lists.Children, 0);
    view.Nav = GetFamilyNavButtons(store, lists, familyId);
    view.Status = FamilyStatusTexts(store, lists, familyId);
    view.AddBookmark = !store.People.empty() || !store.Families.empty();
    return view;
}

void CommitFamilyPage(Database& db, RecordId familyId, const std::string& userId)
{
    const GenFamily* family = FindFamilyById(db.Store().Families, familyId);
    // An unchanged text returns before a scope is opened, so leaving the box untouched edits
    // nothing.
    if (family == nullptr || family->UserID == userId)
        return;
    // Typing in the box marked the database modified already.
    EditScope scope(db, EditScope::Housekeeping);
    scope.Edit(*family).UserID = userId;
}

} // namespace kestrin
