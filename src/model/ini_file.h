#pragma once

// The one INI file class of the program: the settings file and the language
// files are both read and written through it.
//
// The rules are those of an in-memory INI object that older files were
// written with, so that those files read the same:
// - reading trims every line of bytes 0 to 32; empty lines and lines starting
//   with ';' are skipped; a line that starts with '[' and ends with ']' opens
//   a section (its name trimmed); lines before the first section are ignored;
//   elsewhere the key is the text before the first '=' and the value the text
//   after it, both trimmed; a line without '=' holds no key;
// - section and key names are compared without regard to the case of A-Z;
//   of two equal keys in one section the first counts;
// - values are kept exactly as given: no quoting, no escapes;
// - writing produces every section in the order it was first written, each
//   key in the order it was first written ("Key=Value"), an empty line after
//   each section, CR LF line ends, UTF-8.
// A file that is not valid UTF-8 is read as Windows-1252.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

class IniFile
{
  public:
    // What the constructor found at the path.
    enum class LoadStatus {
        NoFile, // no path, or no file at it: the object starts empty
        Read,   // the file was read
        Failed, // the file exists but could not be read (see ErrorText)
    };

    static constexpr std::size_t DefaultMaxFileSize = std::size_t{64} << 20;

    IniFile();
    // Reads the file when it exists. A file larger than maxFileSize is not
    // read (LoadStatus::Failed); the object then starts empty.
    explicit IniFile(std::filesystem::path path, std::size_t maxFileSize = DefaultMaxFileSize);
    ~IniFile();
    IniFile(IniFile&&) noexcept;
    IniFile& operator=(IniFile&&) noexcept;
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    const std::filesystem::path& FileName() const { return path_; }
    // Where UpdateFile writes; for content that was read by other means.
    void SetFileName(std::filesystem::path path) { path_ = std::move(path); }
    LoadStatus Status() const { return status_; }
    // The reason of the last failed load or UpdateFile, in English.
    const std::string& ErrorText() const { return error_; }

    // Replaces the whole content by what text holds (same rules as a file).
    void LoadFromText(std::string_view text);
    // The whole content as UpdateFile writes it.
    std::string ToText() const;
    // Writes the content to FileName through a temporary file in the same
    // folder that is renamed over the target, so a failed write leaves the
    // old file as it was. False on failure, with ErrorText set.
    bool UpdateFile();

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    // Decimal or hexadecimal ("$1F", "0x1F") whole numbers; anything else,
    // including a number outside the range of int, gives the default.
    int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
    // A whole number: zero is false, any other true.
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

    // False (and nothing stored) when the section or key name cannot be
    // written to a file and read back the same (see IsValidKeyName). Line
    // breaks in a value would split it into further lines, so CR and LF are
    // stored as blanks and NUL characters dropped.
    bool WriteString(std::string_view section, std::string_view key, std::string_view value);
    bool WriteInteger(std::string_view section, std::string_view key, int value);
    bool WriteBool(std::string_view section, std::string_view key, bool value);

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;
    // Section names in file order.
    std::vector<std::string> ReadSections() const;
    // Key names of a section in file order.
    std::vector<std::string> ReadSection(std::string_view section) const;

    void EraseSection(std::string_view section);
    void DeleteKey(std::string_view section, std::string_view key);
    void Clear();

    // A name that users type and that becomes a key (report schemes, custom
    // report definitions) must read back as the same key: it may not be
    // empty, hold '=' or a line break, or start with '[' or ';'.
    static bool IsValidKeyName(std::string_view name);
    static bool IsValidSectionName(std::string_view name);

  private:
    struct Store;
    std::filesystem::path path_;
    LoadStatus status_ = LoadStatus::NoFile;
    std::string error_;
    std::unique_ptr<Store> store_;
};

// The program's settings file (Kestrin.ini in the user's configuration
// folder), read when it exists.
IniFile OpenSettingsFile();
// Writes the settings, creating the configuration folder when it is missing.
bool UpdateSettingsFile(IniFile& settings);

} // namespace kestrin
