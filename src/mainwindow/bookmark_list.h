#pragma once

// The bookmarks of the open database: record entries, the newest first and
// each once, at most a set number; and the captions their menus show.

#include "model/record_store.h"
#include "text/str_utils.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

class BookmarkList
{
  public:
    // The widest caption of a bookmark menu item.
    static constexpr int CaptionWidth = 250;

    explicit BookmarkList(int limit = 10) { SetLimit(limit); }

    // The most bookmarks kept; the oldest beyond it drop out.
    void SetLimit(int limit);
    std::size_t Limit() const { return limit_; }

    // The entry goes to the top (moved there when it is listed already).
    void Add(const std::string& entry);
    void Remove(std::string_view entry);
    void Clear() { entries_.clear(); }
    bool Empty() const { return entries_.empty(); }
    const std::vector<std::string>& Entries() const { return entries_; }

  private:
    std::vector<std::string> entries_;
    std::size_t limit_ = 10;
};

// A bookmark's menu caption: the displayed entry, ": " and the person's name
// or the couple's names joined by "&&", fitted to width. An "&" in a name is
// doubled; placeholders in angle brackets stand for unnamed and missing
// records.
std::string BookmarkDisplayName(const RecordStore& store, std::string_view entry,
                                const TextMeasurer& measurer,
                                int width = BookmarkList::CaptionWidth);

// A text for a menu caption: every "&" doubled, so that it shows as written
// and makes no accelerator.
std::string MenuCaptionText(std::string_view text);

} // namespace kestrin
