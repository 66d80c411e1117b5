/*
 * Checks the sentence that states how two people are related, in plain text, RTF and HTML. Most
 * tests walk a fixed family with FindRelationshipPaths and hand the result to
 * FormatRelationshipText; some alter fields of the result in between to reach cases the walk did
 * not give. Wording comes from text tables shared by the whole process, which tests may overwrite
 * and which are reset after each one. Expected names are built with the same name formatter, so
 * the tests pin the sentence around the names and not the names themselves.
 */
#include "model/relationship_text.h"

#include "kin_family_fixture.h"
#include "model/clock.h"
#include "model/display_names.h"
#include "reports/framework/name_texts.h"
#include "support/scripted_messages.h"
#include "text/markup.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrin {
namespace {

class RelationshipTextTest : public ::testing::Test
{
  protected:
    // The tables outlive the fixture, so without this reset a translated article or term would
    // leak into the tests that run next.
    void TearDown() override { ResetTextTables(); }

    FixedClock clock{ClockDateTime{2024, 3, 5, 10, 0, 0, 0}};
    ScriptedMessages messages;

    std::string Name(RecordId id, int markup = MarkupPlain)
    {
        return FormatPersonName(&f.store.Names, id, markup, 22);
    }

    // The sentence describes b as seen from a: Sentence(f.tom, f.frank) begins with Frank's name
    // and calls him the grandfather of Tom.
    std::string Sentence(RecordId a, RecordId b, int markup = MarkupPlain)
    {
        const BloodRelative r =
            FindRelationshipPaths(f.store, f.P(a), f.P(b), &first, &second, clock, messages);
        return FormatRelationshipText(f.store, r, markup, {});
    }

    KinFamily f;
    PersonList first;
    PersonList second;
};

TEST_F(RelationshipTextTest, EnglishSentences)
{
    const std::string tom = Name(f.tom);
    struct Case
    {
        RecordId A;
        RecordId B;
        std::string Text;
    };
    // The side of the family is left out for parents, siblings and descendants. The closing line
    // on common ancestors appears when neither person descends from the other. Kim gets the
    // neutral word child here, and sibling in the article test.
    const Case cases[] = {
        {f.tom, f.frank,
         Name(f.frank) + " is the grandfather of " + tom + " (on father's side of the family)."},
        {f.tom, f.cora,
         Name(f.cora) + " is the 1° cousin, 1° removed of " + tom +
             " (on father's side of the family)." +
             "\n\nClosest common ancestor(s): " + Name(f.frank) + " & " + Name(f.gina) + "."},
        {f.tom, f.sarah,
         Name(f.sarah) + " is the sister of " + tom +
             ".\n\nClosest common ancestor(s): " + Name(f.david) + " & " + Name(f.mary) + "."},
        {f.tom, f.anna,
         Name(f.anna) + " is the aunt of " + tom +
             " (on mother's side of the family).\n\nClosest common " +
             "ancestor(s): " + Name(f.max) + " & " + Name(f.nora) + "."},
        {f.tom, f.nick,
         Name(f.nick) + " is the nephew of " + tom +
             " (on mother's side of the family).\n\nClosest common " +
             "ancestor(s): " + Name(f.mary) + " & " + Name(f.david) + "."},
        {f.tom, f.david, Name(f.david) + " is the father of " + tom + "."},
        {f.mary, f.leo, Name(f.leo) + " is the grandson of " + Name(f.mary) + "."},
        {f.mary, f.kim, Name(f.kim) + " is the child of " + Name(f.mary) + "."},
        {f.tom, f.hugo,
         Name(f.hugo) + " is the 2° great grandfather of " + tom +
             " (on father's side of the family)."},
        {f.tom, f.zed,
         "Unable to establish any blood relationship between " + Name(f.zed) + " & " + tom + "."},
        {f.tom, f.tom, tom + " - Same person selected."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Sentence(c.A, c.B), c.Text);
}

TEST_F(RelationshipTextTest, ArticlesBySexAndVowel)
{
    SetGeneralStr("STR_THE_MALE", "le");
    SetGeneralStr("STR_THE_FEMALE", "la");
    SetGeneralStr("STR_THE_NOSEX", "lo");
    // Before a vowel this article wins over the one for the sex, so aunt and uncle both take it.
    // The term 1° cousin starts with a digit and keeps le. The underscore does not reach the
    // sentence: the result is l' aunt.
    SetGeneralStr("STR_THE_PREVOWEL", "l'_");
    struct Case
    {
        RecordId A;
        RecordId B;
        const char* Phrase;
    };
    const Case cases[] = {
        {f.anna, f.hannah, "la niece"}, {f.tom, f.anna, "l' aunt"},
        {f.tom, f.ulrich, "l' uncle"},  {f.tom, f.carl, "le 1° cousin"},
        {f.tom, f.kim, "lo sibling"},
    };
    // The words on both sides are part of the search, so an extra or missing article makes it
    // fail.
    for (const Case& c : cases)
        EXPECT_NE(Sentence(c.A, c.B).find(std::string(" is ") + c.Phrase + " of "),
                  std::string::npos)
            << c.Phrase;
}

TEST_F(RelationshipTextTest, TermIsLowerCasedLetterForLetter)
{
    // Ä is two bytes in UTF-8, so lowering ASCII letters alone would leave it as it is; ß has to
    // stay unchanged.
    ASSERT_TRUE(SetTextStr(TextTable::Kin, "REL_GGU", "Großonkel ÄLTER"));
    const BloodRelative r =
        FindRelationshipPaths(f.store, f.P(f.tom), f.P(f.david), nullptr, nullptr, clock, messages);
    BloodRelative greatUncle = r;
    // The walk to David just supplies two valid people. The term is looked up in the table, so
    // this has to come after SetTextStr.
    greatUncle.RelationText = GetRelationTerm(4, 1, 0);
    EXPECT_NE(
        FormatRelationshipText(f.store, greatUncle, MarkupPlain, {}).find("the großonkel älter of"),
        std::string::npos);
}

TEST_F(RelationshipTextTest, TooManyGenerationsHint)
{
    BloodRelative r =
        FindRelationshipPaths(f.store, f.P(f.tom), f.P(f.zed), nullptr, nullptr, clock, messages);
    // Set by hand, because Tom and Zed are simply unrelated. The flag adds the hint after the
    // usual sentence and does not replace it.
    r.Truncated = 1;
    EXPECT_EQ(FormatRelationshipText(f.store, r, MarkupPlain, {}),
              "Unable to establish any blood relationship between " + Name(f.zed) + " & " +
                  Name(f.tom) + ". They may be separated by too many generations?");
}

TEST_F(RelationshipTextTest, OneAncestorWithoutRecordedPartner)
{
    BloodRelative r =
        FindRelationshipPaths(f.store, f.P(f.tom), f.P(f.sarah), nullptr, nullptr, clock, messages);
    // With partner 0 the sentence names the ancestor alone and drops the joining sign too: David &
    // Mary becomes David.
    r.CommonAncestorPartner = 0;
    EXPECT_EQ(FormatRelationshipText(f.store, r, MarkupPlain, {}),
              Name(f.sarah) + " is the sister of " + Name(f.tom) +
                  ".\n\nClosest common ancestor(s): " + Name(f.david) + ".");
}

TEST_F(RelationshipTextTest, RtfForm)
{
    const std::string text = Sentence(f.tom, f.cora, MarkupRtf);
    // The degree sign becomes a hex escape in RTF, and the line breaks of the plain text have to
    // go through TextToRtf to match.
    EXPECT_EQ(text, Name(f.cora, MarkupRtf) + " is the 1{\\'B0} cousin, 1{\\'B0} removed of " +
                        Name(f.tom, MarkupRtf) + " (on father's side of the family)." +
                        TextToRtf("\n\nClosest common ancestor(s): ") + Name(f.frank, MarkupRtf) +
                        " & " + Name(f.gina, MarkupRtf) + ".");
}

// Translated texts and terms are outside input: they reach RTF and HTML only
// escaped.
TEST_F(RelationshipTextTest, TranslatedTextsAreEscaped)
{
    ASSERT_TRUE(SetTextStr(TextTable::Kin, "REL_A", "Aunt{\\par}<script>"));
    ASSERT_TRUE(SetTextStr(TextTable::Msg, "MSG_SIDE_MOTHER", "(mother's {side})"));
    const std::string rtf = Sentence(f.tom, f.anna, MarkupRtf);
    // Braces and backslashes are escaped for RTF, but angle brackets mean nothing there and stay.
    // The HTML check below needs the opposite.
    EXPECT_NE(rtf.find("aunt\\{\\\\par\\}<script>"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("(mother's \\{side\\})"), std::string::npos) << rtf;
    EXPECT_EQ(rtf.find("{\\par}"), std::string::npos);

    const std::string html = Sentence(f.tom, f.anna, MarkupHtml);
    EXPECT_EQ(html.find("<script>"), std::string::npos) << html;
    EXPECT_NE(html.find("&amp;"), std::string::npos) << html;
}

TEST_F(RelationshipTextTest, NothingForMissingPersonOrAbortedWalk)
{
    EXPECT_EQ(FormatRelationshipText(f.store, BloodRelative{}, MarkupRtf, {}), "");
    BloodRelative aborted;
    aborted.PersonA = f.P(f.tom);
    aborted.PersonB = f.P(f.sarah);
    // Both people are set here, so the empty text comes from the status and not from a missing
    // person.
    aborted.Status = WalkStatus::Aborted;
    EXPECT_EQ(FormatRelationshipText(f.store, aborted, MarkupRtf, {}), "");
}

} // namespace
} // namespace kestrin
