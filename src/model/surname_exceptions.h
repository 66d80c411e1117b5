#pragma once

// The user's surname exceptions: surnames that are shown and stored exactly
// as written instead of in the chosen appearance. The rows are kept in the
// order the Preferences list shows them (sorted by CompareText, ascending or
// descending); the first row in that order that matches a surname wins. The
// display settings hold them by value (DisplaySettings::Exceptions).

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kestrin {

class SurnameExceptions
{
  public:
    const std::vector<std::string>& Rows() const { return rows_; }
    bool Ascending() const { return ascending_; }

    // Every insertion, deletion or edit of a row sets Changed; the owner
    // clears it once all surnames were re-formatted.
    bool Changed() const { return changed_; }
    void ClearChanged() { changed_ = false; }

    // Replaces the rows (blank entries skipped) and sorts them. Loading
    // counts as a change, as adding rows one by one would.
    void Load(const std::vector<std::string>& rows);
    // Adds a row with the trimmed text (duplicates allowed) and sorts; a
    // blank text is ignored. The row's index after sorting, or -1.
    int Add(std::string_view text);
    // The row's text becomes the trimmed text and the rows are sorted; a
    // blank text or an index out of range is ignored. The row's new index,
    // or -1.
    int Edit(std::size_t index, std::string_view text);
    void Remove(std::size_t index);
    // Sorts by the direction given (the header click inverts it).
    void SetAscending(bool ascending);

    // The first row in display order equal to the surname under CompareText;
    // "" when none is.
    std::string Find(std::string_view surname) const;
    // True when there is any exception.
    explicit operator bool() const { return !rows_.empty(); }

  private:
    void Sort();
    void RebuildIndex();
    int LastIndexOf(std::string_view row) const;

    std::vector<std::string> rows_;
    // Folded surname -> index of its first row in display order.
    std::unordered_map<std::string, std::size_t> index_;
    bool ascending_ = true;
    bool changed_ = false;
};

} // namespace kestrin
