/*
 * Keeps a bounded list of record entries, newest first and without repeats, and turns an entry
 * into the caption its menu item shows. A caption starts as the entry text, which is read into a
 * kind and an id. The id is looked up in the store, and names found there have their ampersands
 * doubled before the whole is fitted to the width. The list itself never looks at the store, so an
 * entry may outlast its record and then shows a placeholder.
 */
#include "mainwindow/bookmark_list.h"

#include "mainwindow/navigation_history.h"
#include "model/access.h"
#include "model/display_names.h"
#include "text/text_tables.h"

#include <algorithm>

namespace kestrin {

namespace {

constexpr uint16_t NameOptions = 6;

// The name of a person as a menu caption shows it, "<unnamed>" when it has none, "<undefined>" when
// there is no such person.
std::string NameOrPlaceholder(const RecordStore& store, RecordId personId, const char* unnamedKey,
                              const char* undefinedKey)
{
    if (personId == 0 || FindPersonById(store.People, personId) == nullptr)
        return "<" + GetMsgStr(undefinedKey) + ">";
    const std::string name = GetPersonNameStyled(&store.Names, personId, NameOptions);
    return name.empty() ? "<" + GetMsgStr(unnamedKey) + ">" : MenuCaptionText(name);
}

} // namespace

void BookmarkList::SetLimit(int limit)
{
    // Raised to at least 1 before the cast, since a negative limit would turn into a huge unsigned
    // size.
    limit_ = static_cast<std::size_t>(std::max(limit, 1));
    if (entries_.size() > limit_)
        entries_.resize(limit_);
}

void BookmarkList::Add(const std::string& entry)
{
    // Taking the entry out first makes a repeat a move: with limit 3 and A, B, C listed, adding C
    // gives C, A, B and drops nothing.
    Remove(entry);
    entries_.insert(entries_.begin(), entry);
    if (entries_.size() > limit_)
        entries_.resize(limit_);
}

void BookmarkList::Remove(std::string_view entry)
{
    entries_.erase(std::remove(entries_.begin(), entries_.end(), entry), entries_.end());
}

std::string BookmarkDisplayName(const RecordStore& store, std::string_view entry,
                                const TextMeasurer& measurer, int width)
{
    const RecordEntry read = ReadRecordEntry(entry);
    const std::string head = DisplayedEntry(entry) + ": ";
    if (read.Type == RecordEntry::Kind::Person) {
        return FitTextToWidth(
            head + NameOrPlaceholder(store, read.Id, "MUN_PERSNONAME", "MUN_PERSUNDEF"), measurer,
            width);
    }
    if (read.Type != RecordEntry::Kind::Family)
        return GetMsgStr("MUN_UNKNBOOKM");
    const GenFamily* family = FindFamilyById(store.Families, read.Id);
    if (family == nullptr)
        return FitTextToWidth(head + "<" + GetMsgStr("MUN_FAMUNDEF") + ">", measurer, width);
    std::string prime =
        NameOrPlaceholder(store, family->PrimeID, "MUN_PRIMENONAME", "MUN_PRIMEUNDEF");
    const std::string partner =
        NameOrPlaceholder(store, family->PartnerID, "MUN_PARTNONAME", "MUN_PARTUNDEF");
    std::string text = head + prime + " && " + partner;
    if (measurer.TextWidth(text) <= width)
        return text;
    // Shortening the prime alone first leaves room for the partner: at width 250 the prime gets
    // 105, and the joined text is then fitted to 250.
    prime = FitTextToWidth(prime, measurer, width / 2 - 20);
    return FitTextToWidth(head + prime + " && " + partner, measurer, width);
}

std::string MenuCaptionText(std::string_view text)
{
    std::string caption;
    caption.reserve(text.size());
    for (char c : text) {
        caption += c;
        if (c == '&')
            caption += '&';
    }
    return caption;
}

} // namespace kestrin
