// Display texts of hostile records must make well-formed RTF and HTML whose
// visible text is what the plain form shows.

#include "model/display_names.h"
#include "model/display_texts.h"
#include "model/record_store.h"
#include "reports/framework/name_texts.h"
#include "support/format_checks.h"
#include "text/markup.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrin {
namespace {

// Every kind of character that an RTF or HTML writer can get wrong.
const std::string Hostile = "{a} \\b \\'E9 <x> & \"q\" %s %d \xC3\xA9\xC3\xA8 \xC5\x81\xC3\xB3"
                            "d\xC5\xBA "
                            "\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80 \xE2\x82\xAC";

// The store holds two persons joined in family 7 and a union fact, from which the family names are
// built. The members fact and holder are formatted directly, so they stay outside the store; only
// the copy union_ is inserted.
class DisplayFormats : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ResetTextTables();
        AddPerson(1, 1, "O'Brien " + Hostile, "J\xC3\xBCrgen <Hans> & \"Hank\"", "Dr {Sir}");
        // The lone brace would end an RTF group too early if it went out unescaped, and the
        // backslash before the line break would be read as a control symbol. The empty title
        // leaves this person without one, unlike person 1.
        AddPerson(2, 2, "M\xC3\xBCller}", "\\Zo\xC3\xAB\\\nJo", "");
        GenFamily family;
        family.ID = 7;
        family.PrimeID = 2;
        family.PartnerID = 1;
        store.InsertFamily(family);

        fact.Type = 35;
        fact.Place = "Z\xC3\xBCrich {CH} " + Hostile;
        fact.Detail = "line one & <two>\nline \"three\" %s";
        fact.Date.StartDate = DateVal{0, 0, 1901, 2, 3};
        fact.Date.UpdateSortValue();
        GenFact union_ = fact;
        union_.Type = 6;
        // The number is that of the family above, and the flag below marks it as a family's number
        // rather than a person's.
        union_.ReferenceID = 7;
        union_.Flags = GenFact::FamilyFactFlag;
        store.InsertFact(union_);

        holder.Name = "Archiv " + Hostile;
        holder.Abbreviation = "{A&B}";
        holder.AddressLine1 = "Stra\xC3\x9F"
                              "e 1 <b";
        // A stray percent sequence shows whether record text is ever used as a format string; it
        // has to come out as written.
        holder.Phone = "+49 | 1%s";
        holder.Email = "a@b.de";
        holder.Detail = "Open\nclosed \"Sundays\" \\ {}";
    }

    void AddPerson(RecordId id, uint8_t sex, std::string surname, std::string given,
                   std::string title)
    {
        GenPerson person;
        person.ID = id;
        person.BirthSex = sex;
        store.InsertPerson(person);
        GenName name;
        name.PersonID = id;
        name.Surname = std::move(surname);
        name.Given = std::move(given);
        name.Title = std::move(title);
        store.InsertName(name);
    }

    // The same text in the three markups: RTF and HTML carry formatting the
    // plain form does not have, but show the same characters.
    struct Texts
    {
        std::string Plain;
        std::string Rtf;
        std::string Html;
    };
    // Each entry holds one record formatted three times with the same options, where 0 asks for
    // plain text, 1 for RTF and 2 for HTML. Four family, three fact and one holder entry make
    // eight per call.
    std::vector<Texts> AllTexts() const
    {
        std::vector<Texts> texts;
        for (const uint16_t options : {0x0000, 0x5805, 0x380D, 0x0087}) {
            texts.push_back({FormatFamilyName(store, 7, 0, options),
                             FormatFamilyName(store, 7, 1, options),
                             FormatFamilyName(store, 7, 2, options)});
        }
        for (const uint16_t options : {0x0000, 0x000F, 0x0032}) {
            texts.push_back({FormatFactText(fact, 0, options), FormatFactText(fact, 1, options),
                             FormatFactText(fact, 2, options)});
        }
        texts.push_back({FormatHolderText(holder, 0), FormatHolderText(holder, 1),
                         FormatHolderText(holder, 2)});
        return texts;
    }

    RecordStore store;
    GenFact fact;
    GenHolder holder;
};

TEST_F(DisplayFormats, RtfIsWellFormedAndShowsThePlainText)
{
    for (const Texts& t : AllTexts()) {
        EXPECT_TRUE(test::IsAscii(t.Rtf)) << t.Rtf;
        EXPECT_TRUE(test::RtfBracesBalance(t.Rtf)) << t.Rtf;
        std::string visible;
        // Without readable text there is nothing to compare, so ASSERT ends the test here, while a
        // failed EXPECT lets the loop go on.
        ASSERT_TRUE(test::UnrtfVisibleText(test::RtfDocument(t.Rtf), visible));
        EXPECT_EQ(visible, t.Plain) << t.Rtf;
    }
}

TEST_F(DisplayFormats, HtmlIsValidAndShowsThePlainText)
{
    for (const Texts& t : AllTexts()) {
        EXPECT_TRUE(test::IsAscii(t.Html)) << t.Html;
        EXPECT_EQ(test::TidyComplaints(test::HtmlPage(t.Html)), "") << t.Html;
        // The union date's span follows the names without a blank.
        std::string expected = t.Plain;
        // Takes out just the blank, so "A [m: 1901" in the plain form is expected as "A[m: 1901".
        // Texts without that mark are compared unchanged.
        if (const size_t date = expected.find(" [m: "); date != std::string::npos)
            expected.erase(date, 1);
        EXPECT_EQ(test::HtmlVisibleText(t.Html), expected) << t.Html;
    }
}

TEST_F(DisplayFormats, MarkedNamesAreWellFormed)
{
    // Citation marks, links and the hidden index entry add text of their own.
    GenName name = store.Names.begin()->second;
    name.NoteID = 5;
    name.SourceID = 6;
    const std::string rtf = FormatNameText(name, 1, 0x063F);
    EXPECT_TRUE(test::IsAscii(rtf)) << rtf;
    EXPECT_TRUE(test::RtfBracesBalance(rtf)) << rtf;
    std::string visible;
    EXPECT_TRUE(test::UnrtfVisibleText(test::RtfDocument(rtf), visible));

    const std::string html = FormatNameText(name, 2, 0x007F);
    EXPECT_EQ(test::TidyComplaints(test::HtmlPage(html)), "") << html;
    EXPECT_NE(test::HtmlVisibleText(html).find(Hostile), std::string::npos) << html;
}

} // namespace
} // namespace kestrin
