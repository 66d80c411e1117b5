#pragma once

// The spelling checker's engine: the main dictionary (a MySpell .aff/.dic
// pair read by Hunspell), the user's custom dictionary "custom.dic", the
// words ignored or replaced until the checker closes, the option bits, the
// decision whether a word is acceptable, the suggestions, and the tokenizer
// that finds the words of a text. The spelling windows drive it.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kestrin {

class IniFile;
class MessageSink;

// Ordered by bytes, case-sensitive.
using CUSTOMDICTMAP = std::map<std::string, std::string>; // word -> Double Metaphone primary code
using IGNORESET = std::set<std::string>;

class SpellChecker
{
  public:
    // Option bits.
    static constexpr uint16_t IgnoreCapitalised = 0x02; // first letter a capital, no other capital
    static constexpr uint16_t IgnoreAllCapitals = 0x04; // no lower-case letter
    static constexpr uint16_t IgnoreMixedCase = 0x08;
    static constexpr uint16_t IgnoreWithDigits = 0x10;

    static constexpr std::string_view CustomDictionaryName = "custom.dic";
    static constexpr std::string_view NoCode =
        "$$$$"; // the code of a word whose primary code is empty
    static constexpr size_t MaxCustomSuggestions = 15;

    // customFolder holds custom.dic (the user's data folder); dictionaryFolders
    // are searched, in order, for a dictionary named in the settings that is
    // not found at its own path. Errors are shown through messages.
    SpellChecker(MessageSink& messages, std::filesystem::path customFolder,
                 std::vector<std::filesystem::path> dictionaryFolders);
    ~SpellChecker();
    SpellChecker(const SpellChecker&) = delete;
    SpellChecker& operator=(const SpellChecker&) = delete;

    // The folders where Linux keeps Hunspell and MySpell dictionaries.
    static std::vector<std::filesystem::path> SystemDictionaryFolders();
    // The installed English dictionary closest to Australian and New Zealand
    // English, searched in the folders; a path in the first folder when none
    // is installed, so that DictionaryFilesExist reports it missing.
    static std::string DefaultDictionaryPath(const std::vector<std::filesystem::path>& folders);

    // Reads the custom dictionary, then makes the main dictionary ready.
    // False without a message when the dictionary files are missing (the
    // caller says which message); false after an error box when the files
    // are there but unusable.
    bool OpenDictionary();
    // Releases the main dictionary and the session lists, saves the custom
    // dictionary and writes the settings when given.
    void CloseDictionary(IniFile* settings = nullptr);
    // True when both files of DictionaryPath exist; otherwise looks for a
    // dictionary of the same name in the dictionary folders and takes it.
    bool DictionaryFilesExist();

    bool IsWordAccepted(std::string_view word) const;
    // The main dictionary's own verdict on a word, remembered while the
    // dictionary stays open; EngineAcceptsPlain asks the dictionary every
    // time. False when it is not open.
    bool EngineAccepts(std::string_view word) const;
    bool EngineAcceptsPlain(std::string_view word) const;
    // Custom words that sound alike first, then the main dictionary's; the
    // number of custom words listed plus the number of the dictionary's
    // suggestions. 0 and the list untouched when not ready.
    size_t Suggest(std::string_view word, std::vector<std::string>& list) const;

    // Adds a word with its code; false (nothing added) for an empty word or
    // one that the file cannot hold: a comma would split it and a line break
    // would end its line.
    bool AddCustomWord(std::string_view word);
    // Writes custom.dic when the custom dictionary was changed. On failure an
    // error box; the words stay in memory, still marked as changed.
    bool SaveCustomDictionary();
    // Replaces the custom dictionary by the file's entries, unless it holds
    // changes not yet saved: those are newer than the file and are kept (and
    // words added before the file was ever read are merged with its
    // entries).
    void LoadCustomDictionary();
    std::filesystem::path CustomDictionaryPath() const;

    void ReadSettings(const IniFile& settings);
    // Writes the two keys and updates the file; failures are ignored.
    void WriteSettings(IniFile& settings) const;

    // The next token of text from position (0 or the previous result):
    // start and length of its word in bytes (length 0 for punctuation only),
    // the word itself, and the position after the token; -1 at the end.
    static int NextWord(std::string_view text, int position, int& length, int& start,
                        std::string& word);
    // Keeps the inline markup tags <b> </b> <i> </i> <u> </u> <hr> out of a
    // word found at start with length.
    static void SkipMarkupTags(std::string_view text, int& start, int& length);
    // 1 empty or plain, 2 no lower-case letter, 3 capitalised, 4 mixed case.
    static int WordCase(std::string_view word);
    static bool HasDigit(std::string_view word);

    CUSTOMDICTMAP CustomDict;
    std::map<std::string, std::string> ReplaceAll; // wrong word -> replacement
    IGNORESET IgnoreAll;
    bool Ready = false;
    bool CustomDictModified = false;
    uint16_t Options = 0;
    std::string DictionaryPath; // without extension
    bool StopRequested = false;

  private:
    class Engine;

    bool CreateEngine();
    enum class FileRead { Missing, Read, Unreadable };
    FileRead ReadCustomFile(CUSTOMDICTMAP& entries) const;

    void ShowError(std::string_view key) const;

    MessageSink& messages;
    std::filesystem::path customFolder;
    std::vector<std::filesystem::path> dictionaryFolders;
    std::unique_ptr<Engine> engine;
    // Verdicts of the open dictionary, by word.
    struct WordHash
    {
        using is_transparent = void;
        size_t operator()(std::string_view word) const
        {
            return std::hash<std::string_view>{}(word);
        }
    };
    mutable std::unordered_map<std::string, bool, WordHash, std::equal_to<>> verdicts;
    // CustomDict holds the file's entries (or there is no file), so saving
    // it loses nothing.
    bool customLoaded = false;
};

} // namespace kestrin
