/*
 * Takes a language file through one pass: it loads the text, lets the header, the main globals,
 * the common strings and the windows' sections work on the same IniFile in turn, and in write mode
 * saves the result. The helpers at the top define how a text looks in the file, with "#|#" for a
 * line break, a backslash and t for a tab, and an optional "//" comment at the end. A common
 * string is applied after decoding and comment removal, and is stored only if its format
 * conversions fit the English ones. Errors reach the caller as a result with a message.
 */
#include "language/language_file.h"

#include "language/code_translation.h"
#include "model/ini_file.h"
#include "text/formatter.h"
#include "text/str_utils.h"
#include "text/text_tables.h"
#include "text/xml_chars.h"

#include <exception>
#include <fstream>
#include <system_error>

namespace kestrin {

namespace {

// Goes left to right and does not search the inserted text again. The searched text must not be
// empty, or the position would not advance and the loop would not end.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to)
{
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (true) {
        const std::size_t hit = text.find(from, pos);
        if (hit == std::string_view::npos) {
            out.append(text.substr(pos));
            return out;
        }
        out.append(text.substr(pos, hit - pos));
        out.append(to);
        pos = hit + from.size();
    }
}

} // namespace

// Returns a view into the caller's text, valid no longer than that text.
std::string_view TrimLanguageValue(std::string_view value)
{
    // The cast matters for UTF-8: where char is signed, bytes above 127 are negative and would be
    // cut like blanks.
    while (!value.empty() && static_cast<unsigned char>(value.front()) <= 32) {
        value.remove_prefix(1);
    }
    while (!value.empty() && static_cast<unsigned char>(value.back()) <= 32) {
        value.remove_suffix(1);
    }
    return value;
}

std::string StripLanguageComment(std::string_view value)
{
    // A "//" at the very start is a comment and leaves an empty text; the test for a position
    // above zero guards the look at the character before it.
    std::size_t comment = value.find("//");
    // Translations hold web addresses; cutting "http://..." after the colon
    // would leave a broken text behind.
    while (comment != std::string_view::npos && comment > 0 && value[comment - 1] == ':') {
        // Moves on past the two slashes just rejected, so a real comment after an address is still
        // found.
        comment = value.find("//", comment + 2);
    }
    if (comment == std::string_view::npos) {
        // Without a comment the value keeps its outer blanks. Trimming is for a cut value, to drop
        // the blanks that stood before the slashes.
        return std::string(value);
    }
    return std::string(TrimLanguageValue(value.substr(0, comment)));
}

std::string EncodeLanguageText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A carriage return takes a line feed after it along, so "a\r\nb", "a\rb" and "a\nb" all
        // become "a#|#b".
        if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            out += "#|#";
        } else if (c == '\n') {
            out += "#|#";
        } else {
            out += c;
        }
    }
    // Trimmed after the replacement, so a line break at either end is kept as "#|#"; trimming
    // first would have cut it as a blank.
    return std::string(TrimLanguageValue(out));
}

std::string DecodeLanguageText(std::string_view value)
{
    // Trims before replacing, for the same reason. Breaks come back as "\n", whichever form they
    // had before encoding.
    return ReplaceAll(TrimLanguageValue(value), "#|#", "\n");
}

std::string EncodeLanguageTabs(std::string_view text)
{
    return ReplaceAll(text, "\t", "\\t");
}

std::string DecodeLanguageTabs(std::string_view value)
{
    return ReplaceAll(value, "\\t", "\t");
}

namespace {

// Read while texts are applied, so it has to be set before the file is processed; a later change
// does not touch texts already stored.
bool showMissingTranslations = false;

// Says which encodings a table's texts go through. WrittenCommonString and ApplyCommonString read
// the same flags, so that what one encodes the other decodes.
struct CommonStringsTable
{
    TextTable Table;
    std::string_view Prefix;
    bool LineBreaks; // "#|#" for line breaks
    bool Tabs;       // backslash and t for tabs
};

// The tables share one section of the file, and the prefix keeps equal keys of different tables
// apart.
constexpr CommonStringsTable CommonStringsTables[] = {
    {TextTable::General, "General.", false, false}, {TextTable::Kin, "KinStr.", false, false},
    {TextTable::Err, "ErrStr.", true, false},       {TextTable::Msg, "MsgStr.", true, true},
    {TextTable::Rpt, "RptStr.", false, false},
};

// Notes for translators on the General texts whose English word has more than
// one meaning.
struct GeneralComment
{
    std::string_view Key;
    std::string_view Comment;
};
// Each note starts with a blank and "//", so StripLanguageComment removes it again when the file
// is applied.
constexpr GeneralComment GeneralComments[] = {
    {"STR_NAMETITLE", " // Name title"}, {"STR_SOURCE_TITLE", " // Source title"},
    {"STR_NAME", " // Personal name"},   {"STR_HLDR_NAME", " // Repository name"},
    {"STR_LOCN", " // Physical place"},  {"STR_SOURCE_LOCN", " // Location in source"},
};

std::string WrittenCommonString(const CommonStringsTable& t, std::string_view key,
                                std::string_view fullKey)
{
    std::string value = GetTextStr(t.Table, key);
    if (t.LineBreaks) {
        value = EncodeLanguageText(value);
    }
    if (t.Tabs) {
        value = EncodeLanguageTabs(value);
    }
    if (t.Table == TextTable::General) {
        for (const auto& c : GeneralComments) {
            if (key == c.Key) {
                value += c.Comment;
            }
        }
    } else if (t.Table == TextTable::Rpt) {
        // The narrative phrases come in female, male and unknown forms that
        // read the same in English.
        if (fullKey.find("F_") != std::string_view::npos) {
            // At most one mark is added, the first that matches in the order F, M, U. The letters
            // may stand anywhere in the key.
            value += "  // F";
        } else if (fullKey.find("M_") != std::string_view::npos) {
            value += "  // M";
        } else if (fullKey.find("U_") != std::string_view::npos) {
            value += "  // U";
        }
    }
    return value;
}

void ApplyCommonString(const IniFile& file, const CommonStringsTable& t, std::string_view key,
                       std::string_view fullKey)
{
    std::string value = ReadLanguageValue(file, CommonStringsSection, fullKey, CommonStringsMarker);
    if (t.LineBreaks) {
        value = DecodeLanguageText(value);
    }
    // The marker stands for a key with no usable value, and the text in use then stays.
    if (value == CommonStringsMarker && !ShowMissingTranslations()) {
        return;
    }
    // Follows the trim inside DecodeLanguageText, which would cut a real tab at either end.
    if (t.Tabs) {
        value = DecodeLanguageTabs(value);
    }
    value = StripLanguageComment(value);
    // These two are stored in lower case, however the translator typed them.
    if (t.Table == TextTable::General && (key == "OMITTED_NAMES" || key == "PLACE_PREPOSITIONS")) {
        value = ChangeTextCase(value, CaseLower);
    }
    // The check is against the built-in English, not the text in use, so an earlier translation
    // has no say. A key without an English text is dropped, as there is nothing to compare with.
    const std::string* english = FindEnglishStr(t.Table, key);
    if (english == nullptr || !TranslationFitsEnglish(value, *english, CommonStringsMarker)) {
        return;
    }
    SetTextStr(t.Table, key, value);
}

std::string FileText(const std::filesystem::path& path)
{
    return path.string();
}

// Fills file from the language file at path. A file that does not exist
// leaves it empty; one that cannot be read, is too large or holds NUL bytes
// (no text file does) is refused.
bool ReadLanguageFileText(const std::filesystem::path& path, IniFile& file, std::string& error)
{
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) {
        return true;
    }
    // A directory ends here, before its size is asked for.
    if (!std::filesystem::is_regular_file(status)) {
        error = "it is not a file.";
        return false;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    // Tested before the buffer is made, so an oversized file costs no memory.
    if (size > MaxLanguageFileSize) {
        error = "the file is too large.";
        return false;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::ifstream in(path, std::ios::binary);
    // A read that delivers fewer bytes than asked fails, so a file that shrank after its size was
    // taken is refused. An empty file asks for zero bytes and passes.
    if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        error = "the file cannot be read.";
        return false;
    }
    if (bytes.find('\0') != std::string::npos) {
        error = "it is not a text file.";
        return false;
    }
    file.LoadFromText(bytes);
    return true;
}

} // namespace

bool ShowMissingTranslations()
{
    return showMissingTranslations;
}
void SetShowMissingTranslations(bool show)
{
    showMissingTranslations = show;
}

std::string ReadLanguageValue(const IniFile& file, std::string_view section, std::string_view key,
                              std::string_view marker)
{
    std::string value = file.ReadString(section, key, marker);
    // An overlong value counts as missing. The limit is in bytes and applies before characters are
    // replaced.
    if (value.size() > MaxLanguageValueLength) {
        return std::string(marker);
    }
    // A translation may end up in a record (a default text, a label), so it
    // holds no character the database file cannot.
    ReplaceNonXmlChars(value);
    return value;
}

bool TranslationFitsEnglish(std::string_view translated, std::string_view english,
                            std::string_view marker)
{
    // The marker passes unchecked, since it stands in for a text and need not hold its
    // conversions. Another text must match, because it will be formatted with the arguments meant
    // for the English one.
    return translated == marker || FormatConversionsMatch(translated, english);
}

void WriteLanguageHeader(IniFile& file, LanguageFileMode mode, std::string_view programVersion)
{
    // The header is placeholder text for a translator to fill in, so applying a file must not
    // write it.
    if (mode != LanguageFileMode::Write) {
        return;
    }
    const std::string_view section = LanguageHeaderSection;
    file.WriteString(section, "LanguageName",
                     "...language of translation... // The language name in its native language "
                     "(eg. Fran\u00E7ais, Deutsch, Espa\u00F1ol). Maximum of 20 characters.");
    // The note can stay in the file: StripLanguageComment turns this value into "1033".
    file.WriteString(section, "LanguageID",
                     "1033 // Change this to reflect the language of translation");
    file.WriteString(section, "Version",
                     std::string(programVersion) +
                         "/??? // Kestrin_Version/Translation_Version - e.g. 8.0/1.4");
    file.WriteString(section, "RevisionDate",
                     "...date of latest changes... // Maintained by translator");
    file.WriteString(section, "Translator",
                     "...name of translator... // Displayed in the program's \"About\" dialog");
}

void ProcessCommonStrings(IniFile& file, LanguageFileMode mode)
{
    if (mode != LanguageFileMode::Write && mode != LanguageFileMode::Apply) {
        return;
    }
    for (const auto& t : CommonStringsTables) {
        for (const std::string_view key : TextTableKeys(t.Table)) {
            // MSG_NUMSELECT of the Msg table becomes "MsgStr.MSG_NUMSELECT".
            const std::string fullKey = std::string(t.Prefix).append(key);
            if (mode == LanguageFileMode::Write) {
                file.WriteString(CommonStringsSection, fullKey,
                                 WrittenCommonString(t, key, fullKey));
            } else {
                ApplyCommonString(file, t, key, fullKey);
            }
        }
    }
}

LanguageFileResult ProcessLanguageFile(const std::filesystem::path& path, LanguageFileMode mode,
                                       const LanguageFileOptions& options)
{
    LanguageFileResult result;
    try {
        // Without a path there is nothing to read or write, and the result stays as constructed.
        // Release passes a null file, which ProcessMainGlobals accepts.
        if (path.empty()) {
            if (mode == LanguageFileMode::Release) {
                ProcessMainGlobals(nullptr, mode);
            }
            return result;
        }
        IniFile file;
        file.SetFileName(path);
        std::string error;
        // A template starts from nothing, so that it holds no key of an old
        // file; the old file is replaced only once the new one is written.
        const bool fresh = mode == LanguageFileMode::Write && options.StartEmpty;
        // A write without StartEmpty loads the old file first, so its keys are in memory when the
        // sections write theirs. A refused file ends the pass before a section has run, so no text
        // has changed.
        if (!fresh && !ReadLanguageFileText(path, file, error)) {
            result.Ok = false;
            result.Message =
                FormatStr(TextTable::Err, "ERR_LANGFILE_NOTUSED", FileText(path), error);
            return result;
        }
        WriteLanguageHeader(file, mode, options.ProgramVersion);
        ProcessMainGlobals(&file, mode);
        // Both directions need filled tables: writing takes the texts from them, and applying
        // looks up the English there.
        if (TextTablesFilled()) {
            ProcessCommonStrings(file, mode);
        }
        // The caller supplies the windows' sections, which work on the same IniFile after the
        // others; without a callback they are skipped.
        if (options.FormSections) {
            options.FormSections(file, mode);
        }
        // The sections have filled the IniFile up to here, and this call saves it. Applying stops
        // at the mode test, so it does not rewrite the file.
        if (mode == LanguageFileMode::Write && !file.UpdateFile()) {
            result.Ok = false;
            result.Message = FormatStr(TextTable::Err, "ERR_LANGFILE_NOTWRITTEN", FileText(path),
                                       file.ErrorText());
        }
    } catch (const std::exception& e) {
        // Texts applied before the exception stay applied.
        result.Ok = false;
        result.Message =
            FormatStr(TextTable::Err, "ERR_LANGFILE_NOTUSED", FileText(path), e.what());
    }
    return result;
}

} // namespace kestrin
