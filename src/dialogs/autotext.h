#pragma once

// Autotexts: short code words (shortcuts) that F3 in a text field replaces by
// a longer text. The list keeps the order of the settings section it was read
// from; new autotexts are appended and an edited one keeps its place.
// Shortcuts are found without regard to the case of A-Z, the first match
// counts (a hand-edited settings file may hold two equal ones).

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

class IniFile;

inline constexpr std::string_view AutotextSection = "ScutAuto";
inline constexpr std::string_view AutotextColumnsSection = "Autotexts";
inline constexpr int AutotextMaxShortcutLength = 10;

struct Autotext
{
    std::string Shortcut;
    std::string Text;
};

class AutotextList
{
  public:
    const std::vector<Autotext>& Items() const { return items_; }
    std::size_t Size() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }

    // The first autotext with the shortcut (A-Z case ignored); -1 for none.
    int IndexOf(std::string_view shortcut) const;
    // Its text, or null.
    const std::string* Find(std::string_view shortcut) const;

    void Append(std::string shortcut, std::string text);
    void Insert(std::size_t index, std::string shortcut, std::string text);
    void SetText(std::size_t index, std::string text);
    void Delete(std::size_t index);
    void Clear() { items_.clear(); }

    // Section ScutAuto as the INI reader gives it: one autotext per key,
    // in file order (blanks around the key and the value are gone).
    void Read(const IniFile& file);
    // Erases the section and writes one key per shortcut in list order,
    // each with the text of the first autotext of that shortcut. False when
    // a key could not be written.
    bool Write(IniFile& file) const;

  private:
    std::vector<Autotext> items_;
};

// What F3 does in a text: replace Length characters from Start (0-based,
// counted in characters, not bytes) by Replacement.
struct AutotextExpansion
{
    int Start = 0;
    int Length = 0;
    std::string Replacement;
};

// The word (ASCII letters and digits) at the selection's start (0-based, in
// characters) looked up as a shortcut; nothing when there is no word or no
// autotext of it.
std::optional<AutotextExpansion> FindAutotextExpansion(const AutotextList& list,
                                                       std::string_view text, int selectionStart);

// The Autotexts page's commands on the list; the rows of the page mirror the
// list one to one. ConfirmReplace asks whether an existing autotext of the
// shortcut (its argument) may be replaced.
using ConfirmAutotextReplace = std::function<bool(const std::string& shortcut)>;

struct AutotextPageChange
{
    bool Changed = false;
    int SelectRow = -1; // the row to select afterwards; -1 none
};

// New: appends (shortcut, text), or replaces the text of an existing
// autotext of the shortcut when the user agrees.
AutotextPageChange NewAutotext(AutotextList& list, const std::string& shortcut,
                               const std::string& text, const ConfirmAutotextReplace& confirm);
// Edit of the autotext in row: renaming keeps its place; renaming onto
// another existing shortcut replaces that one's text (when the user agrees)
// and leaves the edited one as it was.
AutotextPageChange EditAutotext(AutotextList& list, int row, const std::string& shortcut,
                                const std::string& text, const ConfirmAutotextReplace& confirm);

} // namespace kestrin
