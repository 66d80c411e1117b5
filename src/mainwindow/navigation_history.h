#pragma once

// The main window's memory of shown pages: record entries (a person or a
// family by a letter and its id), the history of shown pages with Back and
// Forward, and the enabled state of the navigation commands.

#include "model/records.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

// One shown record: "P12" names person 12, "F3" family 3. The letters are
// fixed: a translation changes only what is displayed (RecordEntryLetter).
struct RecordEntry
{
    enum class Kind { Person, Family, Other };
    Kind Type = Kind::Other;
    RecordId Id = 0;
    friend bool operator==(const RecordEntry&, const RecordEntry&) = default;
};

std::string PersonEntry(RecordId id);
std::string FamilyEntry(RecordId id);
// Reads an entry back; a text of neither letter is Other, digits that are
// not a number give id 0.
RecordEntry ReadRecordEntry(std::string_view entry);
// The entry as the user sees it: the first letter of STR_PERSONABBREV or
// STR_FAMILYABBREV and the id.
std::string DisplayedEntry(std::string_view entry);

// Whether the record an entry names is in the store.
using EntryExists = std::function<bool(const RecordEntry&)>;

// What the navigation commands may do now.
struct NavigationControls
{
    bool Back = false;
    bool Forward = false;
    bool HomePerson = false;
    bool ClearHistory = false;
    friend bool operator==(const NavigationControls&, const NavigationControls&) = default;
};

class NavigationHistory
{
  public:
    static constexpr std::size_t MaxEntries = 50;

    const std::vector<std::string>& Entries() const { return entries_; }
    // The shown entry's position; -1 when there is none.
    int32_t Index() const { return index_; }

    // A record brought up: entries after the shown one are dropped and the
    // new one is shown, unless it is the shown one already. Id 0 adds
    // nothing.
    void AddPersonToHistory(RecordId personId);
    void AddFamilyToHistory(RecordId familyId);
    // Steps back (Shift: to the oldest) or forward (Shift: to the newest),
    // passing over entries whose record is gone; the entry to show, or none
    // (the index then stays where the steps ended).
    std::optional<std::string> Back(bool shift, const EntryExists& exists);
    std::optional<std::string> Forward(bool shift, const EntryExists& exists);
    // Drops the entries of records that are gone; the index follows.
    void PurgeHistory(const EntryExists& exists);
    void EmptyHistory();
    // The history of a freshly loaded database: only that person, when it
    // exists. The home person to use: the person, or 0.
    RecordId StartHistory(RecordId personId, const EntryExists& exists);
    // Clear History: only the shown page's entry remains.
    void ClearHistory(const std::string& shownEntry, const EntryExists& exists);

    NavigationControls Controls(bool hasPeople, RecordId homePersonId) const;

  private:
    void Add(std::string entry);
    std::optional<std::string> Step(bool back, bool shift, const EntryExists& exists);

    std::vector<std::string> entries_;
    int32_t index_ = -1;
};

} // namespace kestrin
