// The privacy report: who is listed, the dependants text, the shading of
// the rows written and the closing notes.

#include "reports/analysis/privacy_report.h"

#include "support/report_checks.h"
#include "support/store_builder.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

class Privacy : public ::testing::Test
{
  protected:
    RecordId Private(std::string_view given, std::string_view surname)
    {
        const RecordId id = b.Person(given, surname);
        store.People.Find(id)->IsPrivate = true;
        return id;
    }
    std::string Run()
    {
        ReportContext context = run.Context(store);
        return BuildPrivacyReport(context).Text;
    }

    test::ReportRun run;
    RecordStore store;
    StoreBuilder b{store};
};

TEST_F(Privacy, DependantsTextForms)
{
    const RecordId both = Private("Both", "X");
    const RecordId child = Private("Child", "X");
    const RecordId none = Private("None", "X");
    const RecordId parents = b.Family(b.Man("Dad", "X"), 0); // 1
    const RecordId second = b.Family(0, 0);                  // 2
    const RecordId f3 = b.Family(both, 0);                   // 3
    for (int i = 0; i < 4; ++i)
        b.Family(0, 0);
    const RecordId f8 = b.Family(0, both); // 8
    b.Child(parents, both);
    b.Child(parents, child);
    b.Child(second, child);
    b.Child(second, child);
    ASSERT_EQ(f3, 3u);
    ASSERT_EQ(f8, 8u);

    struct Case
    {
        RecordId person;
        std::string text;
    };
    const Case cases[] = {
        {both, "Partner in: 3, 8; Child of: 1"},
        {child, "Child of: 1, 2, 2"},
        {none, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrivacyDependantsText(store, c.person), c.text) << c.person;

    // The person without dependants gets no row.
    const auto rows = test::DataRows(Run());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0], std::to_string(both));
    EXPECT_EQ(rows[1][4], "Child of: 1, 2, 2");
}

// Rows are shaded by the rows written, dates substituted from a
// christening or burial add their notes, and the privacy note always ends
// the document.
TEST_F(Privacy, ShadingFootnotesAndPrivacyNote)
{
    const RecordId family = b.Family(0, 0);
    const RecordId a = Private("A", "A");
    Private("B", "B"); // no dependants, between the two written rows
    const RecordId c = Private("C", "C");
    b.Child(family, a);
    b.Child(family, c);
    b.Fact(a, 11, DayDate(1900)); // christening for the birth
    b.Fact(c, 5, DayDate(1901));
    b.Fact(c, 17, DayDate(1950));

    std::string rtf = Run();
    EXPECT_NE(rtf.find("\\clcbpat9\\cellx600"), std::string::npos);
    EXPECT_NE(rtf.find("\\clcbpat10\\cellx600"), std::string::npos);
    EXPECT_LT(rtf.find("\\clcbpat9\\cellx600"), rtf.find("\\clcbpat10\\cellx600"));
    const auto rows = test::DataRows(rtf);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][2], "{\\'B1} 1900"); // marked as a substitute
    EXPECT_EQ(rows[1][3], "1950");
    EXPECT_NE(rtf.find(GetMsgStr("RTF_FNSUBSTITUTE_BASIC")), std::string::npos);
    EXPECT_NE(rtf.find(GetMsgStr("RTF_FNSUBSTITUTE_BIRTH")), std::string::npos);
    EXPECT_EQ(rtf.find(GetMsgStr("RTF_FNSUBSTITUTE_DEATH")), std::string::npos);
    EXPECT_NE(rtf.find(GetMsgStr("RTF_FNPRIVACY")), std::string::npos);

    // A burial adds the death note; nobody private: no row and no
    // substitution note, the privacy note all the same.
    b.Fact(a, 7, DayDate(1960));
    rtf = Run();
    EXPECT_NE(rtf.find(GetMsgStr("RTF_FNSUBSTITUTE_DEATH")), std::string::npos);
    for (auto& [id, person] : store.People)
        person.IsPrivate = false;
    rtf = Run();
    EXPECT_TRUE(test::DataRows(rtf).empty());
    EXPECT_EQ(rtf.find(GetMsgStr("RTF_FNSUBSTITUTE_BASIC")), std::string::npos);
    EXPECT_NE(rtf.find(GetMsgStr("RTF_FNPRIVACY")), std::string::npos);
}

} // namespace
} // namespace kestrin
