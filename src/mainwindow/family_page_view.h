#pragma once

// What the family page shows for a family id, as plain values: the couple
// with their parents, the user id and evidence look, the facts, the
// children (row by row, on demand), the child button, the navigation
// buttons and the status bar.

#include "mainwindow/page_view_common.h"
#include "model/access.h"
#include "model/database.h"
#include "model/family_lists.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrin {

// The family page's lists of borrowed records, refilled by every show.
struct FamilyPageLists
{
    FamilyList PrimeFamilies;   // the prime's families, prime side, by union date
    FamilyList PartnerFamilies; // the partner's families, partner side, by union date
    ChildInfoList Children;     // the children in their order
};

// Fills the lists for the family. Listing turns the prime into the prime
// slot and the partner into the partner slot of their other families and
// renumbers the children 1 to n; these changes are told to the listeners as
// housekeeping and do not mark the database modified.
void FillFamilyPageLists(Database& db, FamilyPageLists& lists, RecordId familyId);

// One partner of the couple.
struct CoupleSide
{
    RecordId PersonId = 0;
    std::string Name; // the name, or "Undefined"
    bool Enabled = false;
    std::optional<Rgb> Colour; // unset: the controls keep their colour
    RecordId FatherId = 0;     // 0: the button is disabled
    RecordId MotherId = 0;
};

struct FamilyCouple
{
    CoupleSide Prime;
    CoupleSide Partner;
    bool ExchangeEnabled = false;
};
// The birth parents are looked up through the database's walk store.
FamilyCouple GetFamilyCouple(Database& db, RecordId familyId);

// The child go-to button and its steps.
struct ChildButton
{
    RecordId PersonId = 0;
    std::string Caption;
    bool Enabled = false;
    std::optional<Rgb> Colour;
    bool PrevEnabled = false;
    bool NextEnabled = false;
};
ChildButton GetFamilyChildButton(const RecordStore& store, const DisplaySettings& display,
                                 const ChildInfoList& children, int index);

// One row of the children list, made when the list asks for it.
struct ChildRow
{
    bool Present = false; // false: the row stays empty
    bool EvidenceMark = false;
    std::string Child, Born, Died, Relationship, Ordinal;
    Rgb ChildColour;
};
ChildRow MakeChildRow(const RecordStore& store, const ChildInfoList& children, int index);
// The short word of a child-to-parent relation code ("Birth"); empty for a
// code outside the table.
const std::string& RelationWord(int32_t code);
// "Birth/Birth": the link's relation words to its two parents.
std::string ChildRelationText(const GenChild& link);

struct FamilyNavButtons
{
    bool PrevFamily = false;  // FirstFamilySpeedButton, PrevFamilySpeedButton
    bool NextFamily = false;  // NextFamilySpeedButton, LastFamilySpeedButton
    bool PrevPrime = false;   // FirstPrimeFamilySpeedButton, PrevPrimeFamilySpeedButton
    bool NextPrime = false;   // NextPrimeFamilySpeedButton, LastPrimeFamilySpeedButton
    bool PrevPartner = false; // the partner's four likewise
    bool NextPartner = false;
    bool HasFamilies = false; // the controls that need a family
};
FamilyNavButtons GetFamilyNavButtons(const RecordStore& store, const FamilyPageLists& lists,
                                     RecordId familyId);

StatusTexts FamilyStatusTexts(const RecordStore& store, const FamilyPageLists& lists,
                              RecordId familyId);

// Everything a family page shows but the children rows.
struct FamilyPageView
{
    bool FamilyFound = false;
    std::string UserID;
    EvidenceLook Note;
    EvidenceLook Source;
    FamilyCouple Couple;
    bool ShowEmptyMark = false;
    std::vector<FactRow> Facts;
    ChildButton Child;
    FamilyNavButtons Nav;
    StatusTexts Status;
    bool AddBookmark = false;
};

// Fills the lists and builds the page for the family.
FamilyPageView BuildFamilyPageView(Database& db, FamilyPageLists& lists, RecordId familyId,
                                   const PageSettings& settings);

// Stores the user id box's text (as typed) in the family; nothing for an id
// that names no family.
void CommitFamilyPage(Database& db, RecordId familyId, const std::string& userId);

} // namespace kestrin
