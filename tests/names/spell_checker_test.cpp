/*
 * Checks SpellChecker from three sides: the static functions that cut text into words and classify
 * their case, lookups against Hunspell dictionaries, and the custom word file. The tokenizer tests
 * need no files. The fixture tests get a fresh temporary folder each, so they can write
 * dictionaries and custom.dic freely and compare the resulting bytes. A checker accepts every word
 * until OpenDictionary succeeds, so tests that expect a refusal open one first. Messages to the
 * user land in a scripted object, where tests count them.
 */
#include "model/ini_file.h"
#include "names/spell_checker.h"
#include "support/scripted_messages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace kestrin {
namespace {

namespace fs = std::filesystem;

// Tests using this folder need en_US.aff and en_US.dic installed there; otherwise their ASSERT on
// OpenDictionary fails.
const fs::path SystemDictionaries = "/usr/share/hunspell";

// Binary mode keeps \r\n as it is, so the comparisons cover line endings too. A file that cannot
// be opened reads as an empty string.
std::string ReadAll(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Replaces the whole content but creates no folders, and a failed write is not reported, so the
// parent folder must exist beforehand.
void WriteAll(const fs::path& path, std::string_view bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
}

class SpellCheckerTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        // Process id and test name together keep tests running in parallel out of each other's
        // folders.
        folder = fs::temp_directory_path() /
                 ("kestrin_spell_" + std::to_string(::getpid()) + "_" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        // A crashed run never reaches TearDown, and its process id may come round again, so
        // leftovers are cleared first.
        fs::remove_all(folder);
        fs::create_directories(folder / "user");
        fs::create_directories(folder / "dicts");
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path UserFolder() const { return folder / "user"; }
    // The checker gets only the folder; the file name is its own choice, and this must match it.
    fs::path CustomFile() const { return UserFolder() / "custom.dic"; }

    // A small dictionary in Latin-1, to see words converted to and from it.
    std::string WriteTinyDictionary() const
    {
        // The base path has no extension, which is the form DictionaryPath takes; .aff and .dic
        // are appended to it.
        const fs::path base = folder / "dicts" / "tiny";
        // \xE9 is é as a single Latin-1 byte. Listing it in TRY lets Hunspell put it in place of
        // another letter, which turns "cafe" into the suggestion "café".
        WriteAll(base.string() + ".aff", "SET ISO8859-1\nTRY esianrtolcdugmphbyfvkwz\xE9\n");
        // The first line of a .dic file is its word count.
        WriteAll(base.string() + ".dic", "3\ncaf\xE9\nhouse\ngarden\n");
        return base.string();
    }

    fs::path folder;
    ScriptedMessages messages;
};

struct Token
{
    std::string Word;
    int Start;
};

// Feeds each returned position back into NextWord until it is negative; length, start and word are
// outputs of the call. The word is copied into the list because the next call overwrites it.
std::vector<Token> Tokens(std::string_view text)
{
    std::vector<Token> tokens;
    int position = 0;
    int length = 0;
    int start = 0;
    std::string word;
    while ((position = SpellChecker::NextWord(text, position, length, start, word)) >= 0) {
        // The word must be the exact slice of the text at start and length, since callers use
        // those two numbers to replace it in place.
        EXPECT_EQ(word, text.substr(static_cast<size_t>(start), static_cast<size_t>(length)));
        tokens.push_back({word, start});
    }
    return tokens;
}

std::vector<std::string> Words(std::string_view text)
{
    std::vector<std::string> words;
    for (const Token& token : Tokens(text))
        words.push_back(token.Word);
    return words;
}

using WordList = std::vector<std::string>;

// A run of characters between blanks gives one word even when stripping leaves nothing of it: "end
// ..." gives "end" and "". Callers must therefore cope with empty words. Text made of blanks alone
// gives none. The literal with the euro sign is split so that the following 5 is not read as part
// of the hex escape.
TEST(SpellTokenizer, FindsTheWordsOfATextWithoutPunctuationOrMarkup)
{
    EXPECT_EQ(Words("ab c"), (WordList{"ab", "c"}));
    EXPECT_EQ(Words("(Smith's)"), (WordList{"Smith's"}));
    EXPECT_EQ(Words("<b>Word</b>"), (WordList{"Word"}));
    EXPECT_EQ(Words("<hr> next"), (WordList{"", "next"}));
    EXPECT_EQ(Words("<i>one two</i> </u>"), (WordList{"one", "two", ""}));
    EXPECT_EQ(Words("end ..."), (WordList{"end", ""}));
    EXPECT_EQ(Words("  \t\r\n"), WordList{});
    EXPECT_EQ(Words(""), WordList{});
    // No-break space separates, € and ¿ are punctuation; é is a letter.
    EXPECT_EQ(Words("caf\xC3\xA9\xC2\xA0\xE2\x82\xAC"
                    "5 \xC2\xBFQu\xC3\xA9?"),
              (WordList{"caf\xC3\xA9", "5", "Qu\xC3\xA9"}));
}

// In "été (Jones)" each é takes two bytes, so the first word covers bytes 0 to 4, the blank is 5,
// the bracket 6 and J is 7. Counted in characters it would be 5.
TEST(SpellTokenizer, PositionsAreByteOffsetsIntoTheText)
{
    const std::vector<Token> tokens = Tokens("\xC3\xA9t\xC3\xA9 (Jones)");
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0].Start, 0);
    EXPECT_EQ(tokens[1].Start, 7);
    int length = 0;
    int start = 0;
    std::string word;
    // A position beyond the end, here 4 in a text of 3 bytes, gives -1 like a text with no more
    // words.
    EXPECT_EQ(SpellChecker::NextWord("abc", 4, length, start, word), -1);
}

// 1 stands for no capitals, the empty word included, 2 for no small letters, so digits alone count
// here, 3 for a leading capital followed by small letters, and 4 for any other mixture.
TEST(SpellTokenizer, WordCases)
{
    const std::pair<const char*, int> cases[] = {{"", 1},       {"word", 1},  {"ASAP", 2},
                                                 {"123", 2},    {"Samoa", 3}, {"McDonald", 4},
                                                 {"MOSTly", 4}, {"eBay", 4}};
    for (const auto& [word, wordCase] : cases)
        EXPECT_EQ(SpellChecker::WordCase(word), wordCase) << word;
}

TEST_F(SpellCheckerTest, ChecksAndSuggestsWithTheRealDictionary)
{
    SpellChecker checker(messages, UserFolder(), {SystemDictionaries});
    EXPECT_TRUE(checker.IsWordAccepted("helo")) << "not ready: everything passes";
    checker.DictionaryPath = (SystemDictionaries / "en_US").string();
    ASSERT_TRUE(checker.OpenDictionary());
    EXPECT_TRUE(checker.IsWordAccepted("hello"));
    EXPECT_FALSE(checker.IsWordAccepted("helo"));
    // Plain numbers pass without being in the dictionary, with a decimal point too, but digits
    // mixed with letters do not.
    EXPECT_TRUE(checker.IsWordAccepted("2016"));
    EXPECT_TRUE(checker.IsWordAccepted("1.5"));
    EXPECT_FALSE(checker.IsWordAccepted("abc123"));
    std::vector<std::string> list = {"old"};
    EXPECT_GT(checker.Suggest("helo", list), 0u);
    EXPECT_NE(std::find(list.begin(), list.end(), "hello"), list.end());
    EXPECT_TRUE(messages.Messages().empty());
}

// The words are nonsense, so nothing but the option can make them pass. Each is refused with all
// options off and then accepted with its own bit alone, which shows that the bits work
// independently.
TEST_F(SpellCheckerTest, OptionsAcceptKindsOfWords)
{
    SpellChecker checker(messages, UserFolder(), {SystemDictionaries});
    checker.DictionaryPath = (SystemDictionaries / "en_US").string();
    ASSERT_TRUE(checker.OpenDictionary());
    const struct
    {
        const char* Word;
        uint16_t Option;
    } cases[] = {{"QXZW", SpellChecker::IgnoreAllCapitals},
                 {"Qxzwv", SpellChecker::IgnoreCapitalised},
                 {"QxZwv", SpellChecker::IgnoreMixedCase},
                 {"qxz9", SpellChecker::IgnoreWithDigits}};
    for (const auto& c : cases) {
        checker.Options = 0;
        EXPECT_FALSE(checker.IsWordAccepted(c.Word)) << c.Word;
        checker.Options = c.Option;
        EXPECT_TRUE(checker.IsWordAccepted(c.Word)) << c.Word;
    }
    checker.Options = 0;
    checker.IgnoreAll.insert("qxzwv");
    EXPECT_TRUE(checker.IsWordAccepted("qxzwv"));
    EXPECT_FALSE(checker.IsWordAccepted("Qxzwv")) << "ignored words are exact";
}

// Callers pass UTF-8 while the dictionary holds Latin-1: é arrives as C3 A9 and must be looked up
// as E9. A word that cannot be converted is refused rather than passed. Suggestions take the way
// back and must be UTF-8 again.
TEST_F(SpellCheckerTest, WordsAreConvertedToAndFromTheDictionaryEncoding)
{
    SpellChecker checker(messages, UserFolder(), {});
    checker.DictionaryPath = WriteTinyDictionary();
    ASSERT_TRUE(checker.OpenDictionary());
    EXPECT_TRUE(checker.IsWordAccepted("caf\xC3\xA9"));
    EXPECT_TRUE(checker.IsWordAccepted("garden"));
    EXPECT_FALSE(checker.IsWordAccepted("gardne"));
    EXPECT_FALSE(checker.IsWordAccepted("caf\xE2\x82\xAC")) << "€ has no place in Latin-1";
    std::vector<std::string> list;
    checker.Suggest("cafe", list);
    EXPECT_NE(std::find(list.begin(), list.end(), "caf\xC3\xA9"), list.end());
}

// A dictionary that is not there makes OpenDictionary return false without a message, leaving it
// to the caller to tell the user. Compare the broken dictionary below, where the checker itself
// speaks.
TEST_F(SpellCheckerTest, MissingDictionaryIsReportedToTheCaller)
{
    SpellChecker checker(messages, UserFolder(), {folder / "dicts"});
    checker.DictionaryPath = (folder / "nowhere" / "xx_XX").string();
    EXPECT_FALSE(checker.DictionaryFilesExist());
    EXPECT_FALSE(checker.OpenDictionary());
    EXPECT_FALSE(checker.Ready);
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(SpellCheckerTest, UnusableDictionaryGivesAnErrorNotACrash)
{
    const fs::path base = folder / "dicts" / "broken";
    // Tries two kinds of useless word list: an empty file, and one with a count but no words.
    for (const std::string& dic : {std::string(), std::string("1\n")}) {
        WriteAll(base.string() + ".aff", "\x01\x02garbage\n");
        WriteAll(base.string() + ".dic", dic);
        SpellChecker checker(messages, UserFolder(), {});
        checker.DictionaryPath = base.string();
        EXPECT_TRUE(checker.DictionaryFilesExist());
        // Both rounds share one message object, so without this the second round would count two
        // messages.
        messages.Clear();
        EXPECT_FALSE(checker.OpenDictionary());
        EXPECT_FALSE(checker.Ready);
        EXPECT_TRUE(checker.IsWordAccepted("anything"));
        ASSERT_EQ(messages.Messages().size(), 1u);
        EXPECT_EQ(messages.LastText(),
                  "Cannot initialise the spelling checker.\nSpell-checking will not be available.");
    }
}

// DictionaryFilesExist does more than ask: when the stored path leads nowhere, it looks for the
// same file name in the given folders and rewrites DictionaryPath to the match. The first folder
// here was never created, so the search must pass over missing ones.
TEST_F(SpellCheckerTest, DictionaryOfTheSameNameIsFoundInTheDictionaryFolders)
{
    const std::string tiny = WriteTinyDictionary();
    SpellChecker checker(messages, UserFolder(), {folder / "empty", folder / "dicts"});
    checker.DictionaryPath = "/old/program/folder/tiny";
    EXPECT_TRUE(checker.DictionaryFilesExist());
    EXPECT_EQ(checker.DictionaryPath, tiny);
}

// Empty files are enough, as the choice is made without opening a dictionary. The result again
// lacks the extension.
TEST_F(SpellCheckerTest, DefaultDictionaryIsTheClosestInstalledEnglish)
{
    for (const char* name : {"en_US", "en_GB"}) {
        WriteAll(folder / "dicts" / (std::string(name) + ".aff"), "");
        WriteAll(folder / "dicts" / (std::string(name) + ".dic"), "");
    }
    EXPECT_EQ(SpellChecker::DefaultDictionaryPath({folder / "dicts"}),
              (folder / "dicts" / "en_GB").string());
}

TEST_F(SpellCheckerTest, CustomDictionaryFileRules)
{
    // Each line tries one rule. The second Smith loses to the first; "a,b,c" splits at the first
    // comma into "a" and "b,c"; a line with an empty word, an empty code or no comma is skipped;
    // \n alone ends a line as well as \r\n. "Last,LST" is dropped because no line end follows it.
    WriteAll(CustomFile(),
             "Smith,SM0\r\nSmith,XXX\r\na,b,c\r\n,x\r\ny,\r\nnocomma\r\nJones,JNS\nLast,LST");
    SpellChecker checker(messages, UserFolder(), {});
    checker.LoadCustomDictionary();
    EXPECT_EQ(checker.CustomDict,
              (CUSTOMDICTMAP{{"Smith", "SM0"}, {"a", "b,c"}, {"Jones", "JNS"}}));
    EXPECT_FALSE(checker.CustomDictModified);

    // "W" yields no sound code, and the file then shows $$$$ in its place, since an entry with an
    // empty code would be skipped on the next load.
    EXPECT_TRUE(checker.AddCustomWord("W"));
    EXPECT_TRUE(checker.AddCustomWord("Smith")); // keeps its code
    EXPECT_TRUE(checker.AddCustomWord("Brown"));
    EXPECT_TRUE(checker.SaveCustomDictionary());
    // Entries are written in byte order, which puts "a" after all the capitals, and every line
    // ends in \r\n, even Jones, which was read with \n alone.
    EXPECT_EQ(ReadAll(CustomFile()), "Brown,PRN\r\nJones,JNS\r\nSmith,SM0\r\nW,$$$$\r\na,b,c\r\n");
    EXPECT_FALSE(checker.CustomDictModified);
}

// The comma and the line end are the file's own separators. Saved as a word, "Jones,Smith" would
// come back as Jones with a code beginning "Smith", so such words are turned down before they
// reach the map.
TEST_F(SpellCheckerTest, CustomWordsCannotBreakTheFile)
{
    SpellChecker checker(messages, UserFolder(), {});
    EXPECT_FALSE(checker.AddCustomWord("Jones,Smith"));
    EXPECT_FALSE(checker.AddCustomWord("two\nlines"));
    EXPECT_FALSE(checker.AddCustomWord(""));
    EXPECT_TRUE(checker.CustomDict.empty());
    EXPECT_FALSE(checker.CustomDictModified);
}

TEST_F(SpellCheckerTest, UnsavedCustomWordsSurviveReopeningAndClosing)
{
    WriteAll(CustomFile(), "Old,ALT\r\n");
    SpellChecker checker(messages, UserFolder(), {});
    checker.DictionaryPath = (folder / "missing").string();
    // The result is ignored on purpose: the main dictionary is missing, yet the custom words must
    // load.
    checker.OpenDictionary();
    ASSERT_TRUE(checker.AddCustomWord("Newword"));
    // Opening again reads the file, which must not drop the new word.
    checker.OpenDictionary();
    EXPECT_TRUE(checker.CustomDict.contains("Newword"));
    EXPECT_TRUE(checker.CustomDict.contains("Old"));
    // The main dictionary never opened; the word is saved all the same.
    checker.CloseDictionary();
    EXPECT_EQ(ReadAll(CustomFile()), "Newword,NRT\r\nOld,ALT\r\n");
    EXPECT_TRUE(checker.CustomDict.empty());
}

// Saving reads the file first if that has not happened yet, so Old survives. For a word on both
// sides the one in memory wins: Brown gets PRN, not XXX.
TEST_F(SpellCheckerTest, WordsAddedBeforeTheFileWasReadAreMergedWithIt)
{
    WriteAll(CustomFile(), "Old,ALT\r\nBrown,XXX\r\n");
    SpellChecker checker(messages, UserFolder(), {});
    ASSERT_TRUE(checker.AddCustomWord("Brown"));
    ASSERT_TRUE(checker.SaveCustomDictionary());
    EXPECT_EQ(ReadAll(CustomFile()), "Brown,PRN\r\nOld,ALT\r\n");
}

TEST_F(SpellCheckerTest, UnreadableFileIsNeverReplaced)
{
    // A directory that is not empty stands where the file should be. It can neither be read as a
    // file nor replaced by one, whatever rights the tests run with.
    fs::create_directories(CustomFile() / "inner");
    SpellChecker checker(messages, UserFolder(), {});
    checker.LoadCustomDictionary();
    ASSERT_TRUE(checker.AddCustomWord("Keep"));
    EXPECT_FALSE(checker.SaveCustomDictionary());
    EXPECT_EQ(messages.Messages().size(), 1u);
    EXPECT_TRUE(fs::is_directory(CustomFile() / "inner"));
    // The flag stays set, so the word still counts as unsaved and a later save can try again.
    EXPECT_TRUE(checker.CustomDictModified);
}

TEST_F(SpellCheckerTest, FailedSaveKeepsTheOldFileAndTheWords)
{
    // A custom folder that is a file: nothing can be written below it.
    const fs::path blocked = folder / "blocked";
    WriteAll(blocked, "x");
    SpellChecker checker(messages, blocked, {});
    ASSERT_TRUE(checker.AddCustomWord("Keep"));
    // Closing normally saves and then empties the map. When the save fails the words must stay, as
    // memory holds the only copy.
    checker.CloseDictionary();
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].Kind, MkError);
    EXPECT_TRUE(checker.CustomDict.contains("Keep"));
    EXPECT_TRUE(checker.CustomDictModified);
    EXPECT_EQ(ReadAll(blocked), "x");
}

TEST_F(SpellCheckerTest, CustomWordsThatSoundAlikeAreSuggestedFirst)
{
    SpellChecker checker(messages, UserFolder(), {});
    checker.DictionaryPath = WriteTinyDictionary();
    ASSERT_TRUE(checker.OpenDictionary());
    // Eighteen custom words coding like "hous" (HS), and one that does not.
    for (const char* word :
         {"Hausa", "Hose", "Hoos", "Huss", "Hase", "Hees", "Hiss", "Hoss", "Hyss", "Haus", "Heis",
          "Hues", "Hoys", "Haas", "Hoes", "Hasse", "Hosea", "Husa"})
        checker.AddCustomWord(word);
    checker.AddCustomWord("Garten");
    std::vector<std::string> list;
    const size_t count = checker.Suggest("hous", list);
    ASSERT_GE(list.size(), 16u);
    // Looking up each suggestion with at() also proves that it is a custom word, because at()
    // throws for anything else. The size check above keeps list[i] in range.
    for (size_t i = 0; i < 15; ++i)
        EXPECT_EQ(checker.CustomDict.at(list[i]), "HS") << list[i];
    EXPECT_EQ(std::find(list.begin(), list.end(), "Garten"), list.end());
    // The search starts at index 15, so "house" from the main dictionary has to come after the
    // fifteen custom words.
    EXPECT_NE(std::find(list.begin() + 15, list.end(), "house"), list.end());
    EXPECT_GE(count, 16u);
}

TEST_F(SpellCheckerTest, SettingsRoundTrip)
{
    IniFile settings(folder / "Kestrin.ini");
    SpellChecker checker(messages, UserFolder(), {});
    checker.Options = SpellChecker::IgnoreMixedCase | SpellChecker::IgnoreWithDigits;
    checker.DictionaryPath = "/some/where/en_AU";
    checker.CloseDictionary(&settings);
    // A second object on the same file, made while the first still lives, so the values must
    // already be on disk when CloseDictionary returns.
    IniFile reread(folder / "Kestrin.ini");
    SpellChecker other(messages, UserFolder(), {});
    other.ReadSettings(reread);
    // The plain number pins the stored bits: a renumbering of the options would change the meaning
    // of existing settings files.
    EXPECT_EQ(other.Options, 0x18);
    EXPECT_EQ(other.DictionaryPath, "/some/where/en_AU");
}

} // namespace
} // namespace kestrin
