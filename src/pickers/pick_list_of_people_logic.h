#pragma once

// The people picker without its window: the modes, the rows of one show with
// their sort keys, the sort and the filter over them, the cell texts and
// colours, and the RTF summary of one person.

#include "model/display_texts.h"
#include "model/family_lists.h"
#include "model/record_store.h"
#include "model/vital_dates.h"
#include "pickers/name_filter.h"
#include "pickers/picker_rows.h"
#include "pickers/picker_sort.h"
#include "text/text_tables.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

// Who a mode lists.
enum class PeopleListing { Everyone, WithoutPresumedDead, OnlyPresumedDead };

// One row of the mode table: the group caption, the OK caption, whether
// several rows may be chosen and who is listed.
struct PickerMode
{
    int Mode = 0;
    TextTable CaptionTable = TextTable::Msg;
    std::string_view CaptionKey;
    TextTable OkTable = TextTable::General;
    std::string_view OkKey;
    bool Several = false;
    PeopleListing Listing = PeopleListing::Everyone;

    std::string Caption() const;
    std::string OkCaption() const;
};

std::span<const PickerMode> PeoplePickerModes();
// The row of a mode; a mode the table does not have shows as mode 0.
const PickerMode& PeoplePickerMode(int mode);

// The presumed-dead marks of the living and deceased check, by person id
// (1 marked); an id beyond them is unmarked.
inline bool HasPresumedDeadMark(std::span<const char> marks, RecordId id)
{
    return id < marks.size() && marks[id] != 0;
}

// The person's preferred name (the record GetPreferredName finds), where at
// is the person's first name record or the end of their records: the rows
// walk the names in person order beside the people instead of looking
// each person up.
const GenName* PreferredNameAt(const NAMEMULTIMAP& names, NAMEMULTIMAP::const_iterator at,
                               RecordId personId);

struct PersonListEntry
{
    const GenPerson* Person = nullptr;
    const GenName* Name = nullptr; // preferred name; null when none
    RecordId Id = 0;
    // Sort values of the birth and death dates; 0 when there is none.
    int32_t BirthSort = 0;
    int32_t DeathSort = 0;
    NameTextIndex::NameKeys NameKeys;
};

// The rows of one show of the people picker. Built at every show, cleared at
// every close; all pointers are borrowed from the store, which does not
// change while the picker is shown.
class PeoplePickerRows : public PickerRowTable<PeoplePickerRows, PersonListEntry, 7>
{
  public:
    enum Column {
        SexColumn,
        IdColumn,
        NameColumn,
        BornColumn,
        DiedColumn,
        UserIdColumn,
        PrivateColumn
    };

    // The rows; in mode 1 also the people to shade. The rows keep the dates'
    // sort values; a shown row's date texts are worked out when the view asks
    // for them, so a million rows keep no dates. The listings by mark read
    // presumedDead. A revision of the store (a number that changes whenever
    // the records may have; 0 when unknown) keeps the name ranks from one
    // show to the next while it stays the same.
    // The names sort with the ids as the display settings show them.
    void Build(const RecordStore& store, const DisplaySettings& display, PeopleListing listing,
               bool collectBirthFamilies, std::span<const char> presumedDead = {},
               uint64_t revision = 0);
    void Clear();

    // The row's birth or death date as the lists show it; empty when none.
    GenDate RowDate(const PersonListEntry& entry, int column) const;
    std::string CellText(size_t row, int column) const;
    bool IsShaded(const PersonListEntry& entry) const;
    const GENIDSET& BirthFamilyIds() const { return birthFamilyIds; }

    // Negative when a comes first: the plain comparison of the column's
    // texts, ids or dates, which the sort by keys follows.
    int ComparePersonEntries(const PersonListEntry& a, const PersonListEntry& b, int column,
                             bool ascending) const;
    // The text a column sorts by (ranks are made of these).
    std::string SortText(const PersonListEntry& entry, int column) const;
    // The entry's key in the sort by keys; consistent with ComparePersonEntries.
    uint32_t SortKey(const PersonListEntry& entry, int column, bool ascending);
    bool Passes(const PersonListEntry& entry) const { return verdicts.Passes(entry.NameKeys); }
    void IndexNames(PersonListEntry& entry) { entry.NameKeys = names.Add(entry.Name); }

  private:
    const RecordStore* store = nullptr;
    uint16_t sortNameOptions = name_options::Familiar | name_options::TitleSuffix;
    GENIDSET birthFamilyIds;
    // Every birth sex is one digit: the sex column sorts by the sex and the
    // name's rank instead of ranking texts of its own.
    bool digitSexes = true;
    // The private column's mark is a text (it sorts after no text).
    bool privateMarked = true;
};

// Colours of a birth sex for names: 1 blue, 2 red, 3 green, other brown.
struct RgbColour
{
    int Red = 0;
    int Green = 0;
    int Blue = 0;
    friend bool operator==(const RgbColour&, const RgbColour&) = default;
};
RgbColour SexColour(int birthSex);
inline constexpr RgbColour ShadedRowColour{236, 236, 236};
inline constexpr RgbColour DetailPaneColour{234, 233, 232};

// A summary made a whole RTF document with the colour table the colour
// marks of WrapInColour refer to.
std::string DetailPaneRtfDocument(std::string_view body);

// The RTF summary of one person: name in the colour of the birth sex, vital
// facts and birth parents.
std::string PersonSummaryRtf(const RecordStore& store, const GenPerson& person);

} // namespace kestrin
