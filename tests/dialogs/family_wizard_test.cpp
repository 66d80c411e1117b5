/*
 * Checks where the family wizard goes after two partners are picked, what text it shows there and
 * which buttons it enables. A fixture fills a store with people and two families, and the tests
 * pass pairs of its record ids to DecideFamilyWizardNext. The result carries a page, an RTF text
 * and the id of an existing family, and the table test compares all three. The other tests pin
 * down the same-sex wording, the name colours and the buttons for each page.
 */
#include "dialogs/family_wizard.h"

#include "model/code_tables.h"
#include "support/store_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrin {
namespace {

struct WizardFixture
{
    RecordStore store;
    RecordId john = 0, mary = 0, bill = 0, tom = 0, kim = 0, pat = 0, nameless = 0, late = 0,
             early = 0, couple = 0;

    WizardFixture()
    {
        StoreBuilder b(store);
        john = b.Man("John", "Smith");
        mary = b.Woman("Mary", "Jones");
        bill = b.Man("Bill", "Brown");
        tom = b.Man("Tom", "Green");
        kim = b.Person("Kim", "Gray");
        pat = b.Person("Pat", "White");
        nameless = b.Nameless();
        late = b.Woman("Lara", "Late");
        b.Fact(late, codes::PersonalBirth, DayDate(1950));
        early = b.Man("Ezra", "Early");
        b.Fact(early, codes::PersonalDeath, DayDate(1900));
        b.Family(tom, kim); // an earlier family of neither couple below
        // The second family added, and the duplicate cases expect "(FID 2)" in the text, so
        // another family added before it would upset them.
        couple = b.Family(john, mary);
        // Implausible dates do not matter once the couple is a duplicate.
        b.Fact(mary, codes::PersonalBirth, DayDate(1990));
        // Mary is born 40 years after John dies, so this couple would land on BadDatePage if the
        // dates were looked at before the existing family.
        b.Fact(john, codes::PersonalDeath, DayDate(1950));
    }
};

TEST(FamilyWizardNext, PageAndTextByChoice)
{
    WizardFixture f;
    struct Case
    {
        const char* Name;
        // An id of 0 means that no partner was chosen on that side.
        RecordId First, Second;
        int Page;
        std::vector<std::string> Contains; // fragments of the composed RTF
        // Stays 0 unless the two already form a family, in either order of partners.
        RecordId Duplicate;
    };
    const std::vector<Case> cases = {
        {"nobody", 0, 0, NobodyPage, {}, 0},
        {"same person", f.bill, f.bill, PartnersSamePage, {}, 0},
        {"same person without a name", f.nameless, f.nameless, PartnersSamePage, {}, 0},
        {"first only", f.bill, 0, OnePartnerPage, {"Bill", "as Prime", "\\ul without"}, 0},
        {"second only", 0, f.mary, OnePartnerPage, {"Mary", "as Prime"}, 0},
        {"duplicate couple",
         f.john,
         f.mary,
         DuplicateFamilyPage,
         {"John", "Mary", "already partners", "(FID 2)"},
         f.couple},
        {"duplicate couple reversed", f.mary, f.john, DuplicateFamilyPage, {"(FID 2)"}, f.couple},
        {"man and woman", f.bill, f.mary, AllOkayPage, {"with partners", "Bill", "Mary"}, 0},
        {"two men", f.bill, f.tom, AllOkayPage, {"\\ul same-sex"}, 0},
        {"two of unknown sex", f.kim, f.pat, AllOkayPage, {"with partners"}, 0},
        {"a person not stored", f.nameless, 99, AllOkayPage, {"with partners"}, 0},
        {"implausible dates",
         f.late,
         f.early,
         BadDatePage,
         {"inconsistent", "(b:1950, d:---)", "(b:---, d:1900)"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const FamilyWizardNext next = DecideFamilyWizardNext(f.store, c.First, c.Second);
        EXPECT_EQ(next.Page, c.Page);
        EXPECT_EQ(next.DuplicateFamilyId, c.Duplicate);
        // These two pages come without composed text, so the result must leave it empty.
        if (c.Page == NobodyPage || c.Page == PartnersSamePage) {
            EXPECT_TRUE(next.Rtf.empty());
        } else {
            // With a start position of 0, rfind can match only at the beginning, which makes this
            // a prefix check.
            EXPECT_EQ(next.Rtf.rfind("{\\rtf1\\ansi", 0), 0u);
        }
        for (const std::string& part : c.Contains) {
            EXPECT_NE(next.Rtf.find(part), std::string::npos) << part << " in " << next.Rtf;
        }
    }
}

TEST(FamilyWizardNext, SameSexWordingOnlyForKnownEqualSexes)
{
    WizardFixture f;
    const auto text = [&](RecordId a, RecordId b) {
        return DecideFamilyWizardNext(f.store, a, b).Rtf;
    };
    EXPECT_NE(text(f.bill, f.tom).find("same-sex"), std::string::npos);
    // Kim and Pat have equal but unknown sexes, so comparing the two values alone would give the
    // wrong wording.
    EXPECT_EQ(text(f.kim, f.pat).find("same-sex"), std::string::npos);
    // No person is stored under 99, so there is no sex to compare with Bill's.
    EXPECT_EQ(text(f.bill, 99).find("same-sex"), std::string::npos);
}

TEST(FamilyWizardNext, NamesAreColouredBySex)
{
    WizardFixture f;
    // Colour 2 blue for a man, 1 red for a woman, 3 brown for unknown.
    EXPECT_NE(ColouredPersonName(f.store, f.bill).find("\\cf2"), std::string::npos);
    EXPECT_NE(ColouredPersonName(f.store, f.mary).find("\\cf1"), std::string::npos);
    EXPECT_NE(ColouredPersonName(f.store, f.kim).find("\\cf3"), std::string::npos);
}

TEST(FamilyWizardButtons, ByPage)
{
    const FamilyWizardButtons selection = FamilyWizardButtonsFor(SelectionPage);
    EXPECT_FALSE(selection.Back);
    EXPECT_TRUE(selection.Next);
    EXPECT_FALSE(selection.Finish);
    // Finish stays enabled for a duplicate couple and for bad dates, so those pages warn without
    // blocking the user.
    for (int page : {AllOkayPage, OnePartnerPage, DuplicateFamilyPage, BadDatePage}) {
        const FamilyWizardButtons b = FamilyWizardButtonsFor(page);
        EXPECT_TRUE(b.Back && !b.Next && b.Finish) << page;
    }
    // Without two different partners or a single one there is nothing to finish, so the only way
    // on is back to the selection.
    for (int page : {NobodyPage, PartnersSamePage}) {
        const FamilyWizardButtons b = FamilyWizardButtonsFor(page);
        EXPECT_TRUE(b.Back && !b.Next && !b.Finish) << page;
    }
}

} // namespace
} // namespace kestrin
