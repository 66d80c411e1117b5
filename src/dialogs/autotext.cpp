/*
 * Keeps an ordered list of shortcuts with their texts, loads and saves it as one INI section, and
 * finds the text for the word at a cursor. Look-ups scan from the front without regard to ASCII
 * case, so the first of equal shortcuts wins. The functions that add or edit an entry ask a
 * callback before overwriting another one's text.
 */
#include "dialogs/autotext.h"

#include "model/ini_file.h"
#include "text/str_utils.h"

#include <algorithm>

namespace kestrin {

namespace {

bool SameShortcut(std::string_view a, std::string_view b)
{
    // Without the size test "abc" would equal "ab", since the match only looks for b at the start
    // of a.
    return a.size() == b.size() && MatchesAsciiNoCaseAt(a, 0, b);
}

} // namespace

int AutotextList::IndexOf(std::string_view shortcut) const
{
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (SameShortcut(items_[i].Shortcut, shortcut))
            return static_cast<int>(i);
    }
    return -1;
}

const std::string* AutotextList::Find(std::string_view shortcut) const
{
    // The pointer returned reaches into the list's own storage: use it before the list changes
    // again.
    const int index = IndexOf(shortcut);
    return index < 0 ? nullptr : &items_[static_cast<std::size_t>(index)].Text;
}

void AutotextList::Append(std::string shortcut, std::string text)
{
    items_.push_back({std::move(shortcut), std::move(text)});
}

void AutotextList::Insert(std::size_t index, std::string shortcut, std::string text)
{
    // An index past the end appends, whereas SetText and Delete ignore one.
    index = std::min(index, items_.size());
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index),
                  {std::move(shortcut), std::move(text)});
}

void AutotextList::SetText(std::size_t index, std::string text)
{
    if (index < items_.size())
        items_[index].Text = std::move(text);
}

void AutotextList::Delete(std::size_t index)
{
    if (index < items_.size())
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
}

void AutotextList::Read(const IniFile& file)
{
    items_.clear();
    // The INI reader keeps the first of two equal keys, so each key name
    // appears once here.
    for (const std::string& key : file.ReadSection(AutotextSection))
        items_.push_back({key, file.ReadString(AutotextSection, key, "")});
}

bool AutotextList::Write(IniFile& file) const
{
    // Erasing first drops deleted shortcuts from the section and lets ValueExists below see only
    // keys this loop wrote.
    file.EraseSection(AutotextSection);
    bool written = true;
    for (const Autotext& item : items_) {
        // Of two equal shortcuts the first one's text counts.
        if (file.ValueExists(AutotextSection, item.Shortcut))
            continue;
        // The write stands before && so that one failure does not skip the remaining items.
        written = file.WriteString(AutotextSection, item.Shortcut, item.Text) && written;
    }
    return written;
}

std::optional<AutotextExpansion> FindAutotextExpansion(const AutotextList& list,
                                                       std::string_view text, int selectionStart)
{
    if (list.Empty())
        return std::nullopt;
    // Word bounds count from 1, the cursor and the result from 0: Start 3 with Length 3 is read
    // from index 2 and returned as 2 and 3.
    const WordBounds bounds = GetWordBounds(text, selectionStart + 1, false);
    if (bounds.Length <= 0)
        return std::nullopt;
    // The word is ASCII only, but the text before it need not be: count
    // characters, not bytes.
    const std::u32string chars = ToChars(text);
    const std::u32string_view word(chars.data() + bounds.Start - 1,
                                   static_cast<std::size_t>(bounds.Length));
    const std::string shortcut = FromChars(word);
    const std::string* found = list.Find(shortcut);
    if (found == nullptr)
        return std::nullopt;
    return AutotextExpansion{bounds.Start - 1, bounds.Length, *found};
}

AutotextPageChange NewAutotext(AutotextList& list, const std::string& shortcut,
                               const std::string& text, const ConfirmAutotextReplace& confirm)
{
    const int existing = list.IndexOf(shortcut);
    if (existing < 0) {
        list.Append(shortcut, text);
        return {true, static_cast<int>(list.Size()) - 1};
    }
    if (!confirm(shortcut))
        return {};
    list.SetText(static_cast<std::size_t>(existing), text);
    return {true, existing};
}

AutotextPageChange EditAutotext(AutotextList& list, int row, const std::string& shortcut,
                                const std::string& text, const ConfirmAutotextReplace& confirm)
{
    if (row < 0 || static_cast<std::size_t>(row) >= list.Size())
        return {};
    const std::string old = list.Items()[static_cast<std::size_t>(row)].Shortcut;
    const int existing = list.IndexOf(shortcut);
    // The comparison is exact, against the old shortcut in upper case: "BRB" given for "brb" keeps
    // its entry and asks nothing. Once confirmed, the text goes to the entry found and the edited
    // row stays.
    if (existing >= 0 && shortcut != ToUpperText(old)) {
        if (!confirm(shortcut))
            return {};
        list.SetText(static_cast<std::size_t>(existing), text);
        return {true, existing};
    }
    // A new shortcut, or the same one: the autotext keeps its place.
    const int at = list.IndexOf(old);
    // Deleting the last of three entries leaves two, and inserting at index 2 then appends, so the
    // place is kept there too.
    list.Delete(static_cast<std::size_t>(at));
    list.Insert(static_cast<std::size_t>(at), shortcut, text);
    return {true, at};
}

} // namespace kestrin
