#pragma once

// The installed languages: every language file in the data folders listed
// under the name its header gives, for the main window's Languages menu, and
// the two readers of a file's header.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

// A language name may be at most this many characters long.
inline constexpr std::size_t MaxLanguageNameLength = 20;

struct LanguageEntry
{
    std::string Name;
    std::filesystem::path Path;
};

// Languages sorted by name without regard to letter case; a name that
// differs from one already listed only in case counts as the same name.
class LanguageList
{
  public:
    // False (and nothing added) when the name is listed already.
    bool Add(std::string name, std::filesystem::path path);
    bool Contains(std::string_view name) const;
    // The path listed under the name (case not counting), or an empty path.
    std::filesystem::path PathOf(std::string_view name) const;
    // The path listed under exactly this name, or an empty path.
    std::filesystem::path PathOfExactly(std::string_view name) const;

    const std::vector<LanguageEntry>& Entries() const { return entries_; }
    std::size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    const LanguageEntry& operator[](std::size_t index) const { return entries_[index]; }
    void Clear() { entries_.clear(); }

  private:
    std::vector<LanguageEntry> entries_;
};

// Fills the list with the language files (*.lng) of the data folders and
// their subfolders, the installed folder first. A file whose header gives no
// usable name, and a file that cannot be read, is too large or is not text,
// is left out; listing never fails. A name found again gets "[2]", "[3]", ...
// by one counter over the whole listing.
void ListLanguageFiles(LanguageList& list);
// The same over the given folders, in order.
void ListLanguageFiles(LanguageList& list, const std::vector<std::filesystem::path>& folders);

// The language name in the file's header (LanguageName of "~NevraLanguage",
// without its translator's note); empty for the English template, a missing
// or unreadable file, or a name longer than MaxLanguageNameLength.
std::string ReadLanguageName(const std::filesystem::path& path);
// The translator's credit in the header; empty when there is none or it is
// still the template's placeholder (it starts with "...").
std::string ReadTranslatorName(const std::filesystem::path& path);
// The credit of the named language of the list; empty when it is not listed.
std::string GetTranslatorName(const LanguageList* list, std::string_view languageName);

} // namespace kestrin
