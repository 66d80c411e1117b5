#pragma once

// Language files: INI files (see model/ini_file.h) that translate the whole
// user interface. Sections in file order: the header "~NevraLanguage",
// "MainGlobals" (code tables and fixed lists, language/code_translation.h),
// "CommonStrings" (the five text tables) and one section per window, which the
// windows' own pass handles.
//
// A language file is outside input: reading one can only replace the text of a
// key that exists, a translation whose printf conversions differ from the
// English text's is not taken, and a file that cannot be read is reported and
// skipped.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace kestrin {

class IniFile;

enum class LanguageFileMode {
    Write = 1,   // every pass writes its keys with the texts now in use
    Apply = 2,   // every pass replaces the texts for which the file has a value
    Release = 3, // lets go of what applying kept; needs no file
};

inline constexpr std::string_view LanguageHeaderSection = "~NevraLanguage";
inline constexpr std::string_view CommonStringsSection = "CommonStrings";
inline constexpr std::string_view MainGlobalsSection = "MainGlobals";

// Larger files are not language files; a translation of every text is a few
// hundred kilobytes.
inline constexpr std::size_t MaxLanguageFileSize = std::size_t{16} << 20;
// A longer value is not a translation of any text: it counts as missing.
inline constexpr std::size_t MaxLanguageValueLength = std::size_t{64} << 10;

// "Show missing translations as errors": while set, applying stores the
// marker text of every key that a file lacks, so untranslated texts show.
bool ShowMissingTranslations();
void SetShowMissingTranslations(bool show);

struct LanguageFileOptions
{
    // Major and minor version for the header's Version value ("8.3").
    std::string ProgramVersion;
    // The windows' pass over their own sections, run last; none when empty.
    std::function<void(IniFile&, LanguageFileMode)> FormSections;
    // Writing starts from an empty file instead of merging into the one at
    // the path (which is replaced only when the write succeeds).
    bool StartEmpty = false;
};

struct LanguageFileResult
{
    bool Ok = true;
    std::string Message; // why the file was skipped, for the user
};

// Writes (mode 1) or applies (mode 2) the language file at path, or releases
// (mode 3). An unreadable, oversized or binary file is skipped and reported;
// nothing here throws.
LanguageFileResult ProcessLanguageFile(const std::filesystem::path& path, LanguageFileMode mode,
                                       const LanguageFileOptions& options = {});

// The passes; each takes the open file and the mode.
void WriteLanguageHeader(IniFile& file, LanguageFileMode mode, std::string_view programVersion);
void ProcessCommonStrings(IniFile& file, LanguageFileMode mode);

// Reads a value for applying: the text of the key, or the marker when the
// file lacks the key or holds a value too long to be a translation.
std::string ReadLanguageValue(const IniFile& file, std::string_view section, std::string_view key,
                              std::string_view marker);

// True when a translation may replace the English text: it fills the same
// printf conversions, or it is the missing-key marker.
bool TranslationFitsEnglish(std::string_view translated, std::string_view english,
                            std::string_view marker);

// Markers read in place of a missing key: the key counts as missing when the
// value read is exactly the marker.
inline constexpr std::string_view CommonStringsMarker = "CS_ERR";
inline constexpr std::string_view MainGlobalsMarker = "MG_ERR";
inline constexpr std::string_view FormSectionsMarker = "FP_ERR";

// Everything from the first "//" on is a note for the translator: the value is
// cut there and trimmed. A value without "//" is returned as it is. The "//"
// of a web address ("http://") starts no note.
std::string StripLanguageComment(std::string_view value);

// A multi-line text on one line: every line break (CR LF, CR or LF) becomes
// "#|#", then the result is trimmed.
std::string EncodeLanguageText(std::string_view text);

// The value trimmed, every "#|#" made a line feed.
std::string DecodeLanguageText(std::string_view value);

// Message texts carry tabs as a backslash and the letter t.
std::string EncodeLanguageTabs(std::string_view text);
std::string DecodeLanguageTabs(std::string_view value);

// Trims characters 0 to 32 at both ends.
std::string_view TrimLanguageValue(std::string_view value);

} // namespace kestrin
