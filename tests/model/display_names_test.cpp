/*
 * Tests how names become display text: single persons, family and couple captions, names cut to a
 * width, surname capitalisation and surname counts. A fixture gives each test its own store and
 * short helpers to fill it with persons, names, families and union facts. The formatters then read
 * that store and return plain text, RTF or HTML, as a markup argument and a set of option bits
 * direct.
 */
#include "model/display_names.h"

#include "model/display_texts.h"
#include "model/message_box.h"
#include "model/record_store.h"
#include "reports/framework/name_texts.h"
#include "text/markup.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrin {
namespace {

class DisplayNames : public ::testing::Test
{
  protected:
    // Some tests replace texts and do not restore them, so the tables are reset before each test.
    // Without this the results would depend on the order in which the tests run.
    void SetUp() override { ResetTextTables(); }

    // Also adds one name that is not marked as preferred, so a later name with the mark takes
    // over. Returns the stored record, not the local copy.
    GenPerson* AddPerson(RecordId id, uint8_t sex, std::string surname, std::string given)
    {
        GenPerson person;
        person.ID = id;
        person.BirthSex = sex;
        GenPerson* stored = store.InsertPerson(person);
        AddName(id, std::move(surname), std::move(given), false);
        return stored;
    }
    GenName* AddName(RecordId personId, std::string surname, std::string given, bool preferred)
    {
        GenName name;
        name.PersonID = personId;
        name.Surname = std::move(surname);
        name.Given = std::move(given);
        name.IsPreferred = preferred;
        return store.InsertName(name);
    }
    void AddFamily(RecordId id, RecordId prime, RecordId partner)
    {
        GenFamily family;
        family.ID = id;
        family.PrimeID = prime;
        family.PartnerID = partner;
        store.InsertFamily(family);
    }
    // Year 0 adds a fact without a date. The returned date is a copy without the flags a lookup
    // adds; the caller sets those itself before building the expected text.
    GenDate AddUnionFact(RecordId familyId, int32_t type, int32_t year)
    {
        GenFact fact;
        fact.ReferenceID = familyId;
        fact.Type = type;
        // Marks ReferenceID as a family id; without the flag the number would stand for a person.
        fact.Flags = GenFact::FamilyFactFlag;
        if (year != 0) {
            fact.Date.StartDate = DateVal{0, 0, year, 6, 1};
            fact.Date.UpdateSortValue();
        }
        store.InsertFact(fact);
        return fact.Date;
    }

    RecordStore store;
};

// Without a preferred name the first one serves. Once two are marked, the earlier wins: Jack
// Brown, not Jo Green. An unknown person or a null name table gives an empty text.
TEST_F(DisplayNames, PersonNameUsesPreferredName)
{
    AddPerson(1, 1, "Smith", "John");
    EXPECT_EQ(GetPersonName(&store.Names, 1, {}), "Smith, John");
    EXPECT_EQ(FormatPersonName(&store.Names, 1, MarkupRtf, 0), "{{Smith, John}}");
    EXPECT_EQ(FormatPersonName(&store.Names, 1, MarkupHtml, 1), "<b>Smith</b>, John");
    AddName(1, "Brown", "Jack", true);
    AddName(1, "Green", "Jo", true);
    EXPECT_EQ(GetPersonNameStyled(&store.Names, 1, 0x0080), "Jack Brown");
    EXPECT_EQ(GetPersonName(&store.Names, 2, {}), "");
    EXPECT_EQ(FormatPersonName(nullptr, 1, MarkupRtf, 0), "");
}

// A surname equal to the word for "unnamed" hides everything else: given name, title and id. After
// the word is changed to "Sans nom", the stored "Unnamed" is an ordinary surname and the hidden
// parts appear.
TEST_F(DisplayNames, UnnamedPersonShowsTheWordAlone)
{
    GenPerson* person = AddPerson(1, 1, "Unnamed", "John");
    store.Names.begin()->second.Title = "Sir";
    const DisplaySettings withIds{.ShowPersonIds = true};
    EXPECT_EQ(GetPersonName(&store.Names, person->ID, withIds), "Unnamed");
    EXPECT_EQ(FormatPersonName(&store.Names, person->ID, MarkupRtf, withIds.NameOptions(0x0016)),
              "{Unnamed}");
    // Only the exact text of the current language counts.
    ASSERT_TRUE(SetTextStr(TextTable::General, "STR_UNNAMED", "Sans nom"));
    EXPECT_EQ(GetPersonName(&store.Names, person->ID, withIds), "Unnamed, John [Sir] [1]");
    EXPECT_EQ(GetPersonName(&store.Names, person->ID, {}), "Unnamed, John [Sir]");
}

// The option bits add up: 0x2000 exchanges the partners, 0x4000 appends the family id, 0x0800 adds
// colour, and 0x0001 sets surnames bold in HTML. So 0x2801 puts John first, in colour and with a
// bold surname. An unknown family gives an empty text whatever the options.
TEST_F(DisplayNames, FamilyCaptions)
{
    AddPerson(1, 1, "Smith", "John");
    AddPerson(2, 2, "Jones", "Mary");
    AddPerson(3, 1, "Brown", "Bob");
    AddFamily(10, 2, 1); // prime is the woman
    AddFamily(11, 1, 3); // two men
    AddFamily(12, 0, 0); // no partners
    AddFamily(13, 1, 0);

    struct Case
    {
        RecordId Family;
        int Markup;
        uint16_t Options;
        std::string Expected;
    };
    const std::vector<Case> cases = {
        {10, 0, 0x0000, "Jones, Mary & Smith, John"},
        {10, 0, 0x2000, "Smith, John & Jones, Mary"},
        {11, 0, 0x0000, "Smith, John & Brown, Bob"},
        {11, 0, 0x2000, "Brown, Bob & Smith, John"},
        {12, 0, 0x0000, "Undefined partner & Undefined partner"},
        {12, 1, 0x0800, "{\\cf3 Undefined partner} & {\\cf3 Undefined partner}"},
        {12, 2, 0x0800,
         "<font color=\"#996600\">Undefined partner</font> &amp; "
         "<font color=\"#996600\">Undefined partner</font>"},
        {10, 1, 0x0800, "{\\cf1 {{Jones, Mary}}} & {\\cf2 {{Smith, John}}}"},
        {10, 2, 0x2801,
         "<font color=\"#0000ff\"><b>Smith</b>, John</font> &amp; "
         "<font color=\"#ff0000\"><b>Jones</b>, Mary</font>"},
        {13, 0, 0x4000, "Smith, John & Undefined partner [FID:13]"},
        {13, 2, 0x4000, "Smith, John &amp; Undefined partner [FID:13]"},
        {99, 0, 0x7800, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFamilyName(store, c.Family, c.Markup, c.Options), c.Expected)
            << c.Family << " " << c.Options;
}

// Bit 0x1000 adds the union date in brackets. An undated marriage is passed over in favour of a
// dated engagement, but a dated marriage beats any substitute.
TEST_F(DisplayNames, FamilyCaptionUnionDate)
{
    AddPerson(1, 1, "Smith", "John");
    AddPerson(2, 2, "Jones", "Mary");
    AddFamily(10, 1, 2);
    EXPECT_EQ(FormatFamilyName(store, 10, 0, 0x1000), "Smith, John & Jones, Mary")
        << "no bracket without a date";

    AddUnionFact(10, 6, 0);                         // undated marriage
    GenDate engagement = AddUnionFact(10, 5, 1899); // dated engagement: a substitute
    // The lookup marks a date that only stands in for a marriage, and the mark affects the text.
    // The expected text is therefore built from a date with the same flag.
    engagement.Flags |= GenDate::SubstituteFlag;
    const std::string approx = engagement.GetText();
    EXPECT_EQ(FormatFamilyName(store, 10, 0, 0x1000),
              "Smith, John & Jones, Mary [m: " + approx + "]");
    EXPECT_EQ(FormatFamilyName(store, 10, 2, 0x5000),
              "Smith, John &amp; Jones, Mary<span class=\"supp_dates\">[m: " +
                  MarkupToHtml(approx, false) + "]</span> [FID:10]");
    EXPECT_EQ(approx.find('<'), std::string::npos);

    const GenDate marriage = AddUnionFact(10, 6, 1900);
    AddUnionFact(10, 12, 1950); // a later substitute does not replace a marriage
    GenDate marked = marriage;
    marked.Flags |= GenDate::FromMarriageFlag;
    EXPECT_EQ(FormatFamilyName(store, 10, 1, 0x1000),
              "{{Smith, John}} & {{Jones, Mary}} [m: " + marked.GetText() + "]");

    // Both labels need care in RTF: the two UTF-8 bytes of the accented letter become one escaped
    // character, and literal braces get a backslash so that they do not open a group.
    ASSERT_TRUE(SetTextStr(TextTable::General, "STR_MARRYABBREV", "\xC3\xA9p"));
    ASSERT_TRUE(SetTextStr(TextTable::General, "STR_FIDABBREV", "{F}"));
    EXPECT_EQ(FormatFamilyName(store, 10, 1, 0x5000),
              "{{Smith, John}} & {{Jones, Mary}} [{\\'E9}p: " + marked.GetText() +
                  "] [\\{F\\}:10]");
}

// Here the caller fixes the order and there is no family record, so the bits for exchange, date
// and family id have no effect. Two missing partners give an empty text, unlike a family without
// partners.
TEST_F(DisplayNames, CoupleCaptions)
{
    GenPerson* john = AddPerson(1, 1, "Smith", "John");
    GenPerson* mary = AddPerson(2, 2, "Jones", "Mary");
    EXPECT_EQ(FormatCoupleName(store, mary, john, 0, 0x2000), "Jones, Mary & Smith, John")
        << "no exchange";
    EXPECT_EQ(FormatCoupleName(store, nullptr, john, 1, 0x0800),
              "{\\cf3 Undefined partner} & {\\cf2 {{Smith, John}}}");
    EXPECT_EQ(FormatCoupleName(store, john, nullptr, 0, 0x5000), "Smith, John & Undefined partner");
    EXPECT_EQ(FormatCoupleName(store, nullptr, nullptr, 0, 0), "");
}

// Gives each character the same width of 7, so the expected fit does not depend on a font.
class CharWidth : public TextMeasurer
{
  public:
    int TextWidth(std::string_view text) const override
    {
        return 7 * static_cast<int>(CharCount(text));
    }
};

TEST_F(DisplayNames, CoupleNamesFittedToWidth)
{
    GenName john;
    john.PersonID = 4;
    john.Surname = "Smith";
    john.Given = "John";
    const CharWidth measurer;
    EXPECT_EQ(FitCoupleNamesToWidth(&john, nullptr, {}, measurer, 1000),
              "Smith, John && Undefined");
    const DisplaySettings withIds{.ShowPersonIds = true};
    EXPECT_EQ(FitCoupleNamesToWidth(nullptr, &john, withIds, measurer, 1000),
              "Undefined && Smith, John [4]");
    // At 7 per character, 140 leaves room for 20 characters. The full text with both ids has 34,
    // so it has to be shortened.
    const std::string fitted = FitCoupleNamesToWidth(&john, &john, withIds, measurer, 140);
    EXPECT_LE(measurer.TextWidth(fitted), 140) << fitted;
    EXPECT_NE(fitted.find("..."), std::string::npos) << fitted;
}

// Mode 0 gives capitals, 1 a capital followed by small letters, 2 leaves the name alone, and an
// unknown mode acts like 0.
TEST_F(DisplayNames, SurnameCase)
{
    struct Case
    {
        std::string Surname;
        int Mode;
        std::string Expected;
    };
    // The literals are split after a byte escape because the letter that follows is also a hex
    // digit and would be read as part of the escape.
    const std::vector<Case> cases = {
        {"mcDonald", 0, "MCDONALD"},
        {"mcDonald", 1, "Mcdonald"},
        {"mcDonald", 2, "mcDonald"},
        {"mcDonald", 9, "MCDONALD"},
        {"\xC3\xB1u\xC3\xB1"
         "ez",
         0,
         "\xC3\x91U\xC3\x91"
         "EZ"},
        {"", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplySurnameCase(c.Surname, c.Mode, {}), c.Expected) << c.Surname << c.Mode;

    // A listed spelling overrides the mode. It is matched without regard to case but against the
    // whole surname, so "Dyke" does not find "van Dyke".
    const std::vector<std::string> exceptions = {"van Dyke", "McDonald"};
    SurnameExceptions exception;
    exception.Load(exceptions);
    for (int mode = 0; mode <= 2; ++mode) {
        EXPECT_EQ(ApplySurnameCase("MCDONALD", mode, exception), "McDonald");
        EXPECT_EQ(ApplySurnameCase("mcdonald", mode, exception), "McDonald");
    }
    EXPECT_EQ(ApplySurnameCase("mcdonald ", 0, exception), "MCDONALD ") << "compared untrimmed";
    EXPECT_EQ(FindSurnameException(exceptions, "VAN DYKE"), "van Dyke");
    EXPECT_EQ(FindSurnameException(exceptions, "Dyke"), "");
}

// Counts name records, not persons. Placeholder surnames, blank ones and those without a letter
// are left out, which leaves SMITH, two JONES rows and ORPHAN.
TEST_F(DisplayNames, SurnameStatistics)
{
    AddPerson(1, 1, "smith", "A");
    AddPerson(2, 2, "SMITH", "B");
    AddName(2, "Smith", "B2", false); // a second name record counts again
    AddPerson(3, 1, "Jones", "C");
    AddPerson(4, 3, " Jones", "D"); // surrounding blanks: a key of its own
    AddPerson(5, 1, "unknown", "E");
    AddPerson(6, 2, "UNNAMED", "F");
    AddPerson(7, 1, "  ", "G");
    AddPerson(8, 1, "1234 -", "H");
    AddName(99, "Orphan", "I", false); // no person: counted, sex unknown

    std::vector<NameCount> rows;
    ASSERT_EQ(CollectSurnameStatistics(store, {}, rows, 0, StandardErrorMessages()), 4);
    EXPECT_EQ(rows[0].Text, "SMITH");
    // Person 1 adds one man, while the two name records of person 2 add two women.
    EXPECT_EQ(rows[0].All, 3);
    EXPECT_EQ(rows[0].Men, 1);
    EXPECT_EQ(rows[0].Women, 2);
    int jonesRows = 0;
    for (const NameCount& row : rows) {
        if (row.Text == "JONES")
            ++jonesRows;
        if (row.Text == "ORPHAN") {
            EXPECT_EQ(row.Men + row.Women, 0);
        }
    }
    // The blank keeps the keys apart, yet both rows show the same trimmed text.
    EXPECT_EQ(jonesRows, 2);

    // Format 2 keeps the case, so the three spellings of Smith become separate rows: 4 + 2 = 6.
    // Format 1 merges them again, and the limit of 2 then cuts the list, where 0 meant no limit.
    ASSERT_EQ(
        CollectSurnameStatistics(store, {.SurnameFormat = 2}, rows, 0, StandardErrorMessages()), 6);
    ASSERT_EQ(
        CollectSurnameStatistics(store, {.SurnameFormat = 1}, rows, 2, StandardErrorMessages()), 2);
    EXPECT_EQ(rows[0].Text, "Smith");
    EXPECT_EQ(rows[0].All, 3);
}

} // namespace
} // namespace kestrin
