/*
 * Holds settings as sections of key=value pairs in a SimpleIni store, but parses and writes the
 * text with its own code. A file is read once, when the object is built: its bytes are decoded,
 * split into lines and put into the store by LoadFromText. Typed reads all end in ReadString and
 * typed writes in WriteString, which checks names and cleans values so that each setting stays on
 * one line of ToText. Changes stay in memory until UpdateFile replaces the file.
 */
#include "model/ini_file.h"

#include "model/atomic_file.h"
#include "model/paths.h"
#include "text/win1252.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <fstream>
#include <system_error>

// Debian's SimpleIni keeps its template bodies behind SI_IMPLEMENTATION; this
// is the one file that includes it, so the instantiation lives here.
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

namespace kestrin {

namespace {

bool IsBlank(char c)
{
    // Control characters and NUL count as blanks too. The cast matters where char is signed: bytes
    // from 0x80 up would be negative there and pass as blanks.
    return static_cast<unsigned char>(c) <= 32;
}

// The result points into the caller's text, which must outlive it.
std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

bool HasLineBreakOrNul(std::string_view s)
{
    // The explicit length keeps the NUL in the set; without it the literal would end there.
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Keeps a value on one line: each CR or LF becomes a space, so "a\r\nb" turns into "a", two spaces
// and "b". NULs are dropped, since the store holds C strings.
std::string SafeValue(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        if (c == '\0') {
            continue;
        }
        out += (c == '\r' || c == '\n') ? ' ' : c;
    }
    return out;
}

// Takes an optional sign, then decimal digits or hexadecimal ones after $ or 0x: "-$10" gives -16.
// The whole text must be a number that fits an int; otherwise the result is false and out is left
// alone.
bool ParseInteger(std::string_view s, int& out)
{
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (!s.empty() && s.front() == '$') {
        base = 16;
        s.remove_prefix(1);
    } else if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        // A bare "0x" stays decimal and fails below, because the x is left over.
        base = 16;
        s.remove_prefix(2);
    }
    // from_chars would take a second sign.
    if (s.empty() || s.front() == '-' || s.front() == '+') {
        return false;
    }
    // Wider than int, so that 2147483648 can be read before its minus sign makes it INT_MIN, and
    // 32-bit patterns fit as well.
    long long value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, base);
    if (ec != std::errc() || end != s.data() + s.size()) {
        return false;
    }
    if (negative) {
        value = -value;
    }
    // Hexadecimal settings written by older versions hold 32-bit patterns
    // such as $FFFFFFFF; they stand for the negative value.
    if (base == 16 && !negative && value > INT_MAX && value <= static_cast<long long>(UINT_MAX)) {
        // $FFFFFFFE is read as 4294967294 and becomes -2. The same number in decimal, or with a
        // minus sign, is not converted and fails the range check.
        value = static_cast<int>(static_cast<unsigned int>(value));
    }
    if (value < INT_MIN || value > INT_MAX) {
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

} // namespace

struct IniFile::Store
{
    // Not UTF-8, no repeated keys, no values over several lines. With repeated keys off, SetValue
    // replaces the value a key already has.
    CSimpleIniA ini{false, false, false};
};

IniFile::IniFile() : store_(std::make_unique<Store>()) {}

IniFile::IniFile(std::filesystem::path path, std::size_t maxFileSize)
    : path_(std::move(path)), store_(std::make_unique<Store>())
{
    if (path_.empty()) {
        return;
    }
    std::error_code ec;
    const auto fileStatus = std::filesystem::status(path_, ec);
    if (!std::filesystem::exists(fileStatus)) {
        return;
    }
    // Set before the checks, so that every early return from here on reports a failure; only a
    // complete read changes it.
    status_ = LoadStatus::Failed;
    if (!std::filesystem::is_regular_file(fileStatus)) {
        error_ = "Not a file: " + path_.string();
        return;
    }
    const auto size = std::filesystem::file_size(path_, ec);
    if (ec) {
        error_ = "Cannot read " + path_.string() + ": " + ec.message();
        return;
    }
    // Checked before the buffer is allocated, so the limit also bounds the memory used.
    if (size > maxFileSize) {
        error_ =
            "The file " + path_.string() + " is too large (" + std::to_string(size) + " bytes).";
        return;
    }
    std::ifstream in(path_, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // A file that has shrunk since its size was taken ends the read early and counts as a failure.
    // An empty file reads well and gives no sections.
    if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        error_ = "Cannot read " + path_.string() + ".";
        return;
    }
    LoadFromText(bytes);
    status_ = LoadStatus::Read;
}

IniFile::~IniFile() = default;
// A moved-from object has no store left, so it may only be assigned to or destroyed.
IniFile::IniFile(IniFile&&) noexcept = default;
IniFile& IniFile::operator=(IniFile&&) noexcept = default;

// Replaces everything in the store. Comments, lines without '=' and lines before the first section
// are not kept, so a later ToText does not bring them back.
void IniFile::LoadFromText(std::string_view text)
{
    Clear();
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    const std::string decoded = DecodeLegacyText(text);
    // A view into decoded, which has to live as long as the loop.
    std::string_view rest = decoded;
    bool inSection = false;
    std::string section;
    while (!rest.empty()) {
        // A line ends at CR LF, LF or a lone CR.
        const std::size_t end = rest.find_first_of("\r\n");
        std::string_view line = rest.substr(0, end);
        if (end == std::string_view::npos) {
            rest = {};
        } else {
            const bool crlf = rest[end] == '\r' && end + 1 < rest.size() && rest[end + 1] == '\n';
            rest.remove_prefix(end + (crlf ? 2 : 1));
        }
        line = TrimBlanks(line);
        if (line.empty() || line.front() == ';') {
            continue;
        }
        // SimpleIni keeps C strings; a NUL inside a line cannot be held, and
        // such a line is damage rather than a setting.
        if (line.find('\0') != std::string_view::npos) {
            continue;
        }
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            section = std::string(TrimBlanks(line.substr(1, line.size() - 2)));
            inSection = true;
            // A null key makes the section alone, so one without keys survives a save. When a
            // header comes again, its keys join the section already there.
            store_->ini.SetValue(section.c_str(), nullptr, nullptr);
            continue;
        }
        if (!inSection) {
            continue;
        }
        // Only the first '=' divides the line: "a=b=c" is key "a" with value "b=c".
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            continue;
        }
        const std::string key(TrimBlanks(line.substr(0, eq)));
        // SimpleIni compares names without regard to case here, so after "Size=1" a line "size=2"
        // is passed over. Without this test SetValue would overwrite the 1.
        if (store_->ini.GetValue(section.c_str(), key.c_str(), nullptr) != nullptr) {
            continue; // the first of two equal keys counts
        }
        const std::string value(TrimBlanks(line.substr(eq + 1)));
        store_->ini.SetValue(section.c_str(), key.c_str(), value.c_str());
    }
}

std::string IniFile::ToText() const
{
    CSimpleIniA::TNamesDepend sections;
    store_->ini.GetAllSections(sections);
    // SimpleIni hands names out in its own sort order; sorting by load order keeps sections, and
    // the keys below, in the order they were added.
    sections.sort(CSimpleIniA::Entry::LoadOrder());
    std::string out;
    for (const auto& section : sections) {
        out += '[';
        out += section.pItem;
        out += "]\r\n";
        CSimpleIniA::TNamesDepend keys;
        store_->ini.GetAllKeys(section.pItem, keys);
        keys.sort(CSimpleIniA::Entry::LoadOrder());
        for (const auto& key : keys) {
            out += key.pItem;
            out += '=';
            out += store_->ini.GetValue(section.pItem, key.pItem, "");
            out += "\r\n";
        }
        out += "\r\n";
    }
    return out;
}

bool IniFile::UpdateFile()
{
    if (path_.empty()) {
        error_ = "No file name to write to.";
        return false;
    }
    error_.clear();
    return WriteFileAtomically(path_, ToText(), &error_);
}

// Names are copied because SimpleIni needs terminated strings, which a view need not be. A key
// with an empty value gives the empty string, not the default.
std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const
{
    const std::string s(section);
    const std::string k(key);
    const char* value = store_->ini.GetValue(s.c_str(), k.c_str(), nullptr);
    return value != nullptr ? std::string(value) : std::string(defaultValue);
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const
{
    // A missing key gives an empty text, which ParseInteger refuses, so missing and malformed
    // values both end in the default.
    const std::string text = ReadString(section, key, "");
    int value = 0;
    return ParseInteger(text, value) ? value : defaultValue;
}

// Any number but 0 is true. A word such as "true" is no number and gives the default.
bool IniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    if (!IsValidSectionName(section) || !IsValidKeyName(key)) {
        return false;
    }
    // Trimmed as LoadFromText trims them, so a name is the same before and after a save.
    const std::string s(TrimBlanks(section));
    const std::string k(TrimBlanks(key));
    const std::string v = SafeValue(value);
    // SimpleIni's error codes are negative; both inserting and updating give a positive one.
    return store_->ini.SetValue(s.c_str(), k.c_str(), v.c_str()) >= 0;
}

bool IniFile::WriteInteger(std::string_view section, std::string_view key, int value)
{
    return WriteString(section, key, std::to_string(value));
}

bool IniFile::WriteBool(std::string_view section, std::string_view key, bool value)
{
    return WriteString(section, key, value ? "1" : "0");
}

bool IniFile::SectionExists(std::string_view section) const
{
    return store_->ini.GetSection(std::string(section).c_str()) != nullptr;
}

bool IniFile::ValueExists(std::string_view section, std::string_view key) const
{
    return store_->ini.GetValue(std::string(section).c_str(), std::string(key).c_str(), nullptr) !=
           nullptr;
}

// The names are copies, so a caller may erase sections while going through the list.
std::vector<std::string> IniFile::ReadSections() const
{
    CSimpleIniA::TNamesDepend sections;
    store_->ini.GetAllSections(sections);
    sections.sort(CSimpleIniA::Entry::LoadOrder());
    std::vector<std::string> out;
    out.reserve(sections.size());
    for (const auto& section : sections) {
        out.emplace_back(section.pItem);
    }
    return out;
}

std::vector<std::string> IniFile::ReadSection(std::string_view section) const
{
    CSimpleIniA::TNamesDepend keys;
    store_->ini.GetAllKeys(std::string(section).c_str(), keys);
    keys.sort(CSimpleIniA::Entry::LoadOrder());
    std::vector<std::string> out;
    out.reserve(keys.size());
    for (const auto& key : keys) {
        out.emplace_back(key.pItem);
    }
    return out;
}

void IniFile::EraseSection(std::string_view section)
{
    // A null key deletes the section with all its keys.
    store_->ini.Delete(std::string(section).c_str(), nullptr);
}

void IniFile::DeleteKey(std::string_view section, std::string_view key)
{
    // The false keeps a section whose last key is deleted.
    store_->ini.Delete(std::string(section).c_str(), std::string(key).c_str(), false);
}

void IniFile::Clear()
{
    store_->ini.Reset();
}

// Refuses names that LoadFromText would read back as something else: '=' would end the key early,
// a leading ';' makes a comment, and "[x" with value "a]" would give the line "[x=a]", a section
// header. Line breaks are looked for in the untrimmed name, as trimming would hide those at its
// ends.
bool IniFile::IsValidKeyName(std::string_view name)
{
    const std::string_view trimmed = TrimBlanks(name);
    return !trimmed.empty() && !HasLineBreakOrNul(name) &&
           trimmed.find('=') == std::string_view::npos && trimmed.front() != '[' &&
           trimmed.front() != ';';
}

// A ']' is allowed, because the loader takes all between the outer brackets: "[a]b]" names the
// section "a]b". An empty name is allowed too.
bool IniFile::IsValidSectionName(std::string_view name)
{
    return !HasLineBreakOrNul(name);
}

IniFile OpenSettingsFile()
{
    return IniFile(SettingsFilePath());
}

bool UpdateSettingsFile(IniFile& settings)
{
    const std::filesystem::path folder = settings.FileName().parent_path();
    // A bare file name has no parent folder, and nothing needs to be made.
    if (!folder.empty()) {
        // When the folder cannot be made, UpdateFile fails and says why.
        EnsureFolder(folder);
    }
    return settings.UpdateFile();
}

} // namespace kestrin
