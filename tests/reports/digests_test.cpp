// Fact digests: type orders, separators, dates within a type, and RTF and
// HTML that real readers accept.

#include "reports/framework/digests.h"

#include "model/code_tables.h"
#include "model/display_texts.h"
#include "support/format_checks.h"
#include "support/store_builder.h"
#include "text/markup.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrin {
namespace {

using namespace test;

class Digests : public ::testing::Test
{
  protected:
    // The expected labels, such as "Birth", depend on the text and code tables. These are shared
    // by the whole program, so each test starts from their default state whatever ran before.
    void SetUp() override
    {
        ResetTextTables();
        ResetCodeTables();
    }
    const GenPerson* PersonOf(RecordId id) { return store.People.Find(id); }
    const GenFamily* FamilyOf(RecordId id) { return store.Families.Find(id); }

    RecordStore store;
    StoreBuilder b{store};
};

TEST_F(Digests, NothingToShowGivesEmptyText)
{
    // A person without facts, and a family with that person as its one partner; id 0 leaves the
    // other place empty.
    const RecordId bare = b.Person("Ann", "Bare");
    const RecordId fam = b.Family(bare, 0);
    // A null record or a null fact must give the same empty text as a record without facts, in
    // each kind of markup and without a stray separator or tag.
    for (int kind : {MarkupPlain, MarkupRtf, MarkupHtml}) {
        EXPECT_EQ(DigestPersonVitalFacts(store.PersonalFacts, kind, 6, PersonOf(bare)), "");
        EXPECT_EQ(DigestPersonOtherFacts(store.PersonalFacts, kind, 6, nullptr), "");
        EXPECT_EQ(DigestFamilyUnionFacts(store.FamilyFacts, kind, 6, FamilyOf(fam)), "");
        EXPECT_EQ(DigestFamilyOtherFacts(store.FamilyFacts, kind, 6, nullptr), "");
        EXPECT_EQ(DigestFactPair(kind, 6, nullptr, nullptr), "");
    }
}

TEST_F(Digests, EveryFactIsFollowedByTheSeparatorOfItsKind)
{
    const RecordId p = b.Person("Ann", "Smith");
    // Death is stored first on purpose, so the expected text also proves that type order wins over
    // stored order.
    b.Fact(p, 17, DayDate(1950));
    b.Fact(p, 5, DayDate(1900));
    // The flags are bits: 1 underlines the label, 2 makes it bold and 4 puts each fact on its own
    // line. The 6 used in other tests is bold plus lines. The separator also follows the last
    // fact, so digests can be strung together.
    const struct
    {
        int Kind;
        uint8_t Flags;
        std::string Expected;
    } cases[] = {
        {MarkupPlain, 0, "Birth: 1900. Death: 1950. "},
        {MarkupPlain, 4, "Birth: 1900.\nDeath: 1950.\n"},
        {MarkupRtf, 4, "Birth: 1900.\\line\nDeath: 1950.\\line\n"},
        {MarkupHtml, 4, "Birth: 1900.<br>\nDeath: 1950.<br>\n"},
        {MarkupHtml, 2, "<b>Birth</b>: 1900. <b>Death</b>: 1950. "},
        {MarkupHtml, 1, "<u>Birth</u>: 1900. <u>Death</u>: 1950. "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DigestPersonVitalFacts(store.PersonalFacts, c.Kind, c.Flags, PersonOf(p)),
                  c.Expected)
            << "kind " << c.Kind << " flags " << int(c.Flags);
    }
}

TEST_F(Digests, VitalFactsByTypeThenStoredOrder)
{
    const RecordId p = b.Person("Ann", "Smith");
    // The later christening is stored first and must stay first: vital facts of the same type are
    // not sorted by date.
    b.Fact(p, 11, DayDate(1905), "Second");
    b.Fact(p, 11, DayDate(1901), "First");
    b.Fact(p, 5, DayDate(1900));
    // Type 41 is not among the vital types, so this fact must be missing from the text.
    b.Fact(p, 41, DayDate(1900), "Out of range");
    EXPECT_EQ(DigestPersonVitalFacts(store.PersonalFacts, MarkupPlain, 0, PersonOf(p)),
              "Birth: 1900. Christening: 1905, Second. Christening: 1901, First. ");
}

TEST_F(Digests, OtherFactsSortByDateWithinTheirType)
{
    const RecordId p = b.Person("Ann", "Smith");
    // The types come out as 34, 29, 35, so their order is a list of its own and not numeric.
    // Within type 29 the undated fact leads, then 1880 before 1900, although they were stored
    // otherwise. Birth (5) and type 99 do not belong to this digest.
    b.Fact(p, 35, DayDate(1850), "Home");
    b.Fact(p, 29, DayDate(1900), "Late");
    b.Fact(p, 29, {}, "Undated");
    b.Fact(p, 29, DayDate(1880), "Early");
    b.Fact(p, 34, {}, "Faith");
    b.Fact(p, 5, DayDate(1800));
    b.Fact(p, 99, {}, "Never");
    EXPECT_EQ(DigestPersonOtherFacts(store.PersonalFacts, MarkupPlain, 0, PersonOf(p)),
              "Religion: Faith. Occupation: Undated. Occupation: 1880, Early. "
              "Occupation: 1900, Late. Residence: 1850, Home. ");
}

TEST_F(Digests, UnionFactsInTypeOrderOrMarriagesAloneInStoredOrder)
{
    const RecordId fam = b.Family(b.Man("John", "Smith"), b.Woman("Mary", "Jones"));
    b.FamilyFact(fam, 6, DayDate(1900));
    b.FamilyFact(fam, 12, DayDate(1890));
    b.FamilyFact(fam, 5, DayDate(1889));
    b.FamilyFact(fam, 14, {}, "Witness place");
    EXPECT_EQ(DigestFamilyUnionFacts(store.FamilyFacts, MarkupPlain, 0, FamilyOf(fam)),
              "Engagement: 1889. Union: 1890. Marriage: 1900. ");
    // Flag 8 keeps just types 6 and 12 and leaves them as stored, so 1900 comes before 1890.
    // Without it the order by type is 5, 12, 6. The witness fact, type 14, appears in neither and
    // belongs to the other facts.
    EXPECT_EQ(DigestFamilyUnionFacts(store.FamilyFacts, MarkupPlain, 8, FamilyOf(fam)),
              "Marriage: 1900. Union: 1890. ");
    EXPECT_EQ(DigestFamilyOtherFacts(store.FamilyFacts, MarkupPlain, 0, FamilyOf(fam)),
              "Witness: Witness place. ");
}

TEST_F(Digests, FactPairLeavesOutUndatedFactsAndSubstitutedPlaces)
{
    GenFact birth;
    birth.Type = 5;
    birth.Place = "Leeds";
    birth.Detail = "detail";
    GenFact death;
    death.Type = 17;
    death.Place = "York";
    death.Date = DayDate(1950);
    // The birth has a place and a detail but no date, and the date decides whether a fact is
    // shown.
    EXPECT_EQ(DigestFactPair(MarkupPlain, 0, &birth, &death), "Death: 1950, York. ");

    birth.Date = DayDate(1900);
    // With a substituted date the birth appears, but "Leeds" is dropped. The expected text takes
    // the date from GetText, so this check does not fix how such a date is worded.
    birth.Date.Flags |= GenDate::SubstituteFlag;
    EXPECT_EQ(DigestFactPair(MarkupPlain, 0, &birth, &death),
              "Birth: " + birth.Date.GetText() + ". Death: 1950, York. ");
}

TEST_F(Digests, CompareFactsByDateOrdersBySortValue)
{
    GenFact early, late;
    early.Date = DayDate(1800);
    late.Date = DayDate(1900);
    EXPECT_LT(CompareFactsByDate(&early, &late), 0);
    // A missing fact sorts before a dated one, and two missing facts are equal.
    EXPECT_GT(CompareFactsByDate(&late, nullptr), 0);
    EXPECT_EQ(CompareFactsByDate(nullptr, nullptr), 0);
    GenFact extreme1, extreme2;
    // The values are so far apart that a 32-bit subtraction would overflow: -2147483647 -
    // 2147483647 is -4294967294, which wraps to 2 and has the wrong sign. The comparison must not
    // be a plain difference.
    extreme1.Date.SortValue = INT32_MIN + 1;
    extreme2.Date.SortValue = INT32_MAX;
    EXPECT_LT(CompareFactsByDate(&extreme1, &extreme2), 0);
}

TEST_F(Digests, HostileTextsMakeValidRtfAndHtml)
{
    // Braces and backslashes have a meaning in RTF, and angle brackets, ampersands and quotes in
    // HTML; the two-byte letter tests the encoding. Each must come out as visible text.
    const std::string place = "{Z\xC3\xBCrich} \\par <x> & \"q\"";
    const RecordId p = b.Person("Ann", "Smith");
    b.Fact(p, 5, DayDate(1900), place);
    b.Fact(p, 17, {}, "<img src=x>");
    // Plain text with line separators serves as the reference: once its tags are removed, the HTML
    // must read exactly the same.
    const std::string plain =
        DigestPersonVitalFacts(store.PersonalFacts, MarkupPlain, 4, PersonOf(p));

    const std::string html =
        DigestPersonVitalFacts(store.PersonalFacts, MarkupHtml, 6, PersonOf(p));
    EXPECT_EQ(TidyComplaints(HtmlPage(html)), "");
    EXPECT_EQ(HtmlVisibleText(html), plain);

    std::string visible;
    const std::string rtf = DigestPersonVitalFacts(store.PersonalFacts, MarkupRtf, 6, PersonOf(p));
    // A digest is a fragment, so it is wrapped in a full document before the reader gets it.
    ASSERT_TRUE(UnrtfVisibleText(RtfDocument(rtf), visible));
    EXPECT_NE(visible.find(place), std::string::npos) << visible;
    EXPECT_NE(visible.find("<img src=x>"), std::string::npos) << visible;
}

} // namespace
} // namespace kestrin
