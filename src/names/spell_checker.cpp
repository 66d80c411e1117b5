/*
 * Checks words against a Hunspell dictionary and the user's own word list, proposes corrections
 * and cuts text into words. OpenDictionary loads the custom words, finds the .aff and .dic pair
 * and builds the engine; until that has succeeded, IsWordAccepted passes every word and Suggest
 * gives nothing. A word first meets the exemptions and word lists, then the engine, whose answers
 * are kept in verdicts while the dictionary is open. Custom words change in memory and reach the
 * disk through SaveCustomDictionary, which CloseDictionary calls. NextWord supplies the words of a
 * text, and its positions are byte offsets in UTF-8.
 */
#include "names/spell_checker.h"
#include "text/str_utils.h"

#include "model/atomic_file.h"
#include "model/ini_file.h"
#include "model/message_box.h"
#include "model/paths.h"
#include "names/double_metaphone.h"
#include "text/text_tables.h"
#include "text/win1252.h"

#include <hunspell/hunspell.hxx>

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <fstream>
#include <new>
#include <sstream>
#include <system_error>

namespace kestrin {

namespace {

constexpr std::string_view SettingsSection = "Speller";
// custom.dic is a word list; anything larger is not one.
constexpr std::uintmax_t MaxCustomDictionarySize = std::uintmax_t{64} << 20;
// How many words of the .dic file the probe tries before it gives up.
constexpr int ProbeWords = 50;

// Converts between UTF-8 and a dictionary's SET encoding; no conversion when
// the dictionary is UTF-8.
class Converter
{
  public:
    Converter() = default;
    // The object owns its iconv handle, and a copy would close it a second time.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    ~Converter()
    {
        if (handle != reinterpret_cast<iconv_t>(-1))
            iconv_close(handle);
    }

    // Call it once per object, as a second handle would overwrite the first unclosed. After a
    // failure the handle has the same value as for equal encodings, and Convert would copy the
    // text unconverted, so the object must not be used then.
    bool Open(const std::string& to, const std::string& from)
    {
        if (to == from)
            return true;
        handle = iconv_open(to.c_str(), from.c_str());
        return handle != reinterpret_cast<iconv_t>(-1);
    }

    // False when a character has no place in the target encoding.
    bool Convert(std::string_view text, std::string& out) const
    {
        if (handle == reinterpret_cast<iconv_t>(-1)) {
            out.assign(text);
            return true;
        }
        // Returns the handle to its initial state, so that an earlier conversion that broke off
        // has no effect on this one.
        iconv(handle, nullptr, nullptr, nullptr, nullptr);
        // Four bytes for each input byte, and eight more for a closing shift sequence.
        out.assign(text.size() * 4 + 8, '\0');
        // iconv's signature asks for a non-const pointer, though it only reads the input.
        char* in = const_cast<char*>(text.data());
        size_t inLeft = text.size();
        char* outPtr = out.data();
        size_t outLeft = out.size();
        if (iconv(handle, &in, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
            return false;
        // A call without input writes whatever the target encoding needs to return to its initial
        // state.
        if (iconv(handle, nullptr, nullptr, &outPtr, &outLeft) == static_cast<size_t>(-1))
            return false;
        // outLeft counts the unused bytes. "Café" has 5 bytes in UTF-8 and gets a buffer of 28; in
        // ISO-8859-1 it fills 4, leaves 24, and out is cut to 4.
        out.resize(out.size() - outLeft);
        return true;
    }

  private:
    iconv_t handle = reinterpret_cast<iconv_t>(-1);
};

// Hunspell's names for character sets in the form iconv knows.
std::string IconvCharsetName(std::string name)
{
    if (name.empty())
        return "ISO-8859-1"; // Hunspell's default when SET is missing
    std::string upper;
    for (const char c : name)
        upper.push_back(AsciiUpper(c));
    // Must give exactly the spelling that Prepare passes to Open, or equal encodings would not be
    // recognised as equal.
    if (upper == "UTF8")
        return "UTF-8";
    // The prefix has 10 characters: microsoft-cp1251 becomes CP1251.
    if (upper.starts_with("MICROSOFT-"))
        return upper.substr(10);
    // The prefix has 8 characters: ISO8859-15 becomes ISO-8859-15.
    if (upper.starts_with("ISO8859-"))
        return "ISO-8859-" + upper.substr(8);
    return upper;
}

// Reads one byte, so an empty file fails as well as a directory or a file that cannot be opened.
bool IsReadableFile(const std::filesystem::path& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    std::ifstream file(path, std::ios::binary);
    char c;
    return file.good() && static_cast<bool>(file.get(c));
}

// Words from the start of a .dic file (its first line is the word count),
// without their affix flags, for probing the engine.
std::vector<std::string> ProbeWordsOf(const std::filesystem::path& dicPath)
{
    // The words stay in the dictionary's own encoding, which is why Prepare hands them to Hunspell
    // without converting them.
    std::vector<std::string> words;
    std::ifstream file(dicPath, std::ios::binary);
    std::string line;
    std::getline(file, line);
    while (static_cast<int>(words.size()) < ProbeWords && std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t end = 0;
        while (end < line.size() && line[end] != '/' && line[end] != '\t' && line[end] != ' ') {
            if (line[end] == '\\')
                ++end; // an escaped slash belongs to the word
            ++end;
        }
        // A backslash at the end of the line moves end one past the line, hence the min. A line
        // starting with a slash, tab or blank yields no word.
        if (end > 0)
            words.push_back(line.substr(0, std::min(end, line.size())));
    }
    return words;
}

// Whitespace alone separates tokens in NextWord; punctuation is merely trimmed from their ends, so
// a hyphen or apostrophe inside a word stays.
bool IsSpellWhitespace(char32_t c)
{
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\v' || c == U'\f' || c == U'\r' ||
           c == 0xA0;
}

bool IsSpellPunctuation(char32_t c)
{
    if (c < 0x80)
        return std::u32string_view(U"!#$%&'()*+,-./:;<=>?[\\]^_{|}~\"`@\x01\x02\x04").find(c) !=
               std::u32string_view::npos;
    // Currency, copyright, degree, fraction and the like of Windows-1252.
    static constexpr unsigned char symbolBytes[] = {0xA3, 0x80, 0xA5, 0xA2, 0xA9, 0xAE,
                                                    0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5,
                                                    0xBC, 0xBD, 0xBE, 0xA1, 0xBF};
    // The table holds Windows-1252 bytes, so they are mapped before comparing: 0x80 stands for the
    // euro sign, U+20AC, not for U+0080.
    return std::any_of(std::begin(symbolBytes), std::end(symbolBytes),
                       [c](unsigned char byte) { return FromWin1252(byte) == c; });
}

bool IsDelimiter(char32_t c)
{
    return IsSpellWhitespace(c) || IsSpellPunctuation(c);
}

// pos is a copy, so the step that NextCodePoint makes is lost on the caller; NextPos returns that
// step instead.
char32_t CharAt(std::string_view text, size_t pos)
{
    return NextCodePoint(text, pos);
}

size_t NextPos(std::string_view text, size_t pos)
{
    NextCodePoint(text, pos);
    return pos;
}

// The start of the character that ends at pos.
size_t PrevPos(std::string_view text, size_t pos)
{
    // Tries the longest character first and accepts a start only if decoding from it ends exactly
    // at pos. In "aé" with pos 3, byte 0 decodes to end at 1 and is refused, byte 1 ends at 3 and
    // is returned. If nothing fits, it steps back one byte. pos must be greater than 0.
    for (size_t back = std::min<size_t>(4, pos); back > 1; --back) {
        const size_t candidate = pos - back;
        const auto lead = static_cast<unsigned char>(text[candidate]);
        if ((lead & 0xC0) == 0x80)
            continue;
        if (NextPos(text, candidate) == pos)
            return candidate;
    }
    return pos - 1;
}

// Case folding for telling suggestions apart: ASCII and the Latin-1 letters.
std::string FoldWord(std::string_view text)
{
    std::string folded;
    size_t pos = 0;
    while (pos < text.size()) {
        char32_t c = NextCodePoint(text, pos);
        // Capitals lie 32 below their small letters in both ranges: É, 0xC9, becomes 0xE9. 0xD7 is
        // the multiplication sign and has no small form.
        if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
            c += 32;
        AppendUtf8(folded, c);
    }
    return folded;
}

// The first spelling stays: after "Perth", "perth" is dropped. Suggest detects this by the
// unchanged size of the list.
void AddSuggestion(std::vector<std::string>& list, const std::string& word)
{
    const std::string folded = FoldWord(word);
    if (std::none_of(list.begin(), list.end(),
                     [&](const std::string& held) { return FoldWord(held) == folded; }))
        list.push_back(word);
}

} // namespace

// Wraps Hunspell so that callers pass and receive UTF-8 whatever the dictionary's encoding is. Use
// it only after Prepare has returned true.
class SpellChecker::Engine
{
  public:
    Engine(const std::filesystem::path& affPath, const std::filesystem::path& dicPath)
        : hunspell(affPath.c_str(), dicPath.c_str())
    {
    }

    // Sets up the conversions and checks that the engine knows words of its
    // own dictionary: Hunspell creates an empty engine from files it cannot
    // use, without telling.
    bool Prepare(const std::filesystem::path& dicPath)
    {
        const std::string encoding = IconvCharsetName(hunspell.get_dict_encoding());
        if (!toDictionary.Open(encoding, "UTF-8") || !fromDictionary.Open("UTF-8", encoding))
            return false;
        const std::vector<std::string> probes = ProbeWordsOf(dicPath);
        // One known word is enough, since some entries may not be accepted as they stand. A .dic
        // without words gives no probes and fails.
        return std::any_of(probes.begin(), probes.end(),
                           [&](const std::string& word) { return hunspell.spell(word); });
    }

    bool Check(std::string_view word)
    {
        std::string converted;
        // A word that the dictionary's encoding cannot express counts as unknown.
        return toDictionary.Convert(word, converted) && hunspell.spell(converted);
    }

    std::vector<std::string> Suggestions(std::string_view word)
    {
        std::vector<std::string> result;
        std::string converted;
        if (!toDictionary.Convert(word, converted))
            return result;
        for (const std::string& suggestion : hunspell.suggest(converted)) {
            std::string back;
            // A suggestion that cannot be converted back is left out, and the others are kept.
            if (fromDictionary.Convert(suggestion, back))
                result.push_back(std::move(back));
        }
        return result;
    }

  private:
    Hunspell hunspell;
    Converter toDictionary;
    Converter fromDictionary;
};

// In the initialisers dictionaryFolders means the parameter. Members are set in the order of their
// declaration, so DictionaryPath must be declared before the member dictionaryFolders, or it would
// search a list that has been moved away.
SpellChecker::SpellChecker(MessageSink& messages, std::filesystem::path customFolder,
                           std::vector<std::filesystem::path> dictionaryFolders)
    : DictionaryPath(DefaultDictionaryPath(dictionaryFolders)), messages(messages),
      customFolder(std::move(customFolder)), dictionaryFolders(std::move(dictionaryFolders))
{
}

void SpellChecker::ShowError(std::string_view key) const
{
    messages.ShowMessageBox(GetErrStr(key), MkError);
}

// Defined here, where Engine is a complete type and can be destroyed.
SpellChecker::~SpellChecker() = default;

// The order is the order of search, so for the same dictionary name the user's folder comes before
// the installed and system ones.
std::vector<std::filesystem::path> SpellChecker::SystemDictionaryFolders()
{
    return {UserDataFolder(), InstalledDataFolder() / "dictionaries", "/usr/share/hunspell",
            "/usr/share/myspell", "/usr/share/myspell/dicts"};
}

// Returns a path without extension. The language outranks the folder: en_AU in the last folder is
// chosen before en_GB in the first.
std::string SpellChecker::DefaultDictionaryPath(const std::vector<std::filesystem::path>& folders)
{
    for (const char* name : {"en_AU", "en_NZ", "en_GB", "en_US"}) {
        for (const std::filesystem::path& folder : folders) {
            std::error_code error;
            const std::filesystem::path base = folder / name;
            if (std::filesystem::exists(base.string() + ".aff", error) &&
                std::filesystem::exists(base.string() + ".dic", error))
                return base.string();
        }
    }
    // With nothing found this path names files that need not exist; OpenDictionary finds that out
    // through DictionaryFilesExist.
    return folders.empty() ? std::string("en_US") : (folders.front() / "en_US").string();
}

std::filesystem::path SpellChecker::CustomDictionaryPath() const
{
    return customFolder / CustomDictionaryName;
}

// Missing files give false without a message, while files that are there but unusable show an
// error. The custom words are loaded first, so they are available in either case.
bool SpellChecker::OpenDictionary()
{
    LoadCustomDictionary();
    if (Ready)
        return true;
    if (!DictionaryFilesExist())
        return false;
    if (!CreateEngine()) {
        ShowError("ERR_SPELL_BADINIT_STR");
        return false;
    }
    Ready = true;
    return true;
}

bool SpellChecker::CreateEngine()
{
    const std::filesystem::path affPath = DictionaryPath + ".aff";
    const std::filesystem::path dicPath = DictionaryPath + ".dic";
    // Checked beforehand because Hunspell does not report files it cannot use.
    if (!IsReadableFile(affPath) || !IsReadableFile(dicPath))
        return false;
    try {
        // Built apart from the member, so a failed attempt leaves engine and verdicts as they
        // were.
        auto created = std::make_unique<Engine>(affPath, dicPath);
        if (!created->Prepare(dicPath))
            return false;
        engine = std::move(created);
        // The stored answers belong to the previous dictionary.
        verdicts.clear();
        return true;
    } catch (const std::bad_alloc&) {
        // Not a fault of the dictionary: the command that asked tells the
        // user that memory ran out, and the next try starts afresh.
        throw;
    } catch (const std::exception&) {
        return false;
    }
}

// settings may be null, in which case nothing is written to them.
void SpellChecker::CloseDictionary(IniFile* settings)
{
    if (Ready) {
        engine.reset();
        verdicts.clear();
        IgnoreAll.clear();
        ReplaceAll.clear();
        Ready = false;
    }
    // Saved even when the main dictionary never opened: the custom
    // dictionary window may have changed it all the same.
    if (SaveCustomDictionary()) {
        // Reached also when there was nothing to save. After a failed save the words stay in
        // memory, still marked as modified, and a later call can try again.
        CustomDict.clear();
        customLoaded = false;
    }
    if (settings != nullptr)
        WriteSettings(*settings);
}

// Can change DictionaryPath: when the stored path no longer has both files, the same file name is
// looked for in the dictionary folders, so a saved /old/en_GB can turn into
// /usr/share/hunspell/en_GB.
bool SpellChecker::DictionaryFilesExist()
{
    const auto bothExist = [](const std::string& base) {
        std::error_code error;
        return std::filesystem::is_regular_file(base + ".dic", error) &&
               std::filesystem::is_regular_file(base + ".aff", error);
    };
    if (bothExist(DictionaryPath))
        return true;
    const std::filesystem::path name = std::filesystem::path(DictionaryPath).filename();
    if (name.empty())
        return false;
    for (const std::filesystem::path& folder : dictionaryFolders) {
        const std::string candidate = (folder / name).string();
        if (bothExist(candidate)) {
            DictionaryPath = candidate;
            return true;
        }
    }
    return false;
}

// True means that the word needs no attention, which includes empty words and the time when no
// dictionary is open.
bool SpellChecker::IsWordAccepted(std::string_view word) const
{
    if (!Ready || word.empty())
        return true;
    // The whole word must be a number: 12.5 passes here, 12th goes on to the further checks. The
    // test for a leading digit keeps out "inf" and "nan", which from_chars would read as numbers.
    if (word.front() >= '0' && word.front() <= '9') {
        double value = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (error == std::errc() && end == word.data() + word.size())
            return true;
    }
    if ((Options & IgnoreWithDigits) != 0 && HasDigit(word))
        return true;
    // The numbers are WordCase's results: 2 without small letters, 3 capitalised, 4 mixed.
    const int wordCase = WordCase(word);
    if (((Options & IgnoreCapitalised) != 0 && wordCase == 3) ||
        ((Options & IgnoreMixedCase) != 0 && wordCase == 4) ||
        ((Options & IgnoreAllCapitals) != 0 && wordCase == 2))
        return true;
    const std::string key(word);
    if (IgnoreAll.contains(key) || CustomDict.contains(key))
        return true;
    return EngineAccepts(word);
}

bool SpellChecker::EngineAccepts(std::string_view word) const
{
    // A global check asks about the same place names and common words
    // millions of times; the dictionary's answer never changes while it is
    // open.
    const auto known = verdicts.find(word);
    if (known != verdicts.end())
        return known->second;
    // Only the engine's answer is stored. A word refused once and then added to the custom
    // dictionary is still accepted later, because IsWordAccepted looks in CustomDict before coming
    // here.
    const bool accepted = EngineAcceptsPlain(word);
    verdicts.emplace(std::string(word), accepted);
    return accepted;
}

bool SpellChecker::EngineAcceptsPlain(std::string_view word) const
{
    return engine != nullptr && engine->Check(word);
}

// Custom words that share the word's Double Metaphone code come first, followed by Hunspell's
// suggestions. Without an open dictionary it returns 0 and leaves list untouched; otherwise the
// old contents are discarded.
size_t SpellChecker::Suggest(std::string_view word, std::vector<std::string>& list) const
{
    if (!Ready)
        return 0;
    list.clear();
    const std::string primary = DoubleMetaphonePrimary(word);
    size_t customCount = 0;
    if (!primary.empty()) {
        for (const auto& [customWord, code] : CustomDict) {
            if (list.size() >= MaxCustomSuggestions)
                break;
            if (code != primary)
                continue;
            const size_t before = list.size();
            AddSuggestion(list, customWord);
            customCount += list.size() - before;
        }
    }
    // Relies on Ready, which OpenDictionary sets only after the engine has been created.
    const std::vector<std::string> suggestions = engine->Suggestions(word);
    for (const std::string& suggestion : suggestions)
        AddSuggestion(list, suggestion);
    // Hunspell's suggestions are counted before duplicates are dropped: one custom word and five
    // suggestions, one of them repeating it, return 6 with 5 in list.
    return customCount + suggestions.size();
}

// Changes the list in memory only. A word that is already there also returns true and marks the
// list as modified.
bool SpellChecker::AddCustomWord(std::string_view word)
{
    if (word.empty())
        return false;
    // The file keeps one word per line, ended by the first comma.
    if (std::any_of(word.begin(), word.end(),
                    [](char c) { return c == ',' || c == '\r' || c == '\n' || c == '\0'; }))
        return false;
    std::string code = DoubleMetaphonePrimary(word);
    // ReadCustomFile skips lines with nothing after the comma, so a word stored with an empty code
    // would be lost on the next load.
    if (code.empty())
        code = NoCode;
    CustomDict.emplace(std::string(word), std::move(code));
    CustomDictModified = true;
    return true;
}

// True means that no unsaved change is left, also when there was none to begin with.
bool SpellChecker::SaveCustomDictionary()
{
    if (!CustomDictModified)
        return true;
    // Never replace a file whose words are not in memory.
    if (!customLoaded)
        LoadCustomDictionary();
    // The existing file could not be read, and writing now would destroy the words in it.
    if (!customLoaded) {
        ShowError("ERR_SPELL_BADWRITE_STR");
        return false;
    }
    std::string content;
    for (const auto& [word, code] : CustomDict) {
        content += word;
        content += ',';
        content += code;
        // The last word needs its line end too, because the reader ignores an unfinished line.
        content += "\r\n";
    }
    EnsureFolder(customFolder);
    if (!WriteFileAtomically(CustomDictionaryPath(), content)) {
        ShowError("ERR_SPELL_BADWRITE_STR");
        return false;
    }
    // Cleared only after the write succeeded, so a failure leaves the change pending.
    CustomDictModified = false;
    return true;
}

// Keeps a missing file apart from an unreadable one: the first may be created by a later save, the
// second must not be overwritten.
SpellChecker::FileRead SpellChecker::ReadCustomFile(CUSTOMDICTMAP& entries) const
{
    const std::filesystem::path path = CustomDictionaryPath();
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return error ? FileRead::Unreadable : FileRead::Missing;
    if (!std::filesystem::is_regular_file(path, error))
        return FileRead::Unreadable;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > MaxCustomDictionarySize)
        return FileRead::Unreadable;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return FileRead::Unreadable;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    if (file.bad())
        return FileRead::Unreadable;
    const std::string text = DecodeLegacyText(bytes.str());

    size_t lineStart = 0;
    size_t lineEnd = 0;
    // A last line without a line end is not read: it may be cut short.
    while ((lineEnd = text.find('\n', lineStart)) != std::string::npos) {
        std::string_view line(text.data() + lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const size_t comma = line.find(',');
        // Skips lines without a comma, without a word or without a code. "Smith,SM0" has its comma
        // at 5 and is split there; "Smith," has size 6 and is skipped.
        if (comma == std::string_view::npos || comma == 0 || comma + 1 == line.size())
            continue;
        entries.emplace(std::string(line.substr(0, comma)), std::string(line.substr(comma + 1)));
    }
    return FileRead::Read;
}

void SpellChecker::LoadCustomDictionary()
{
    // Reading again would drop unsaved words. An unmodified list is read afresh on each call and
    // so picks up changes made to the file.
    if (CustomDictModified && customLoaded)
        return;
    CUSTOMDICTMAP entries;
    const FileRead result = ReadCustomFile(entries);
    // customLoaded keeps its value; if it is false, SaveCustomDictionary refuses to write.
    if (result == FileRead::Unreadable)
        return;
    if (CustomDictModified) {
        // Words added before the file was read: keep them, add the file's.
        CustomDict.merge(entries);
    } else if (result == FileRead::Read) {
        CustomDict = std::move(entries);
    }
    // Set for a missing file as well, so that the first save can create it.
    customLoaded = true;
}

// Options apply from the next check on, but a changed DictionaryPath has no effect on an engine
// that is already open.
void SpellChecker::ReadSettings(const IniFile& settings)
{
    Options = static_cast<uint16_t>(settings.ReadInteger(SettingsSection, "Options", 0));
    DictionaryPath = settings.ReadString(SettingsSection, "Dictionary",
                                         DefaultDictionaryPath(dictionaryFolders));
}

// Stores the path in use, which may be one that DictionaryFilesExist found in another folder.
void SpellChecker::WriteSettings(IniFile& settings) const
{
    settings.WriteInteger(SettingsSection, "Options", Options);
    settings.WriteString(SettingsSection, "Dictionary", DictionaryPath);
    settings.UpdateFile();
}

// Gives 1 for perth and for an empty word, 2 for PERTH, 3 for Perth and 4 for McDonald or PErth.
// Only ASCII letters are looked at, so a word without a to z, such as 24-7, also gives 2.
int SpellChecker::WordCase(std::string_view word)
{
    if (word.empty())
        return 1;
    const auto isLower = [](char c) { return c >= 'a' && c <= 'z'; };
    const auto isUpper = [](char c) { return c >= 'A' && c <= 'Z'; };
    const size_t firstLower =
        static_cast<size_t>(std::find_if(word.begin(), word.end(), isLower) - word.begin());
    if (firstLower == word.size())
        return 2;
    if (std::any_of(word.begin() + static_cast<std::ptrdiff_t>(firstLower), word.end(), isUpper))
        return 4;
    // A capital in front means that firstLower is at least 1, so the range is valid. For PErth
    // firstLower is 2 and the E between gives 4; for Perth the range is empty and gives 3.
    if (isUpper(word.front()))
        return std::any_of(word.begin() + 1, word.begin() + static_cast<std::ptrdiff_t>(firstLower),
                           isUpper)
                   ? 4
                   : 3;
    return 1;
}

bool SpellChecker::HasDigit(std::string_view word)
{
    return std::any_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Finds the next word after position and returns where its token ends, to be passed as position in
// the next call, or -1 when no token is left. For the text "Hello," she, with the quotes, it sets
// start 1 and length 5 and returns 8, behind the closing quote.
int SpellChecker::NextWord(std::string_view text, int position, int& length, int& start,
                           std::string& word)
{
    const size_t n = text.size();
    if (n == 0 || n > static_cast<size_t>(INT_MAX) || position < 0 ||
        static_cast<size_t>(position) > n)
        return -1;
    size_t k = static_cast<size_t>(position);
    // The rest of the previous token.
    if (position > 0 && (k >= n || !IsSpellWhitespace(CharAt(text, k)))) {
        // A position returned by the previous call is at whitespace or at the end, so nothing is
        // skipped here; one inside a token moves on to the next.
        while (k < n && !IsSpellWhitespace(CharAt(text, k)))
            k = NextPos(text, k);
    }
    while (k < n && IsSpellWhitespace(CharAt(text, k)))
        k = NextPos(text, k);
    if (k == n)
        return -1;
    // Delimiters include whitespace, so a lone dash is passed over to reach the word behind it. If
    // only punctuation remains, the word comes out empty and the end of the text is returned.
    while (k < n && IsDelimiter(CharAt(text, k)))
        k = NextPos(text, k);
    const size_t wordStart = k;
    while (k < n && !IsSpellWhitespace(CharAt(text, k)))
        k = NextPos(text, k);
    size_t end = k;
    while (end > wordStart && IsDelimiter(CharAt(text, PrevPos(text, end))))
        end = PrevPos(text, end);
    start = static_cast<int>(wordStart);
    length = static_cast<int>(end - wordStart);
    SkipMarkupTags(text, start, length);
    word.assign(text.substr(static_cast<size_t>(start), static_cast<size_t>(length)));
    return static_cast<int>(k);
}

// Takes b, i, u and hr tags off a word from NextWord, which has already trimmed the outer angle
// brackets. A word that is nothing but a tag gets length 0.
void SpellChecker::SkipMarkupTags(std::string_view text, int& start, int& length)
{
    // Gives a null character outside the text, so the tests below can look at neighbours without
    // checking bounds.
    const auto at = [&](long i) -> char {
        return i >= 0 && static_cast<size_t>(i) < text.size() ? text[static_cast<size_t>(i)] : '\0';
    };
    const auto isTagLetter = [](char c) {
        return c == 'b' || c == 'B' || c == 'i' || c == 'I' || c == 'u' || c == 'U';
    };
    const long s = start;
    const long after = s + length;
    if (length == 1 && isTagLetter(at(s)) &&
        ((at(s - 1) == '<' && at(after) == '>') ||
         (at(s - 2) == '<' && at(s - 1) == '/' && at(after) == '>'))) {
        start += 1;
        length = 0;
        return;
    }
    if (length == 2 && (at(s) == 'h' || at(s) == 'H') && (at(s + 1) == 'r' || at(s + 1) == 'R') &&
        at(s - 1) == '<' && at(after) == '>') {
        start += 2;
        length = 0;
        return;
    }
    // For <b>Perth</b> NextWord hands over start 1 and length 10. The opening tag makes that 3 and
    // 8, and the closing tag below reduces the length to 5.
    if (length > 2 && isTagLetter(at(start)) && at(start + 1) == '>' && at(start - 1) == '<') {
        start += 2;
        length -= 2;
    }
    // Computed from the values as changed above. The closing bracket lies just outside the word,
    // at end.
    const long end = start + length;
    if (length > 3 && at(end - 3) == '<' && at(end - 2) == '/' && isTagLetter(at(end - 1)) &&
        at(end) == '>')
        length -= 3;
}

} // namespace kestrin
