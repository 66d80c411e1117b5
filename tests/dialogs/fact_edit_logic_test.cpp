/*
 * Checks the rules for editing a fact: what its type implies, how a user-defined type name is kept
 * inside the detail text, which fields count as a change, and how a code word such as =F is
 * replaced by the place or detail of a relative's fact. Personal and family facts number their
 * types separately, so most calls need to know the kind as well as the code. For the code words, a
 * fixture stores a small circle of relatives, Working() makes the fact being edited, and Expand()
 * returns the stretch to replace and its new text.
 */
#include "dialogs/fact_edit_logic.h"

#include "model/code_tables.h"

#include "support/store_builder.h"
#include "support/test_helpers.h"
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kestrin {
namespace {

// Personal fact codes.
constexpr int32_t Birth = 5, Caste = 8, Death = 17, Occupation = 29, UserDefined = 39;
// Family fact codes.
constexpr int32_t Celebrant = 1, Marriage = 6, Witness = 14, FamilyUserDefined = 13;

TEST(FactEditLogic, UndatedAndUserDefinedTypesByKind)
{
    EXPECT_TRUE(IsUndatedFactType(Caste, false));
    EXPECT_FALSE(IsUndatedFactType(Caste, true)); // 8 is a dated family type
    EXPECT_TRUE(IsUndatedFactType(Witness, true));
    EXPECT_TRUE(IsUndatedFactType(Celebrant, true));
    EXPECT_FALSE(IsUndatedFactType(Birth, false));
    EXPECT_TRUE(IsUserDefinedFactType(UserDefined, false));
    // 39 is the user-defined code for personal facts and 13 for family facts, so neither code can
    // be judged without the kind.
    EXPECT_FALSE(IsUserDefinedFactType(UserDefined, true));
    EXPECT_TRUE(IsUserDefinedFactType(FamilyUserDefined, true));
    EXPECT_EQ(QuickPickFactTypes(false), (std::vector<int32_t>{5, 1, 17, 7, 29, 39}));
    EXPECT_EQ(QuickPickFactTypes(true), (std::vector<int32_t>{6, 12, 3, 13}));
}

TEST(FactEditLogic, UserTypeDetailBuildsAndParsesBack)
{
    struct Case
    {
        const char* Type;
        const char* Detail;
        const char* Stored;
        const char* ReadBack; // the type name read back
    };
    // The type name goes into a marker ahead of the detail, with its outer blanks removed, and
    // reading splits the two again. An empty type name leaves the detail without a marker.
    const Case cases[] = {
        {"Tribe", "Lakota", "##_USERTYPE=Tribe_##Lakota", "Tribe"},
        {"  Hobby  ", "", "##_USERTYPE=Hobby_##", "Hobby"},
        {"", "plain detail", "plain detail", ""},
        {"Zunft", "Bäcker", "##_USERTYPE=Zunft_##Bäcker", "Zunft"},
    };
    for (bool family : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.Type) + (family ? " family" : " personal"));
            GenFact fact;
            fact.Type = UserDefinedFactType(family);
            // The flag must match the type, since 13 means user-defined only for a family fact.
            fact.Flags = family ? GenFact::FamilyFactFlag : 0;
            fact.Detail = FactDetailForType(fact, c.Detail, c.Type);
            EXPECT_EQ(fact.Detail, c.Stored);
            EXPECT_EQ(fact.GetDetailText(), c.Detail);
            EXPECT_EQ(fact.GetUserType(), c.ReadBack);
        }
    }
    // Another type stores the detail box as it stands, without a marker.
    GenFact birth;
    birth.Type = Birth;
    EXPECT_EQ(FactDetailForType(birth, "at home", "Tribe"), "at home");
}

TEST(FactEditLogic, IsChangedComparesEveryFieldButOwnerScratchAndUndatedMark)
{
    GenFact base;
    base.ReferenceID = 3;
    base.Type = Birth;
    base.Detail = "d";
    base.Place = "p";
    base.Date = MakeDate(Part(1900, 1, 2));
    base.Surety = 1;
    base.NoteID = 4;
    base.SourceID = 5;
    base.ID = 6;
    base.Flags = 0;

    struct Case
    {
        const char* Field;
        std::function<void(GenFact&)> Change;
        bool Changed;
    };
    // Flags count in part: the family bit is a change, the undated bit is not. The same holds for
    // the date, where a new day counts and a flag of the date does not.
    const std::vector<Case> cases = {
        {"nothing", [](GenFact&) {}, false},
        {"type", [](GenFact& f) { f.Type = Death; }, true},
        {"surety", [](GenFact& f) { f.Surety = 2; }, true},
        {"note", [](GenFact& f) { f.NoteID = 0; }, true},
        {"source", [](GenFact& f) { f.SourceID = 9; }, true},
        {"own id", [](GenFact& f) { f.ID = 8; }, true},
        {"family bit", [](GenFact& f) { f.Flags |= GenFact::FamilyFactFlag; }, true},
        {"detail", [](GenFact& f) { f.Detail = "D"; }, true},
        {"place", [](GenFact& f) { f.Place = "P"; }, true},
        {"date", [](GenFact& f) { f.Date = MakeDate(Part(1900, 1, 3)); }, true},
        {"date flags only", [](GenFact& f) { f.Date.Flags = GenDate::SubstituteFlag; }, false},
        {"owner", [](GenFact& f) { f.ReferenceID = 99; }, false},
        {"undated mark", [](GenFact& f) { f.Flags |= UndatedFactFlag; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Field);
        // A fresh copy for each row keeps the changes from adding up.
        GenFact working = base;
        c.Change(working);
        EXPECT_EQ(FactIsChanged(working, base), c.Changed);
    }
}

// A person with parents, a sibling, a partner and neighbours by id, each
// with facts to copy from.
class CodeWordTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        dad = b.Man("John", "Smith");
        mum = b.Woman("Mary", "Jones");
        parents = b.Family(mum, dad); // mother in the prime slot: the slots swap
        // The people just before and after me by id.
        before = b.Man("Before", "Neighbour");
        // Ids follow the order of creation, so a person added between these three would change
        // what =B and =A find.
        me = b.Man("Tom", "Smith");
        after = b.Man("After", "Neighbour");
        b.Child(parents, me);
        sister = b.Woman("Ann", "Smith");
        b.Child(parents, sister);
        wife = b.Woman("Sue", "Brown");
        // Created right after the parents' family, which makes that family the one before this one
        // when a family fact uses =B.
        marriage = b.Family(me, wife);
        // A birth fact ahead of the death facts shows that the type is matched, and the different
        // places tell which relative was used.
        b.Fact(dad, Birth, {}, "Leeds");
        b.Fact(dad, Death, {}, "York").Detail = "of old age";
        b.Fact(dad, Death, {}, "Hull"); // only the first one counts
        b.Fact(mum, Death, {}, "Bath");
        b.Fact(sister, Death, {}, "Rome");
        b.Fact(wife, Death, {}, "Oslo");
        b.Fact(before, Death, {}, "Lima");
        b.Fact(after, Death, {}, "Kiev");
        b.FamilyFact(marriage, Marriage, {}, "Paris");
        b.FamilyFact(parents, Marriage, {}, "Derby");
    }

    // The result is not added to the store. ReferenceID says whose relatives are searched, and the
    // family flag says whether that id is a family or a person.
    GenFact Working(int32_t type, bool family = false)
    {
        GenFact fact;
        fact.Type = type;
        fact.ReferenceID = family ? marriage : me;
        fact.Flags = family ? GenFact::FamilyFactFlag : 0;
        return fact;
    }

    std::optional<CodeWordExpansion> Expand(const GenFact& working, CodeWordBox box,
                                            std::string_view text, int caret)
    {
        return ExpandFactCodeWord(store, working, box, text, caret, false);
    }

    RecordStore store;
    // Has to stay below store, because members are initialised in the order of their declaration
    // and the builder takes the store by reference.
    StoreBuilder b{store};
    RecordId before = 0, dad = 0, mum = 0, parents = 0, me = 0, sister = 0, wife = 0, marriage = 0,
             after = 0;
};

TEST_F(CodeWordTest, EachWordTakesTheRelativesFactOfTheSameType)
{
    struct Case
    {
        const char* Text;
        const char* Replacement;
    };
    const Case cases[] = {
        {"=F", "York"}, {"=f", "York"}, {"=M", "Bath"}, {"=m", "Bath"}, {"=S", "Rome"},
        {"=s", "Rome"}, {"=P", "Oslo"}, {"=p", "Oslo"}, {"=B", "Lima"}, {"=A", "Kiev"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        const auto expansion = Expand(Working(Death), CodeWordBox::Place, c.Text, 2);
        ASSERT_TRUE(expansion.has_value());
        EXPECT_EQ(expansion->Start, 0);
        EXPECT_EQ(expansion->Length, 2);
        EXPECT_EQ(expansion->Replacement, c.Replacement);
    }
}

TEST_F(CodeWordTest, WordInsideTextAndDetailBox)
{
    // The caret just after the word, in the middle of a text.
    const auto expansion = Expand(Working(Death), CodeWordBox::Detail, "died =F here", 7);
    ASSERT_TRUE(expansion.has_value());
    EXPECT_EQ(expansion->Start, 5);
    EXPECT_EQ(expansion->Length, 2);
    EXPECT_EQ(expansion->Replacement, "of old age");
    // Characters beyond ASCII before the word count as one position each.
    const auto accented = Expand(Working(Death), CodeWordBox::Place, "Zürich =M", 9);
    ASSERT_TRUE(accented.has_value());
    EXPECT_EQ(accented->Start, 7);
    EXPECT_EQ(accented->Replacement, "Bath");
}

TEST_F(CodeWordTest, NoRecordOrNoSuchFactRemovesTheWord)
{
    // Nobody has an occupation fact; the sister has no sibling list entry
    // other than me, who has no death fact.
    EXPECT_EQ(Expand(Working(Occupation), CodeWordBox::Place, "=F", 2)->Replacement, "");
    GenFact herDeath = Working(Death);
    herDeath.ReferenceID = sister;
    EXPECT_EQ(Expand(herDeath, CodeWordBox::Place, "=S", 2)->Replacement, "");
    // The wife has no parents: =F names nobody.
    GenFact wifesDeath = Working(Death);
    wifesDeath.ReferenceID = wife;
    EXPECT_EQ(Expand(wifesDeath, CodeWordBox::Place, "=F", 2)->Replacement, "");
}

TEST_F(CodeWordTest, FamilyFactsKnowOnlyTheNeighbourFamilies)
{
    const GenFact fact = Working(Marriage, true);
    // =F, =M, =S and =P find nothing for a family fact, and =A finds nothing because marriage is
    // the last family created.
    for (const char* word : {"=F", "=M", "=S", "=P", "=A"}) {
        SCOPED_TRACE(word);
        const auto expansion = Expand(fact, CodeWordBox::Place, word, 2);
        ASSERT_TRUE(expansion.has_value());
        EXPECT_EQ(expansion->Replacement, "");
    }
    EXPECT_EQ(Expand(fact, CodeWordBox::Place, "=B", 2)->Replacement, "Derby");
}

TEST_F(CodeWordTest, OtherWordsAreLeftAlone)
{
    for (const char* text : {"", "=X", "F", "==F", "abc"}) {
        SCOPED_TRACE(text);
        // No result leaves the typed text standing, which is not the same as an empty replacement,
        // which removes the word.
        EXPECT_FALSE(Expand(Working(Death), CodeWordBox::Place, text, 0).has_value());
    }
}

TEST_F(CodeWordTest, PageRelativesFollowTheSlotsOfTheFirstEntries)
{
    // The parents' family was built with the mother first, so Father and Mother cannot simply be
    // its first and second person.
    const PageRelatives relatives = FindPageRelatives(store, me, false);
    ASSERT_NE(relatives.Father, nullptr);
    EXPECT_EQ(relatives.Father->ID, dad);
    ASSERT_NE(relatives.Mother, nullptr);
    EXPECT_EQ(relatives.Mother->ID, mum);
    ASSERT_NE(relatives.Sibling, nullptr);
    EXPECT_EQ(relatives.Sibling->ID, sister);
    ASSERT_NE(relatives.Partner, nullptr);
    EXPECT_EQ(relatives.Partner->ID, wife);
    // The partner seen from the other side.
    EXPECT_EQ(FindPageRelatives(store, wife, false).Partner->ID, me);
}

} // namespace
} // namespace kestrin
