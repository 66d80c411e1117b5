/*
 * Drives SpellWalk through short texts with a five-word dictionary. Next moves to the next refused
 * word and Answer applies a decision to it, in turn, until Next returns false. Decisions meant to
 * last, such as words to ignore, replacements, custom words and the stop request, are kept in the
 * checker and not in the walk, so later walks with the same checker see them. The last test covers
 * the verdicts the checker remembers for words.
 */
#include "names/spell_walk.h"

#include "support/format_checks.h"
#include "support/scripted_messages.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

namespace fs = std::filesystem;
using namespace test;

// Five words, in UTF-8.
class SpellWalkTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        fs::create_directories(folder.Path() / "user");
        const fs::path base = folder.Path() / "five";
        WriteWholeFile(base.string() + ".aff", "SET UTF-8\nTRY esianrtolcdugmphbyfvkwz\n");
        WriteWholeFile(base.string() + ".dic", "5\nthe\ncat\nsat\ncaf\xC3\xA9\nmat\n");
        checker.DictionaryPath = base.string();
        // An unopened checker accepts everything, and then no walk would ever stop; hence ASSERT.
        ASSERT_TRUE(checker.OpenDictionary());
    }

    // The views are not copies, so steps must be built from literals or from strings that outlive
    // the run.
    struct Step
    {
        std::string_view expectWord;
        SpellAnswer answer;
        std::string_view replacement = {};
    };

    // Walks text answering each refused word in turn; the words shown are
    // checked against the script.
    SpellWalk Run(std::string_view text, const std::vector<Step>& steps)
    {
        SpellWalk walk(checker, std::string(text));
        for (const Step& step : steps) {
            EXPECT_TRUE(walk.Next()) << "expected " << step.expectWord;
            EXPECT_EQ(walk.Current().Word, step.expectWord);
            walk.Answer(step.answer, step.replacement);
        }
        // After the last step no refused word may be left, so a script has to list every stop and
        // an unexpected one fails here.
        EXPECT_FALSE(walk.Next()) << "stopped at " << walk.Current().Word;
        return walk;
    }

    TempFolder folder;
    ScriptedMessages messages;
    // Must stay below folder and messages: members are built in order of declaration, and this
    // initialiser uses both.
    SpellChecker checker{messages, folder.Path() / "user", {}};
};

TEST_F(SpellWalkTest, AnswersGiveTheFinalTextAndTheModifiedDecision)
{
    struct Case
    {
        const char* name;
        std::string_view text;
        std::vector<Step> steps;
        std::string_view finalText;
        // Expected SetsModified, kept apart from whether the text differs, which is worked out
        // from text and finalText below.
        bool modified;
        bool refused;
    };
    // A replacement shifts the rest of the text, and the walk has to follow: in "thee catt" the
    // second word starts at 5, but at 4 once "thee" has become "the". Replacing by nothing removes
    // only the word, so both blanks around "xx" stay. Where fewer steps than misspelt words are
    // listed, the answer either covers the later ones or ends the walk.
    const Case cases[] = {
        {"nothing refused", "the cat sat", {}, "the cat sat", false, false},
        {"ignore once",
         "teh cat teh",
         {{"teh", SpellAnswer::Ignore}, {"teh", SpellAnswer::Ignore}},
         "teh cat teh",
         false,
         true},
        {"always ignore",
         "teh cat teh",
         {{"teh", SpellAnswer::AlwaysIgnore}},
         "teh cat teh",
         false,
         true},
        {"replace longer",
         "teh cat",
         {{"teh", SpellAnswer::Replace, "there"}},
         "there cat",
         true,
         true},
        {"replace shorter then next",
         "thee catt",
         {{"thee", SpellAnswer::Replace, "the"}, {"catt", SpellAnswer::Replace, "cat"}},
         "the cat",
         true,
         true},
        {"replace by nothing",
         "the xx cat",
         {{"xx", SpellAnswer::Replace, ""}},
         "the  cat",
         true,
         true},
        {"always replace reaches later words",
         "teh cat, (teh) teh.",
         {{"teh", SpellAnswer::AlwaysReplace, "the"}},
         "the cat, (the) the.",
         true,
         true},
        {"accented word and markup",
         "<b>cafe</b> caf\xC3\xA9\nteh",
         {{"cafe", SpellAnswer::Replace, "caf\xC3\xA9"}, {"teh", SpellAnswer::Ignore}},
         "<b>caf\xC3\xA9</b> caf\xC3\xA9\nteh",
         true,
         true},
        {"done stops", "teh xx yy", {{"teh", SpellAnswer::Done}}, "teh xx yy", false, true},
        {"escape stops", "teh xx", {{"teh", SpellAnswer::Escape}}, "teh xx", false, true},
        {"accept and add",
         "zork cat zork",
         {{"zork", SpellAnswer::AcceptAndAdd}},
         "zork cat zork",
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one checker. Without this reset the replacement of "teh" from one case
        // would silently correct the "teh" of the next, which then would not stop where its script
        // expects.
        checker.IgnoreAll.clear();
        checker.ReplaceAll.clear();
        checker.CustomDict.clear();
        checker.StopRequested = false;
        const SpellWalk walk = Run(c.text, c.steps);
        EXPECT_EQ(walk.Text(), c.finalText);
        EXPECT_EQ(walk.SetsModified(), c.modified);
        EXPECT_EQ(walk.Changed(), c.finalText != c.text);
        EXPECT_EQ(walk.RefusedAny(), c.refused);
    }
}

TEST_F(SpellWalkTest, AlwaysReplaceReachesLaterTextsWithoutStoppingAndReportsPlaces)
{
    // This walk is run only to leave the replacement of "teh" behind in the checker.
    Run("teh", {{"teh", SpellAnswer::AlwaysReplace, "the"}});
    SpellWalk later(checker, "x teh caf\xC3\xA9 teh");
    std::vector<std::tuple<int, int, std::string>> replaced;
    later.OnReplace = [&](int start, int length, std::string_view with) {
        replaced.emplace_back(start, length, std::string(with));
    };
    EXPECT_TRUE(later.Next());
    EXPECT_EQ(later.Current().Word, "x");
    later.Answer(SpellAnswer::Ignore);
    EXPECT_FALSE(later.Next());
    EXPECT_EQ(later.Text(), "x the caf\xC3\xA9 the");
    EXPECT_TRUE(later.Changed());
    // The text changed, but only through a replacement remembered from an earlier walk and not
    // through an answer given in this one, so SetsModified stays false.
    EXPECT_FALSE(later.SetsModified());
    // Places are byte offsets with the length of the old word. In "x teh café teh" the é fills
    // bytes 9 and 10 and the blank is 11, so the last word starts at 12, not at 11 as in
    // characters.
    EXPECT_EQ(replaced,
              (std::vector<std::tuple<int, int, std::string>>{{2, 3, "the"}, {12, 3, "the"}}));
}

TEST_F(SpellWalkTest, StopAndPositionsAndCustomWord)
{
    SpellWalk walk(checker, "cat teh mat");
    ASSERT_TRUE(walk.Next());
    EXPECT_EQ(walk.Current().Start, 4);
    EXPECT_EQ(walk.Current().Length, 3);
    // Position is the end of the refused word, 4 + 3. After "there" goes in it becomes 4 + 5 = 9,
    // so the walk resumes behind the new text and does not check the replacement.
    EXPECT_EQ(walk.Position(), 7);
    walk.Answer(SpellAnswer::Replace, "there");
    EXPECT_EQ(walk.Position(), 9);
    walk.Answer(SpellAnswer::Done);
    EXPECT_FALSE(walk.Next());
    EXPECT_TRUE(checker.StopRequested);
    EXPECT_TRUE(walk.Stopped());

    // The stop request lives in the checker and outlasts the walk, so it is taken back before the
    // next one.
    checker.StopRequested = false;
    Run("zork", {{"zork", SpellAnswer::AcceptAndAdd}});
    EXPECT_TRUE(checker.CustomDict.count("zork"));
    EXPECT_FALSE(HasRefusedWord(checker, "zork cat"));
    EXPECT_TRUE(HasRefusedWord(checker, "cat dgo"));
}

TEST_F(SpellWalkTest, RememberedVerdictsMatchTheDictionaryAndEndWithIt)
{
    const std::vector<std::string> words{"the", "teh", "caf\xC3\xA9", "cafe", "Cat", "mat", ""};
    // The second pass asks for the same words again, so that remembered verdicts are compared with
    // the plain lookup as well as fresh ones. The list includes accents, a capital and the empty
    // word.
    for (int pass = 0; pass < 2; ++pass) {
        for (const std::string& word : words)
            EXPECT_EQ(checker.EngineAccepts(word), checker.EngineAcceptsPlain(word)) << word;
    }
    // Makes sure that a positive verdict for "mat" is remembered just before the dictionary
    // changes.
    EXPECT_TRUE(checker.EngineAccepts("mat"));
    const fs::path other = folder.Path() / "other";
    WriteWholeFile(other.string() + ".aff", "SET UTF-8\n");
    WriteWholeFile(other.string() + ".dic", "1\nteh\n");
    // The new dictionary knows only "teh", so both verdicts must turn round. One kept from the old
    // dictionary would show up here.
    checker.CloseDictionary();
    checker.DictionaryPath = other.string();
    ASSERT_TRUE(checker.OpenDictionary());
    EXPECT_FALSE(checker.EngineAccepts("mat"));
    EXPECT_TRUE(checker.EngineAccepts("teh"));
}

} // namespace
} // namespace kestrin
