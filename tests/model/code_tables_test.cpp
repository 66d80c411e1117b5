/*
 * Checks the code tables through the functions that hand them out: a row's position equals its
 * code, sampled rows hold the expected texts, failed lookups give null or an empty text, and the
 * translatable columns can be changed and reset. The tables are shared by all callers, so a text
 * set through one reference shows in later lookups. The test that changes texts therefore ends
 * with ResetCodeTables(), which also gives tests run after it in the same process the built-in
 * rows again.
 */
#include "model/code_tables.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

TEST(CodeTables, SizesAndCodesMatchRowIndexes)
{
    // The number is the expected row count, so valid codes run from 0 to one less: PersonalFacts
    // with 41 rows ends at code 40.
    const std::pair<CodeTable*, int32_t> tables[] = {
        {&DateModifiers(), 5}, {&Calendars(), 10},   {&PersonalFacts(), 41}, {&FamilyFacts(), 15},
        {&NameTypes(), 8},     {&NameDisplays(), 4}, {&Surety(), 4},         {&Relations(), 7},
    };
    for (const auto& [table, size] : tables) {
        // An assertion rather than an expectation, because the loop below takes its range from the
        // expected size.
        ASSERT_EQ(table->Size(), size) << table->Name();
        for (int32_t code = 0; code < size; ++code) {
            const CodeRow* row = table->Find(code);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->Code, code);
            EXPECT_FALSE(row->Tag.empty());
            EXPECT_FALSE(row->Keyword.empty());
            EXPECT_FALSE(row->String.empty());
            EXPECT_FALSE(row->Hint.empty());
            // Tags key rows in language files, so they must be unique within
            // a table.
            EXPECT_EQ(table->FindByTag(row->Tag), row) << table->Name() << " " << row->Tag;
        }
    }
}

TEST(CodeTables, SpotCheckedRows)
{
    const CodeRow* about = DateModifiers().Find(codes::ModifierAbout);
    EXPECT_EQ(about->Tag, "ABT");
    EXPECT_EQ(about->Keyword, "Circa");
    EXPECT_EQ(about->Hint, "An \"about\" date - the date is not exact");
    EXPECT_EQ(about->Abbreviation, "ca.");
    // An empty abbreviation is a valid cell, which is why the loop in the first test demands text
    // in four columns and leaves this one out.
    EXPECT_EQ(DateModifiers().Abbreviation(codes::ModifierExact), "");
    EXPECT_EQ(DateModifiers().Abbreviation(codes::ModifierEstimated), "Est.");

    const CodeRow* french = Calendars().Find(codes::CalendarFrench);
    EXPECT_EQ(french->Tag, "FREN");
    EXPECT_EQ(french->Keyword, "French");
    EXPECT_EQ(french->String, "French Revolutionary");
    EXPECT_EQ(french->Hint,
              "French Revolutionary calendar - used\nbetween 24 Nov 1793 and 1 Jan 1806");

    const CodeRow* cause = PersonalFacts().Find(9);
    EXPECT_EQ(cause->Tag, "_CAUD");
    EXPECT_EQ(cause->Keyword, "Cause_of_death");
    EXPECT_EQ(cause->String, "Cause of death");
    EXPECT_EQ(PersonalFacts().Tag(codes::PersonalUserDefined), "EVEN");
    EXPECT_EQ(PersonalFacts().Keyword(40), "Will");
    EXPECT_EQ(PersonalFacts().Label(38), "Social Security Number");
    EXPECT_EQ(PersonalFacts().Hint(4), "The ceremonial event held when\na Jewish girl reaches age "
                                       "13.\nAlso known as \"Bat Mitzvah\".");

    // The user-defined rows of personal and family facts share the tag EVEN; tags have to differ
    // only within one table.
    EXPECT_EQ(FamilyFacts().Tag(codes::FamilyUserDefined), "EVEN");
    EXPECT_EQ(FamilyFacts().Keyword(6), "Marriage");
    EXPECT_EQ(FamilyFacts().Hint(14), "Person attesting genuineness\nof signatures to a "
                                      "document\n(typically a marriage certificate) ");

    EXPECT_EQ(NameTypes().Label(3), "Spousal Name");
    EXPECT_EQ(NameTypes().Abbreviation(7), "???");
    EXPECT_EQ(NameDisplays().Keyword(2), "GIV_C_SUR");
    EXPECT_EQ(Surety().Tag(2), "QEST");
    EXPECT_EQ(Surety().Label(3), "Unreliable");

    const CodeRow* other = Relations().Find(5);
    EXPECT_EQ(other->Tag, "OTHR");
    // The two directions differ in this row, so columns swapped by mistake would show.
    EXPECT_EQ(other->Child2ParentAbbreviation, "Noted");
    EXPECT_EQ(other->Parent2ChildAbbreviation, "Other");
    EXPECT_EQ(Relations().Find(1)->Parent2ChildAbbreviation, "Adoptive");
}

TEST(CodeTables, LookupsByKeywordAndOutOfRangeCodes)
{
    EXPECT_EQ(PersonalFacts().FindByKeyword("Adult_Christening")->Code, 12);
    EXPECT_EQ(PersonalFacts().FindByKeyword("Nonsense"), nullptr);
    EXPECT_EQ(PersonalFacts().Find(-1), nullptr); // a fact without a type
    EXPECT_EQ(PersonalFacts().Label(-1), "");
    // With 41 rows, 41 is the first code past the end.
    EXPECT_EQ(PersonalFacts().Tag(41), "");
}

TEST(CodeTables, TranslatableColumnsChangeAndReset)
{
    CodeTable& facts = PersonalFacts();
    EXPECT_TRUE(facts.SetText(5, CodeColumn::String, "Geburt"));
    // An empty text counts as a translation: it replaces the built-in hint instead of falling back
    // on it.
    EXPECT_TRUE(facts.SetText(5, CodeColumn::Hint, ""));
    EXPECT_EQ(facts.Label(5), "Geburt");
    EXPECT_EQ(facts.Hint(5), "");
    // The tag and the keyword stay as they were, since files refer to rows by them whatever the
    // language of the labels.
    EXPECT_EQ(facts.Tag(5), "BIRT");
    EXPECT_EQ(facts.Keyword(5), "Birth");
    // Columns a table lacks and codes outside it are refused.
    EXPECT_FALSE(facts.SetText(5, CodeColumn::Abbreviation, "x"));
    EXPECT_FALSE(facts.SetText(41, CodeColumn::String, "x"));
    EXPECT_FALSE(DateModifiers().SetText(0, CodeColumn::Child2ParentAbbreviation, "x"));
    EXPECT_TRUE(Relations().SetText(1, CodeColumn::Parent2ChildAbbreviation, "Adoptiv"));
    EXPECT_EQ(Relations().Find(1)->Parent2ChildAbbreviation, "Adoptiv");

    ResetCodeTables();
    EXPECT_EQ(facts.Label(5), "Birth");
    EXPECT_EQ(facts.Hint(5), "The event of entering into life");
    EXPECT_EQ(Relations().Find(1)->Parent2ChildAbbreviation, "Adoptive");
}

} // namespace
} // namespace kestrin
