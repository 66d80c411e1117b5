#pragma once

// What the person page and the family page share: the settings the main
// window hands them, the birth-sex colours, the evidence look of note and
// source buttons, and the rows of the facts lists.

#include "model/database.h"
#include "model/record_store.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrin {

// The main window's options that the pages read. The main window keeps them
// and passes them in; the pages keep no option of their own.
struct PageSettings
{
    bool HalfSiblings = true;         // the siblings list includes half siblings
    bool EvidBullets = false;         // note and source buttons carry the bullet glyph
    bool SupportIntersex = false;     // the birth sex "Intersex" is offered
    bool HistoricalTimelines = false; // the timeline includes historical events
    bool AutoBookmarks = false;       // every page shown is bookmarked
    int SNFormat = 0; // surname appearance: 0 upper, 1 initial capital, 2 as entered
};

struct Rgb
{
    uint8_t R = 0;
    uint8_t G = 0;
    uint8_t B = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb EvidenceColour{0, 160, 0};
inline constexpr Rgb UserDefinedFactColour{128, 128, 176};
inline constexpr Rgb HistoricalEventColour{192, 192, 192};

// Male blue, female red, intersex green, anything else brown.
Rgb BirthSexColour(int birthSex);

// How a note or source button looks: bold green when its record exists,
// with the bullet glyph when the option asks for it.
struct EvidenceLook
{
    bool Marked = false;
    bool Bullet = false;
    friend bool operator==(const EvidenceLook&, const EvidenceLook&) = default;
};
EvidenceLook NoteEvidenceLook(const RecordStore& store, RecordId noteId, bool bullets);
EvidenceLook SourceEvidenceLook(const RecordStore& store, RecordId sourceId, bool bullets);
// A list row's evidence mark: its note or its source exists.
bool HasEvidence(const RecordStore& store, RecordId noteId, RecordId sourceId);

// One row of a facts list. Fact points into the store and is valid until
// that fact is erased; the page is filled again after every change.
struct FactRow
{
    const GenFact* Fact = nullptr;
    bool EvidenceMark = false;
    bool UserDefined = false; // painted in UserDefinedFactColour
    std::string FactText;
    std::string Date;
    std::string PlaceDetail;
};

// The rows of a person's facts (family false) or a family's facts, in the
// store's order.
std::vector<FactRow> FactRows(const RecordStore& store, RecordId ownerId, bool family);
// The "Place/Detail" text: the detail alone for a fact type that has no
// date or place, otherwise place, detail or "place / detail".
std::string PlaceDetailText(const GenFact& fact, bool family);

// Whether a batch of changes may have erased records a page holds: the page
// is then shown again before anything uses them.
bool MayHaveRemovedRecords(const ChangeNotice& notice);

// The status bar's five panels.
using StatusTexts = std::array<std::string, 5>;

// "<word>: <value>", "---" standing for an empty value.
std::string StatusPanel(const std::string& word, const std::string& value);
// Panel 4: "<word>: <id> " or, for id 0, "Press F1 for help ".
std::string IdStatusPanel(const std::string& word, RecordId id);

} // namespace kestrin

namespace kestrin {

// How the main window's lists are sorted (the column header clicks); every
// page shown starts unsorted.
struct ListSortState
{
    bool FactListAscending = true; // shared by the person's and the family's facts
    bool NameListAscending = true;
    bool ChildListAscending = true;
    int PersonFactSortColumn = -1;
    int FamilyFactSortColumn = -1;
    int NameSortColumn = -1;
    int ChildSortColumn = -1;
};

inline void ResetListSortState(ListSortState& state)
{
    state = ListSortState{};
}

} // namespace kestrin
