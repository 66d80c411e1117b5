/*
 * Turns the headers of .lng files into a sorted list of languages and answers lookups on it.
 * Listing gathers candidate paths folder by folder, reads each file's header for a name and adds
 * the file under it; an empty name is the one signal for leaving a file out, whatever the cause.
 * Both header readers go through the same chain: reject the English template, load the file within
 * limits, then clean the value. The list holds names and paths only, so a translator's credit is
 * read from disk at each request.
 */
#include "language/language_list.h"

#include "language/language_file.h"
#include "model/file_utils.h"
#include "model/ini_file.h"
#include "model/paths.h"
#include "text/str_utils.h"
#include "text/xml_chars.h"

#include <algorithm>
#include <fstream>
#include <optional>

namespace kestrin {

namespace fs = std::filesystem;

namespace {

// Only the first bytes are looked at for the binary test: a language file is
// text from its first line on.
constexpr std::size_t BinaryProbeSize = 4096;

std::string FoldCase(std::string_view text)
{
    return ToUpperText(text);
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b)
{
    return FoldCase(a) == FoldCase(b);
}

bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        // ASCII letters alone are folded, 'E' (69) to 'e' (101); bytes of multi-byte characters
        // pass through unchanged.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(text[i]) != lower(prefix[i]))
            return false;
    }
    return true;
}

// The English template carries every key with its English text: it is never
// a language of its own.
bool IsEnglishTemplate(const fs::path& path)
{
    const std::string name = path.filename().string();
    return StartsWithIgnoringAsciiCase(name, "EnglishTemplate") &&
           name.find(".lng") != std::string::npos;
}

// The header of a language file, or nothing when the file cannot be read, is
// too large or holds NUL bytes (not a text file).
std::optional<IniFile> OpenLanguageFile(const fs::path& path)
{
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return std::nullopt;
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    const auto size = fs::file_size(path, ec);
    if (ec || size > MaxLanguageFileSize)
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // A read that comes up short, as when the file shrank since its size was taken, rejects the
    // file instead of parsing part of it.
    if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        return std::nullopt;
    if (std::string_view(bytes).substr(0, BinaryProbeSize).find('\0') != std::string_view::npos)
        return std::nullopt;
    IniFile file;
    file.LoadFromText(bytes);
    return file;
}

std::string ReadHeaderValue(const fs::path& path, std::string_view key)
{
    if (IsEnglishTemplate(path))
        return {};
    const auto file = OpenLanguageFile(path);
    if (!file)
        return {};
    // A missing key reads as an empty string, so callers cannot tell it from an empty value.
    // "Deutsch // note" gives "Deutsch".
    return WithoutNonXmlChars(
        StripLanguageComment(file->ReadString(LanguageHeaderSection, key, "")));
}

} // namespace

bool LanguageList::Add(std::string name, fs::path path)
{
    const std::string key = FoldCase(name);
    // The search relies on the entries being ordered by folded name; inserting at the position
    // found keeps them so. Any other way of adding entries must use the same folding.
    const auto at = std::lower_bound(
        entries_.begin(), entries_.end(), key,
        [](const LanguageEntry& entry, const std::string& k) { return FoldCase(entry.Name) < k; });
    if (at != entries_.end() && FoldCase(at->Name) == key)
        return false;
    entries_.insert(at, LanguageEntry{std::move(name), std::move(path)});
    return true;
}

bool LanguageList::Contains(std::string_view name) const
{
    return std::any_of(entries_.begin(), entries_.end(), [&](const LanguageEntry& entry) {
        return SameNameIgnoringCase(entry.Name, name);
    });
}

fs::path LanguageList::PathOf(std::string_view name) const
{
    // Add refuses names equal but for case, so at most one entry can match.
    for (const auto& entry : entries_) {
        if (SameNameIgnoringCase(entry.Name, name))
            return entry.Path;
    }
    return {};
}

fs::path LanguageList::PathOfExactly(std::string_view name) const
{
    for (const auto& entry : entries_) {
        if (entry.Name == name)
            return entry.Path;
    }
    return {};
}

void ListLanguageFiles(LanguageList& list)
{
    ListLanguageFiles(list, DataFolders());
}

void ListLanguageFiles(LanguageList& list, const std::vector<fs::path>& folders)
{
    std::vector<std::string> paths;
    ResetFileSearchAbort();
    for (const auto& folder : folders)
        FindFilesRecursive(paths, folder, "*.lng", true);

    int counter = 2;
    for (const auto& text : paths) {
        const fs::path path(text);
        // The mask may also match longer extensions.
        if (ToLowerText(path.extension().string()) != ".lng")
            continue;
        std::string name = ReadLanguageName(path);
        if (name.empty())
            continue;
        // The counter does not restart for each name: three files named "German" and then two
        // named "French" are listed as German, German[2], German[3], French, French[4]. The suffix
        // comes after the length check, so a listed name may exceed MaxLanguageNameLength.
        if (list.Contains(name))
            name += "[" + std::to_string(counter++) + "]";
        list.Add(std::move(name), path);
    }
}

std::string ReadLanguageName(const fs::path& path)
{
    std::string name = ReadHeaderValue(path, "LanguageName");
    // A name of 20 characters passes, one of 21 is dropped whole, not shortened.
    if (CharCount(name) > MaxLanguageNameLength)
        return {};
    return name;
}

std::string ReadTranslatorName(const fs::path& path)
{
    std::string credit = ReadHeaderValue(path, "Translator");
    if (credit.starts_with("..."))
        return {};
    return credit;
}

std::string GetTranslatorName(const LanguageList* list, std::string_view languageName)
{
    if (list == nullptr || list->Empty())
        return {};
    // The lookup ignores case and needs the name as listed, including a suffix such as "[2]".
    const fs::path path = list->PathOf(languageName);
    if (path.empty())
        return {};
    return ReadTranslatorName(path);
}

} // namespace kestrin
