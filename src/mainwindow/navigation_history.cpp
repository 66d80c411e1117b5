/*
 * Keeps the shown pages as short text entries in one list, with an index marking the shown one.
 * Adding a page cuts off everything after the index and appends, so the index then sits on the
 * last entry. Back and Forward share one stepping loop that moves the index and asks the caller's
 * callback whether a record still exists. Purging, starting and clearing all go through the same
 * removal loop, which keeps the index on the entry it pointed at where that entry survives.
 */
#include "mainwindow/navigation_history.h"

#include "text/text_tables.h"

#include <charconv>

namespace kestrin {

namespace {

constexpr char PersonLetter = 'P';
constexpr char FamilyLetter = 'F';

std::string Entry(char letter, RecordId id)
{
    return std::string(1, letter) + std::to_string(id);
}

} // namespace

std::string PersonEntry(RecordId id)
{
    return Entry(PersonLetter, id);
}

std::string FamilyEntry(RecordId id)
{
    return Entry(FamilyLetter, id);
}

// The kind is set before the digits are checked, so "P12x" and a bare "P" come back as a person
// with id 0. Callers must test the id as well as the kind.
RecordEntry ReadRecordEntry(std::string_view entry)
{
    RecordEntry read;
    if (entry.empty())
        return read;
    if (entry.front() == PersonLetter)
        read.Type = RecordEntry::Kind::Person;
    else if (entry.front() == FamilyLetter)
        read.Type = RecordEntry::Kind::Family;
    else
        return read;
    const std::string_view digits = entry.substr(1);
    RecordId id = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    // The whole rest must be consumed: for "P12x" the parse succeeds but stops at "x", and the id
    // stays 0.
    if (error == std::errc() && end == digits.data() + digits.size())
        read.Id = id;
    return read;
}

std::string DisplayedEntry(std::string_view entry)
{
    const RecordEntry read = ReadRecordEntry(entry);
    if (read.Type == RecordEntry::Kind::Other)
        return std::string(entry);
    const std::string word = GetGeneralStr(
        read.Type == RecordEntry::Kind::Person ? "STR_PERSONABBREV" : "STR_FAMILYABBREV");
    const std::string letter = word.empty() ? std::string(1, entry.front()) : word.substr(0, 1);
    return letter + std::string(entry.substr(1));
}

void NavigationHistory::AddPersonToHistory(RecordId personId)
{
    if (personId != 0)
        Add(PersonEntry(personId));
}

void NavigationHistory::AddFamilyToHistory(RecordId familyId)
{
    if (familyId != 0)
        Add(FamilyEntry(familyId));
}

void NavigationHistory::Add(std::string entry)
{
    // Showing the same record again must not cut off the entries that Forward could reach.
    if (index_ >= 0 && static_cast<std::size_t>(index_) < entries_.size() &&
        entries_[index_] == entry)
        return;
    // With P1, P2, P3 and index 0, adding F4 keeps only P1 and then appends, giving P1, F4 and
    // index 1. Index -1 empties the list first.
    entries_.resize(index_ < 0 ? 0
                               : std::min(entries_.size(), static_cast<std::size_t>(index_) + 1));
    entries_.push_back(std::move(entry));
    index_ = static_cast<int32_t>(entries_.size()) - 1;
    // A 51st entry pushes out the oldest, and the index drops from 50 to 49 to stay on the new
    // one.
    if (entries_.size() > MaxEntries && index_ > 0) {
        entries_.erase(entries_.begin());
        --index_;
    }
}

std::optional<std::string> NavigationHistory::Back(bool shift, const EntryExists& exists)
{
    return Step(true, shift, exists);
}

std::optional<std::string> NavigationHistory::Forward(bool shift, const EntryExists& exists)
{
    return Step(false, shift, exists);
}

std::optional<std::string> NavigationHistory::Step(bool back, bool shift, const EntryExists& exists)
{
    const auto count = static_cast<int32_t>(entries_.size());
    // The index moves before the record is checked, so a failed search ends at the first or last
    // entry. With Shift one jump reaches that end, and the loop stops even if its record is gone.
    while (back ? (index_ > 0 && index_ < count) : (index_ >= 0 && index_ < count - 1)) {
        if (shift)
            index_ = back ? 0 : count - 1;
        else
            index_ += back ? -1 : 1;
        const std::string& entry = entries_[index_];
        const RecordEntry read = ReadRecordEntry(entry);
        if (read.Type != RecordEntry::Kind::Other && read.Id != 0 && exists(read))
            return entry;
    }
    return std::nullopt;
}

void NavigationHistory::PurgeHistory(const EntryExists& exists)
{
    // Running from the end keeps the positions still to be visited valid after an erase. Removing
    // an entry at or before the index lowers the index by one, so a removed shown entry hands over
    // to the one before it.
    for (auto i = static_cast<int32_t>(entries_.size()) - 1; i >= 0; --i) {
        const RecordEntry read = ReadRecordEntry(entries_[i]);
        if (read.Type == RecordEntry::Kind::Other || exists(read))
            continue;
        entries_.erase(entries_.begin() + i);
        if (i <= index_)
            --index_;
    }
}

void NavigationHistory::EmptyHistory()
{
    entries_.clear();
    index_ = -1;
}

RecordId NavigationHistory::StartHistory(RecordId personId, const EntryExists& exists)
{
    entries_ = {PersonEntry(personId)};
    index_ = 0;
    PurgeHistory(exists);
    return personId != 0 && exists({RecordEntry::Kind::Person, personId}) ? personId : 0;
}

void NavigationHistory::ClearHistory(const std::string& shownEntry, const EntryExists& exists)
{
    // The braces copy the text before the old entries are replaced, so shownEntry may refer to one
    // of them.
    entries_ = {shownEntry};
    index_ = 0;
    PurgeHistory(exists);
}

NavigationControls NavigationHistory::Controls(bool hasPeople, RecordId homePersonId) const
{
    NavigationControls controls;
    controls.Back = index_ > 0;
    controls.Forward = index_ < static_cast<int32_t>(entries_.size()) - 1;
    controls.HomePerson = hasPeople && homePersonId != 0;
    controls.ClearHistory = entries_.size() > 1;
    return controls;
}

} // namespace kestrin
