/*
 * Runs the global spell check over a small store and then looks at which fields changed, what the
 * host was shown and how a stop ends the run. The fixture writes a five-word dictionary to a
 * temporary folder and fills the store with texts containing "teh", which that dictionary lacks. A
 * scripted host takes the place of the dialog and makes the corrections. The last two tests use
 * the same checker for editing the custom dictionary and for changing options.
 */
#include "names/global_spell_check.h"

#include "model/code_tables.h"
#include "names/spelling_options_logic.h"
#include "support/format_checks.h"
#include "support/scripted_messages.h"
#include "support/store_builder.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

namespace fs = std::filesystem;
using namespace test;

// Corrects "teh" to "the" in every field it is given; asks to stop after a
// chosen number of fields.
class ScriptedHost final : public GlobalSpellHost
{
  public:
    explicit ScriptedHost(SpellChecker& checker) : checker(checker) {}

    void Step(std::string_view context) override { Contexts.emplace_back(context); }
    void ShowField(std::string_view label) override { Labels.emplace_back(label); }
    bool Aborted() override { return false; }
    bool CheckField(std::string& text, bool markup) override
    {
        // Recorded before the correction, so Checked holds each text as it was handed over. Its
        // size is also the count that StopAfter is compared with.
        Checked.emplace_back(text, markup);
        // The stop goes through the checker's flag, since Aborted() answers false here. The
        // current field is still corrected and reported.
        if (static_cast<int>(Checked.size()) == StopAfter)
            checker.StopRequested = true;
        bool replaced = false;
        // Each search starts again from the front and ends once no "teh" is left; "the" cannot
        // bring a new one. The loop's step sets replaced, so it stays false when nothing was
        // found.
        for (size_t at; (at = text.find("teh")) != std::string::npos; replaced = true)
            text.replace(at, 3, "the");
        return replaced;
    }

    // Borrowed, so the checker must outlive the host.
    SpellChecker& checker;
    // The count of checked fields never equals -1, so by default no stop is requested.
    int StopAfter = -1;
    std::vector<std::string> Contexts;
    std::vector<std::string> Labels;
    std::vector<std::pair<std::string, bool>> Checked;
};

class GlobalSpellCheckTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        // The checker is given this folder for its user files; custom.dic is later read back from
        // here.
        fs::create_directories(folder.Path() / "user");
        const fs::path base = folder.Path() / "five";
        WriteWholeFile(base.string() + ".aff", "SET UTF-8\n");
        // The first line is the word count that the .dic format expects, not a word.
        WriteWholeFile(base.string() + ".dic", "5\nthe\ncat\nsat\nmat\nAnn\n");
        checker.DictionaryPath = base.string();
        ASSERT_TRUE(checker.OpenDictionary());

        BuildStore();
        // Cleared after the store is built, so that Modified() in a test tells of the check's own
        // changes.
        database.SetModified(false);
    }

    void BuildStore()
    {
        EditScope scope(database);
        StoreBuilder b(scope.Store());
        ann = b.Woman("cat", "teh");
        const RecordId fam = b.Family(ann, 0);
        GenFact& named = b.Fact(ann, codes::PersonalUserDefined, {}, "teh mat");
        named.Detail = "sat teh";
        // The detail must be set first, because this call wraps it behind a type marker. The
        // outcome is "##_USERTYPE=teh cat_##sat teh", with a word to correct on both sides of the
        // marker.
        named.Detail = named.BuildUserTypeDetail("teh cat");
        GenFact& plain = b.Fact(ann, codes::PersonalUserDefined);
        plain.Detail = "##_USERTYPE=User defined_##teh";
        GenFact& empty = b.Fact(ann, codes::PersonalUserDefined);
        // An empty type name: the marker must come through unchanged while the text behind it is
        // corrected.
        empty.Detail = "##_USERTYPE=_##cat teh";
        b.FamilyFact(fam, 6, {}, "the mat").Detail = "teh";
        note = b.Note("<b>teh</b> cat\r\nsat");
        // Nothing here needs correcting. The double blank and the final line break would give away
        // a note that was rewritten all the same.
        cleanNote = b.Note("<i>the</i>  cat\r\n");
        const RecordId source = b.Source("teh cat");
        scope.Store().Sources.Find(source)->Detail = "<u>the</u>";
        b.Attachment(ann, "/a.png").Detail = "teh";
        b.Attachment(fam, "/b.png", true).Detail = "cat";
        const RecordId repo = b.Repository("teh");
        scope.Store().Repositories.Find(repo)->AddressLine3 = "teh mat";
    }

    GlobalSpellChoices Everything() const
    {
        GlobalSpellChoices choices;
        choices.Kinds.fill(true);
        choices.FieldBits = {15, 7, 1, 15, 1, 7};
        return choices;
    }

    // The checker is built from messages and folder, so both must be declared before it.
    TempFolder folder;
    ScriptedMessages messages;
    SpellChecker checker{messages, folder.Path() / "user", {}};
    Database database;
    RecordId ann = 0;
    RecordId note = 0;
    RecordId cleanNote = 0;
};

TEST_F(GlobalSpellCheckTest, CorrectsOnlyFieldsWithRefusedWordsAndKeepsTypeMarkers)
{
    // A copy, not a reference, since the comparison after the run needs the text from before it.
    const std::string cleanBefore = database.Store().Notes.Find(cleanNote)->Detail;
    ScriptedHost host(checker);
    const GlobalSpellResult result = RunGlobalSpellCheck(database, checker, Everything(), host);
    EXPECT_FALSE(result.Aborted);
    const RecordStore& store = database.Store();
    EXPECT_EQ(store.Names.Range(ann).begin()->second.Surname, "the");
    std::vector<std::string> details;
    for (const auto& [key, fact] : store.PersonalFacts)
        details.push_back(fact.Detail);
    // The facts come in the order BuildStore added them. Type names and details are corrected, and
    // the markers around them keep their exact form.
    EXPECT_EQ(details, (std::vector<std::string>{"##_USERTYPE=the cat_##sat the",
                                                 "##_USERTYPE=User defined_##the",
                                                 "##_USERTYPE=_##cat the"}));
    EXPECT_EQ(store.PersonalFacts.begin()->second.Place, "the mat");
    EXPECT_EQ(store.FamilyFacts.begin()->second.Detail, "the");
    EXPECT_EQ(store.Notes.Find(note)->Detail, "<b>the</b> cat\r\nsat");
    EXPECT_EQ(store.Notes.Find(cleanNote)->Detail, cleanBefore);
    EXPECT_EQ(store.Repositories.begin()->second.AddressLine3, "the mat");
    EXPECT_TRUE(database.Modified());
    // Markup flags: notes and source details only.
    for (const auto& [text, markup] : host.Checked)
        EXPECT_EQ(markup, text.find('<') != std::string::npos) << text;
    // One step per record: 1 name, 4 facts, 2 notes, 1 source, 2 attachments, 1 repository.
    EXPECT_EQ(host.Contexts.size(), 11u);
    // One more than the eleven steps; with no kind chosen, the maximum is accordingly 1.
    EXPECT_EQ(GlobalSpellProgressMaximum(store, Everything()), 12);
    EXPECT_EQ(host.Contexts[0], "...\\b name\\b0  for Person ID 1");
    EXPECT_NE(host.Contexts[1].find(" \\b fact\\b0  for "), std::string::npos) << host.Contexts[1];
    EXPECT_EQ(host.Labels[0], "Name/Surname");
}

TEST_F(GlobalSpellCheckTest, StopInTheDialogEndsTheWholeCheck)
{
    ScriptedHost host(checker);
    // The second field asks for the stop, so the notes, which come later, must keep their
    // misspelling.
    host.StopAfter = 2;
    const GlobalSpellResult result = RunGlobalSpellCheck(database, checker, Everything(), host);
    EXPECT_TRUE(result.Aborted);
    // The run clears the request it acted on, so the flag does not carry over into another check.
    EXPECT_FALSE(checker.StopRequested);
    EXPECT_EQ(host.Checked.size(), 2u);
    EXPECT_EQ(database.Store().Notes.Find(note)->Detail, "<b>teh</b> cat\r\nsat");
}

TEST_F(GlobalSpellCheckTest, NoKindChosenChecksNothing)
{
    ScriptedHost host(checker);
    GlobalSpellChoices none;
    none.Kinds.fill(false);
    const GlobalSpellResult result = RunGlobalSpellCheck(database, checker, none, host);
    EXPECT_FALSE(result.Aborted);
    EXPECT_TRUE(host.Contexts.empty());
    EXPECT_FALSE(database.Modified());
    EXPECT_EQ(GlobalSpellProgressMaximum(database.Store(), none), 1);
}

TEST_F(GlobalSpellCheckTest, CustomDictionaryEditing)
{
    checker.CustomDict = {{"Zed", "S"}, {"abc", "APK"}};
    CustomDictEditor editor(checker.CustomDict);
    // Words are compared with case, so ABC is new beside abc. A comma or a line break is refused,
    // as custom.dic holds one "word,code" pair per line.
    struct Case
    {
        std::string word;
        CustomDictEditor::AddCheck expected;
        std::string trimmed;
    } cases[] = {
        {"  ", CustomDictEditor::AddCheck::Empty, ""},
        {"abc", CustomDictEditor::AddCheck::Duplicate, "abc"},
        {"ABC", CustomDictEditor::AddCheck::Ok, "ABC"},
        {" new word ", CustomDictEditor::AddCheck::Ok, "new word"},
        {"a,b", CustomDictEditor::AddCheck::Refused, "a,b"},
        {"a\nb", CustomDictEditor::AddCheck::Refused, "a\nb"},
    };
    // Taken by reference because CheckAdd trims the word in place. It does not add anything: "new
    // word" passes but is missing from the entries below.
    for (Case& c : cases) {
        EXPECT_EQ(editor.CheckAdd(c.word), c.expected) << c.trimmed;
        EXPECT_EQ(c.word, c.trimmed);
    }
    editor.Add("ABC");
    // The entries are Zed, abc and the appended ABC at this point, so index 0 removes Zed.
    editor.Delete(0);
    ASSERT_EQ(editor.Entries().size(), 2u);
    EXPECT_EQ(editor.Entries()[0].Word, "abc");
    EXPECT_EQ(editor.Entries()[1].Word, "ABC");
    // Cancel: nothing reached the checker.
    EXPECT_EQ(checker.CustomDict.size(), 2u);
    EXPECT_TRUE(checker.CustomDict.count("Zed"));
    // Apply both replaces the checker's map and writes the file. The map sorts ABC before abc, and
    // the file follows that order.
    ASSERT_TRUE(editor.Apply(checker));
    EXPECT_EQ(checker.CustomDict, (CUSTOMDICTMAP{{"ABC", "APK"}, {"abc", "APK"}}));
    EXPECT_EQ(ReadWholeFile(folder.Path() / "user" / "custom.dic"), "ABC,APK\r\nabc,APK\r\n");
}

TEST_F(GlobalSpellCheckTest, OptionsReopenOnlyForANewDictionary)
{
    // With the path unchanged the options are stored but the dictionary is not reopened, hence
    // false.
    EXPECT_FALSE(ApplySpellOptions(checker, 0x12, checker.DictionaryPath, nullptr));
    EXPECT_EQ(checker.Options, 0x12);
    // A marker for the reopening: the list must be empty once another dictionary has been loaded.
    checker.IgnoreAll.insert("kept");
    EXPECT_EQ(checker.IgnoreAll.size(), 1u);
    const fs::path other = folder.Path() / "other";
    WriteWholeFile(other.string() + ".aff", "SET UTF-8\n");
    WriteWholeFile(other.string() + ".dic", "1\nzebra\n");
    EXPECT_TRUE(ApplySpellOptions(checker, 0, other.string(), nullptr));
    EXPECT_TRUE(checker.Ready);
    EXPECT_TRUE(checker.IgnoreAll.empty());
    EXPECT_TRUE(checker.IsWordAccepted("zebra"));
    EXPECT_FALSE(checker.IsWordAccepted("cat"));

    const WindowPlace place = PlaceOverSpellingDialog(-200, 100, 362, 292, 305, 223);
    EXPECT_EQ(place.Left, 172);
    EXPECT_EQ(place.Top, 134);
}

} // namespace
} // namespace kestrin
