/*
 * Checks the name picker, which lists one row for each name record, so a person with two names has
 * two rows. Build fills the rows from the store, Filter and Sort work on them, and the tests read
 * cells, colours and order by position. Small fixed lists check the rules for empty texts. A large
 * random list then checks that the sort by keys gives the same order as a stable sort with the
 * plain comparison, also when the rows object is used a second time.
 */
#include "pickers/pick_list_of_names_logic.h"

#include "support/store_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace kestrin {
namespace {

struct Names
{
    RecordStore store;
    StoreBuilder b{store};
    RecordId jane = b.Woman("Jane", "Birth");
    RecordId carl = b.Man("Carl", "Adams");
    RecordId anon = b.Person("", "");
    // Refers to the record inside the store, so the constructor changes the very name that the
    // rows show. It is entered last, after the other people.
    GenName& married = b.Name(jane, "Jane", "Wed");

    Names()
    {
        married.Type = 3;
        married.Familiar = "Janie";
        store.People.Find(carl)->UserID = "U1";
    }
};

// Reads the surnames in the current order of the rows, for comparison after a sort or filter.
std::vector<std::string> Surnames(const NamePickerRows& rows)
{
    std::vector<std::string> texts;
    for (size_t i = 0; i < rows.Count(); ++i)
        texts.push_back(rows.Row(i).Name->Surname);
    return texts;
}

TEST(NamePickerRows, OneRowPerNameMarkedWhenThePersonHasSeveral)
{
    Names f;
    NamePickerRows rows;
    rows.Build(f.store);
    ASSERT_EQ(rows.Count(), 4u);
    // Nothing is filtered yet, so the total equals the number of rows.
    EXPECT_EQ(rows.Total(), 4u);
    struct Case
    {
        RecordId Person;
        const char* Surname;
        bool Several;
        const char* Type;
    };
    // Jane's second name was entered after Carl and the nameless person but stands in row 1: the
    // rows are grouped by person. Only her rows count as several names.
    const Case cases[] = {
        {f.jane, "Birth", true, "Birth"},
        {f.jane, "Wed", true, "Spousal"},
        {f.carl, "Adams", false, "Birth"},
        {f.anon, "", false, "Birth"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const NameListEntry& e = rows.Row(i);
        EXPECT_EQ(e.PersonId, cases[i].Person);
        EXPECT_EQ(e.Name->Surname, cases[i].Surname);
        EXPECT_EQ(e.SeveralNames, cases[i].Several);
        EXPECT_EQ(NamePickerRows::IdBold(e), cases[i].Several);
        // Darker grey marks the id of a person with several names, lighter grey a single one.
        EXPECT_EQ(NamePickerRows::IdColour(e),
                  cases[i].Several ? (RgbColour{128, 128, 128}) : (RgbColour{192, 192, 192}));
        EXPECT_EQ(rows.CellText(i, NamePickerRows::TypeColumn), cases[i].Type);
    }
    // Row 2 is Carl, the one person with a user id; row 1 is Jane's second name, the only one with
    // a familiar name.
    EXPECT_EQ(rows.CellText(2, NamePickerRows::UserIdColumn), "U1");
    EXPECT_EQ(rows.CellText(1, NamePickerRows::FamiliarColumn), "Janie");
    EXPECT_EQ(NamePickerRows::TextColour(rows.Row(0)), SexColour(2));
    // A type without a label gives question marks and not an empty text.
    EXPECT_EQ(NameTypeLabel(42), "???");
}

TEST(NamePickerRows, TextColumnsSortWithEmptyTextsLastBothWays)
{
    Names f;
    NamePickerRows rows;
    rows.Build(f.store);
    struct Case
    {
        int Column;
        bool Ascending;
        std::vector<std::string> Surnames; // "?" where ties leave it open
    };
    // In the surname column the row without any name sorts as "Nameless", between Birth and Wed,
    // and so changes sides with the direction. In the other text columns an empty text stays last:
    // only Wed has a familiar name and leads both ways. By given name Jane's two rows tie, hence
    // the question marks.
    const Case cases[] = {
        // Surname then given name; a name without both sorts as "Nameless".
        {NamePickerRows::SurnameColumn, true, {"Adams", "Birth", "", "Wed"}},
        {NamePickerRows::SurnameColumn, false, {"Wed", "", "Birth", "Adams"}},
        {NamePickerRows::FamiliarColumn, true, {"Wed", "?", "?", "?"}},
        {NamePickerRows::FamiliarColumn, false, {"Wed", "?", "?", "?"}},
        {NamePickerRows::GivenColumn, true, {"Adams", "?", "?", ""}},
        {NamePickerRows::GivenColumn, false, {"?", "?", "Adams", ""}},
        {NamePickerRows::IdColumn, false, {"", "Adams", "?", "?"}},
    };
    for (const Case& c : cases) {
        rows.Sort(c.Column, c.Ascending);
        // Each pair of neighbours must agree with the comparison, so the places marked with a
        // question mark are checked too.
        for (size_t i = 0; i + 1 < rows.Count(); ++i)
            EXPECT_LE(rows.CompareNameRecords(rows.Row(i), rows.Row(i + 1), c.Column, c.Ascending),
                      0);
        const std::vector<std::string> surnames = Surnames(rows);
        for (size_t i = 0; i < surnames.size(); ++i) {
            if (std::string(c.Surnames[i]) != "?") {
                EXPECT_EQ(surnames[i], c.Surnames[i])
                    << "column " << c.Column << " asc " << c.Ascending << " row " << i;
            }
        }
    }
}

// The filter works by row, not by person: Jane's row Birth stays and her row Wed goes. The record
// with an empty surname does not match either.
TEST(NamePickerRows, FilterTestsEachNameRecordByItself)
{
    Names f;
    NamePickerRows rows;
    rows.Build(f.store);
    PickListNameFilter filter;
    std::string error;
    int offset = 0;
    ASSERT_TRUE(filter.CompileFilter("birth", error, offset, SurnameMatches));
    rows.Filter(filter, SurnameMatches);
    EXPECT_EQ(Surnames(rows), (std::vector<std::string>{"Birth"}));
}

// Random name records (ties, case, accents, empty parts, several names a
// person, every type): the sort by keys is the stable plain sort, for every
// column both ways, also when the ranks were kept from an earlier show.
TEST(NamePickerRows, KeyedSortIsTheStablePlainSort)
{
    RecordStore store;
    StoreBuilder b{store};
    std::mt19937 random(103);
    // A pool of seven texts for hundreds of fields makes ties frequent. Two entries differ only in
    // case, and two begin with letters outside ASCII.
    const char* const texts[] = {"", "Ann", "ann", "\xC3\x89mile", "Smith", "de la", "\xCE\xA9"};
    // The 7 has to match the number of texts; a larger value would read past the array.
    auto pick = [&] { return std::string(texts[random() % 7]); };
    for (int i = 0; i < 150; ++i) {
        // C++ does not fix which of the two arguments is evaluated first, so compilers may build
        // different lists. The test holds anyway, because the expected order is worked out from
        // the same rows.
        const RecordId id = b.Person(pick(), pick());
        for (int extra = static_cast<int>(random() % 3); extra > 0; --extra) {
            GenName& name = b.Name(id, pick(), pick());
            name.Familiar = pick();
            name.Title = pick();
            name.Suffix = pick();
            name.Type = static_cast<int32_t>(random() % 9);
        }
        store.People.Find(id)->UserID = pick();
    }
    NamePickerRows rows;
    // The second pass builds the same rows object again after Clear, so whatever it kept from the
    // first pass is put to use.
    for (const int show : {1, 2}) {
        rows.Build(store, 9);
        // Copied before the first sort, so it holds the order that Build gives.
        std::vector<NameListEntry> plain;
        for (size_t i = 0; i < rows.Count(); ++i)
            plain.push_back(rows.Row(i));
        for (int column = 0; column < NamePickerRows::ColumnCount; ++column) {
            for (const bool ascending : {true, false}) {
                // Each case starts from the order of Build again; sorting the previous result
                // would leave ties in another order.
                std::vector<NameListEntry> expected = plain;
                std::stable_sort(expected.begin(), expected.end(),
                                 [&](const NameListEntry& x, const NameListEntry& y) {
                                     return NamePickerRows::CompareNameRecords(x, y, column,
                                                                               ascending) < 0;
                                 });
                // Sorted afresh (a second click on the column turns the
                // order round instead, ties too).
                rows.Sort((column + 1) % NamePickerRows::ColumnCount, true);
                // The rows now stand in the order of the neighbouring column, yet ties must come
                // out in the order of Build, so a sort that merely kept the current order of ties
                // would fail.
                rows.Sort(column, ascending);
                ASSERT_EQ(rows.Count(), expected.size());
                for (size_t i = 0; i < expected.size(); ++i) {
                    // Compares the addresses of the records, not their texts, so two records with
                    // the same texts in swapped places are noticed.
                    ASSERT_EQ(rows.Row(i).Name, expected[i].Name)
                        << "column " << column << " ascending " << ascending << " row " << i
                        << " show " << show;
                }
            }
        }
        rows.Clear();
    }
}

} // namespace
} // namespace kestrin
