/*
 * Tests the rules for user IDs without a dialog: expanding a format, choosing the counter width,
 * finding the surname for a person or family, and building the preview text. Expansion takes the
 * counter, width and surname as plain values, while the other functions look them up in a record
 * store. The expected strings are written out so that a change in token order or padding shows at
 * once.
 */
#include "maintenance/user_ids.h"

#include "names/double_metaphone.h"
#include "support/store_builder.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace kestrin {
namespace {

TEST(UserIds, FormatTokensExpandInTheirOrder)
{
    struct Case
    {
        const char* Format;
        uint64_t Counter;
        const char* Surname;
        const char* Expected;
    };
    // All cases use a width of 5, which matters only for 0#: 42 becomes 00042, while a bare #
    // gives 42. A doubled sign stands for the sign itself, so A##0# gives A#00007 and X$$# gives
    // X$7. With an empty surname the two sound codes become four dashes each, but $ becomes
    // nothing.
    const Case cases[] = {
        {"P0#_$", 42, "Jones", "P00042_Jones"},
        {"#-S$", 42, "Jones", "42-J520"},
        {"A##0#", 7, "Jones", "A#00007"},
        {"X$$#", 7, "Jones", "X$7"},
        {"0#", 123456, "Jones", "123456"}, // longer counters are not cut
        {"fixed", 9, "Jones", "fixed"},
        // Each token is looked for as written and replaced in either case.
        {"M$ m$", 1, "Jones", "JNS JNS"},
        {"m$", 1, "Jones", "mJones"},
        {"s$-S$", 1, "Lloyd", "L300-L300"},
        {"M$/S$/$.", 1, "", "----/----/."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandUserIdFormat(c.Format, c.Counter, 5, c.Surname), c.Expected) << c.Format;

    const std::string full = DoubleMetaphonePrimary("Fairfax");
    // The full code must be longer than four letters, or the cut checked below could not be seen.
    ASSERT_GT(full.size(), 4u);
    EXPECT_EQ(ExpandUserIdFormat("M$", 1, 2, "Fairfax"), full.substr(0, 4));
}

TEST(UserIds, DigitsAndCounterWidth)
{
    // Zero counts as having no digits.
    EXPECT_EQ(CountDecimalDigits(0), 0);
    EXPECT_EQ(CountDecimalDigits(9), 1);
    EXPECT_EQ(CountDecimalDigits(10), 2);
    EXPECT_EQ(CountDecimalDigits(UINT64_MAX), 20);

    RecordStore store;
    EXPECT_EQ(UserIdCounterWidth(store), 2); // both highest ids taken as 1
    GenPerson person;
    person.ID = 1234;
    store.InsertPerson(person);
    // The width is one more than the digits of the larger highest id: 1234 has four, giving 5. The
    // spare place keeps IDs aligned when the numbers gain a digit.
    EXPECT_EQ(UserIdCounterWidth(store), 5);
}

TEST(UserIds, FamiliesTakeTheMalePartnersSurname)
{
    RecordStore store;
    StoreBuilder b(store);
    const RecordId brown = b.Man("Tom", "Brown");
    const RecordId white = b.Woman("Ann", "White");
    const RecordId green = b.Man("Bob", "Green");
    const RecordId unknown = b.Person("Kim", "Grey");
    const RecordId nameless = b.Nameless(1);
    const RecordId blank = b.Man("Sam", "");
    const UserIdFormats formats{"P#_$", "F0#_$", 3};

    struct Case
    {
        RecordId Prime, Partner;
        const char* Expected;
    };
    const Case cases[] = {
        {white, brown, "Brown"},      // partner 1 female, partner 2 male
        {green, brown, "Brown"},      // two men: partner 2
        {0, white, "White"},          // partner 2 alone
        {unknown, white, "Grey"},     // neither male: the order stays
        {nameless, white, "Unnamed"}, // a man without a name record
        {blank, white, ""},           // an empty surname stays empty
        {0, 0, "Unnamed"},
    };
    for (const Case& c : cases) {
        const RecordId family = b.Family(c.Prime, c.Partner);
        // The width of 3 makes family 7 into 007 and would make 12 into 012; the prefix built here
        // is right for ids below 100.
        EXPECT_EQ(MakeUserID(store, family, true, formats),
                  "F" + std::string(family < 10 ? "00" : "0") + std::to_string(family) + "_" +
                      c.Expected)
            << c.Prime << " " << c.Partner;
    }
    EXPECT_EQ(MakeUserID(store, unknown, false, formats), "P4_Grey");
    EXPECT_EQ(MakeUserID(store, 99, false, formats), "P99_Unnamed");
}

TEST(UserIds, PreviewIsEscapedRtf)
{
    RecordStore store;
    StoreBuilder b(store);
    for (int i = 0; i < 10; ++i)
        b.Person("A", "B");
    // Ten people give a sample counter of 6. The braces come from the format and are escaped,
    // because RTF would read them as a group.
    EXPECT_EQ(UserIdPreviewRtf(store, "{#}$", false, 3), "\\b Preview:\\b0  \\{6\\}SMITH");
    // Without families the sample counter is 1, padded to the given width of 3.
    EXPECT_EQ(UserIdPreviewRtf(store, "F0#", true, 3), "\\b Preview:\\b0  F001");
}

} // namespace
} // namespace kestrin
