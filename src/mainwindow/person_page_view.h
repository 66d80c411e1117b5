#pragma once

// What the person page shows for a person id, as plain values: the four
// lists of relatives and what the navigation panel shows of them, the
// header with the preferred name, the facts and names lists, the status bar
// and the enabled state of the page's buttons. The window puts these into
// its controls; texts are whole (the window shortens them to its buttons).

#include "mainwindow/page_view_common.h"
#include "model/access.h"
#include "model/database.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrin {

// The person page's lists of borrowed records, refilled by every show.
struct PersonPageLists
{
    RecordId PersonId = 0;      // whose relatives these are
    FamilyList ParentFamilies;  // families in which the person is a child, birth family first
    FamilyList PartnerFamilies; // families in which the person is a partner, by union date
    PersonList Siblings;
    ChildLinkList Offspring; // one link per child, by family id and order number
};

// Fills the lists for the person. Listing leaves marks in the records'
// run-time scratch words only, which is why it needs the database's walk
// store; nothing saved changes.
void FillPersonPageLists(Database& db, PersonPageLists& lists, RecordId personId,
                         bool halfSiblings);

// The order of the offspring list: family id × 256 + order number, a
// missing link counting 0.
int CompareChildLinkOrder(const GenChild* a, const GenChild* b);

// One relative button with its label.
struct RelativeSlot
{
    RecordId PersonId = 0; // 0: the slot shows nobody
    std::string Caption;   // the name, or "Undefined"
    std::string Label;     // parent slots only
    bool Enabled = false;
    std::optional<Rgb> Colour; // unset: the button keeps its colour
};

struct ParentsChoice
{
    RelativeSlot Upper;    // FatherSpeedButton, FatherLabel
    RelativeSlot Lower;    // MotherSpeedButton, MotherLabel
    RecordId FamilyId = 0; // ParentSiblingSpeedButton; 0 disabled
    bool PrevEnabled = false;
    bool NextEnabled = false;
};
// The relative buttons name people with the ids as the display shows them.
ParentsChoice GetParentsChoice(const RecordStore& store, const DisplaySettings& display,
                               const FamilyList& families, int position);

struct PartnerChoice
{
    RelativeSlot Partner;
    RecordId FamilyId = 0; // PartnerChildrenSpeedButton; 0 disabled
    bool DescendantsEnabled = false;
    bool PrevEnabled = false;
    bool NextEnabled = false;
    bool PickEnabled = false;
};
PartnerChoice GetPartnerChoice(const RecordStore& store, const DisplaySettings& display,
                               const FamilyList& families, RecordId listedPerson, int position);

// The sibling or child button.
struct RelativeChoice
{
    RelativeSlot Relative;
    bool PrevEnabled = false;
    bool NextEnabled = false;
    bool PickEnabled = false;
};
RelativeChoice GetSiblingChoice(const RecordStore& store, const DisplaySettings& display,
                                const PersonList& siblings, int position);
RelativeChoice GetOffspringChoice(const RecordStore& store, const DisplaySettings& display,
                                  const ChildLinkList& offspring, int position);

// The "Person" tab's header.
struct PersonHeader
{
    bool PersonFound = false;
    int BirthSex = 0;
    std::string UserID;
    bool IsPrivate = false;
    EvidenceLook Note;
    EvidenceLook Source;
    std::string NameCaption; // "Preferred Name" or "Primary Name"
    bool HasName = false;
    std::string Surname, Given, Familiar, Title, Suffix;
    int NameType = 0;
    std::string NameTypeHint;
};
PersonHeader GetPersonHeader(const RecordStore& store, RecordId personId, bool evidBullets);

// One row of the names list; Name is valid until that name is erased.
struct NameRow
{
    const GenName* Name = nullptr;
    bool EvidenceMark = false;
    std::string Text, Familiar, Title, Suffix, Type, Date;
};
std::vector<NameRow> NameRows(const RecordStore& store, RecordId personId);
// The row to select: the first preferred name, else row 0; -1 without rows.
int PreferredNameRow(const std::vector<NameRow>& rows);

// The detail labels of the "Names" tab.
struct NameDetails
{
    std::string Surname, Given, Familiar, Title, Suffix, Type, Date, Surety, DisplayAs, Preferred;
    std::string Evidence;        // "Yes" or "No"
    bool EvidenceMarked = false; // bold green
    RecordId NoteId = 0;         // 0 when the note does not exist
    std::string Source;
    bool SourceMarked = false;
    RecordId SourceId = 0;
};
// Null gives the empty labels.
NameDetails GetNameDetails(const RecordStore& store, const GenName* name);

StatusTexts PersonStatusTexts(const RecordStore& store, const PersonPageLists& lists,
                              RecordId personId);

struct PersonPageButtons
{
    bool PrevPerson = false;  // PrevPersonSpeedButton, FirstPersonSpeedButton
    bool NextPerson = false;  // NextPersonSpeedButton, LastPersonSpeedButton
    bool HasPeople = false;   // every control that needs a person, and QueryBloodToolButton
    bool AddBookmark = false; // the store holds a person or a family
};
PersonPageButtons GetPersonPageButtons(const RecordStore& store, RecordId personId);

// The selection rules of the names and facts buttons.
struct ListButtons
{
    bool Delete = false;
    bool Edit = false;
};
ListButtons NameButtons(int rowCount, int selectedCount);
ListButtons FactButtons(int selectedCount);

// The timeline's caption before it is fitted to the group box.
std::string PersonTimelineCaption(const Database& db, RecordId personId);

// Everything a person page shows, in the order the page is filled.
struct PersonPageView
{
    PersonHeader Header;
    bool ShowEmptyMark = false;
    std::vector<FactRow> Facts;
    StatusTexts Status;
    std::vector<NameRow> Names;
    int SelectedName = -1;
    NameDetails Details;
    ParentsChoice Parents;
    PartnerChoice Partner;
    RelativeChoice Sibling;
    RelativeChoice Offspring;
    PersonPageButtons Buttons;
    std::string TimelineCaption;
};

// Fills the lists and builds the whole page for the person.
PersonPageView BuildPersonPageView(Database& db, PersonPageLists& lists, RecordId personId,
                                   const PageSettings& settings);

// What the "Person" tab's controls hold when the page is committed. A list
// that shows no item (-1: the stored code is not offered) keeps the stored
// code.
struct PersonPageEdits
{
    int NameType = 0;
    std::string Surname, Given, Familiar, Title, Suffix;
    int BirthSex = 0;
    std::string UserID;
    bool IsPrivate = false;
};

// Writes the tab's fields into the person's records: the preferred name
// only while the "Person" tab is the active one (surname in its appearance,
// texts trimmed), then birth sex, user id (untrimmed) and private flag.
// Nothing happens for an id that names nobody. Only fields that differ are
// written; whether the database is modified is for the edit handlers to say.
void CommitPersonPage(Database& db, RecordId personId, const PersonPageEdits& edits,
                      bool personTabActive, int snFormat);

} // namespace kestrin
