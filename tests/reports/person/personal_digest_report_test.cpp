// Personal digests: entries under the person's id in both orders, birth
// parents, partners, children, other facts, ids, selection and progress.

#include "reports/person/personal_digest_report.h"

#include "support/report_checks.h"
#include "support/store_builder.h"

#include <gtest/gtest.h>

#include <regex>

namespace kestrin {
namespace {

// Reads finished personal digests back out of their RTF as pairs of record id and text, and
// compares these with a small family built for each test. Digest() renders the shared store with
// the options currently held in run.Settings, so a test changes those before calling it. Entries()
// then cuts the document into pairs, and Find() picks one person's pair out of them. The last test
// fills stores of its own and watches the progress window.
struct Entry
{
    RecordId id;
    std::string text;
};

std::vector<Entry> Entries(const std::string& rtf)
{
    // Captures the id before the tab and the body after it. The dot does not match a newline, so a
    // match cannot run on into the next entry's line. A paragraph laid out differently is skipped
    // without an error, which is why the tests also compare the number of entries.
    static const std::regex entry(R"(\\li600\\fi-600\{(\d+)\\tab \{(.*)\}\}\\par \\pard \n)");
    std::vector<Entry> entries;
    for (auto it = std::sregex_iterator(rtf.begin(), rtf.end(), entry);
         it != std::sregex_iterator(); ++it)
        entries.push_back({static_cast<RecordId>(std::stoul((*it)[1])), (*it)[2]});
    return entries;
}

class PersonalDigestReport : public ::testing::Test
{
  protected:
    PersonalDigestReport()
    {
        run.Settings.ReportOptions = RptStoredChildOrder;
        zed = b.Man("Zed", "Adams");
        b.Fact(zed, 5, DayDate(1900), "Rome");
        b.Fact(zed, 10, DayDate(1911), "Pisa"); // a census
        amy = b.Woman("Amy", "Young");
        family = b.Family(zed, amy);
        b.FamilyFact(family, 6, DayDate(1925));
        b.FamilyFact(family, 14, {}, "Best man"); // a witness
        for (const char* given : {"Kim", "Lou"})
            b.Child(family, b.Person(given, "Adams"));
        // Counted but not named: Zed's entry reads 3 Children and then lists just Kim and Lou.
        b.Child(family, b.Nameless());
        lone = b.Person("Bo", "Lone");
        kid = b.Person("Cy", "Adams");
        // A second family for Zed with neither partner nor union date; his entry must put it ahead
        // of the 1925 marriage although it was added later.
        b.Child(b.Family(zed, 0), kid);
        half = b.Person("Di", "Half");
        b.Link(b.Family(amy, 0), half, ParentRelation{amy, BirthRelation}, ParentRelation{});
    }

    std::string Digest(DigestOptions options, std::vector<RecordId> selected = {},
                       test::RecordingProgress* progress = nullptr)
    {
        ReportContext context = run.Context(store, progress);
        return BuildPersonalDigestReport(context, options, selected).Text;
    }
    const Entry* Find(const std::vector<Entry>& entries, RecordId id)
    {
        for (const Entry& entry : entries)
            if (entry.id == id)
                return &entry;
        return nullptr;
    }

    test::ReportRun run;
    RecordStore store;
    // Built from store, which therefore has to stay declared above it: members are initialised in
    // declaration order.
    StoreBuilder b{store};
    RecordId zed = 0, amy = 0, family = 0, lone = 0, kid = 0, half = 0;
};

TEST_F(PersonalDigestReport, EntriesInBothOrders)
{
    const std::string numeric = Digest({0, 0, false});
    EXPECT_NE(numeric.find("{\\b Personal Digests (Order: Numerical)\\b0}"), std::string::npos);
    std::vector<RecordId> ids;
    for (const Entry& entry : Entries(numeric))
        ids.push_back(entry.id);
    // Eight people were added, and each must have an entry, even Bo, who has no relatives or
    // facts.
    EXPECT_EQ(ids.size(), store.People.size());
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));

    const std::string alpha = Digest({0, 1, false});
    EXPECT_NE(alpha.find("(Order: Alphabetical)"), std::string::npos);
    const auto sorted = Entries(alpha);
    ASSERT_EQ(sorted.size(), ids.size());
    // The nameless child sorts first; then Adams, Cy ... Young, Amy.
    EXPECT_EQ(sorted[1].id, kid);
    EXPECT_EQ(sorted.back().id, amy);
    for (const std::vector<Entry>& entries : {Entries(numeric), sorted}) {
        const Entry* z = Find(entries, zed);
        ASSERT_NE(z, nullptr);
        // The family without a union date comes first.
        EXPECT_EQ(z->text, "{{\\b Adams\\b0 , Zed}}. \\ul Birth\\ul0 : 1900, Rome. \\ul "
                           "Partner\\ul0 : Undefined. \\ul Child\\ul0 : {Adams, Cy}. \\ul "
                           "Partner\\ul0 : {{\\b Young\\b0 , Amy}}. \\ul Marriage\\ul0 : 1925. "
                           "\\ul 3\\~Children\\ul0 : {Adams, Kim}; {Adams, Lou}. ");
        EXPECT_EQ(Find(entries, lone)->text, "{{\\b Lone\\b0 , Bo}}. ");
        EXPECT_EQ(Find(entries, half)->text,
                  "{{\\b Half\\b0 , Di}}.  \\ul Birth Parents\\ul0 : Undefined partner & {{Young, "
                  "Amy}}. ");
    }
}

TEST_F(PersonalDigestReport, OtherFactsIdsAndSelection)
{
    run.Settings.ReportOptions = RptStoredChildOrder | RptIncludeIds;
    // The ids go in as Amy, Zed and one that no record has. Zed comes out first because the order
    // is numerical, and the unknown id adds no entry.
    const std::string rtf = Digest({1, 0, true}, {amy, zed, 987654});
    const auto entries = Entries(rtf);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].id, zed);
    EXPECT_EQ(entries[1].id, amy);
    const std::string& z = entries[0].text;
    EXPECT_NE(z.find("\\ul Census\\ul0 : 1911, Pisa. "), std::string::npos) << z;
    EXPECT_NE(z.find("Best man"), std::string::npos) << z;
    EXPECT_NE(z.find("Amy [" + std::to_string(amy) + "]"), std::string::npos) << z;
    // Kim was the next person added after Amy, so the id is expected to be one higher.
    EXPECT_NE(z.find("{Adams, Kim [" + std::to_string(amy + 1) + "]}"), std::string::npos) << z;
    EXPECT_NE(z.find("[FID:\\~" + std::to_string(family) + "] \\ul 3\\~Children"),
              std::string::npos)
        << z;
    EXPECT_EQ(Digest({1, 0, false}, {zed}).find("Census"), std::string::npos);
}

TEST_F(PersonalDigestReport, ProgressThresholdAndAbort)
{
    for (const size_t people : {size_t{500}, size_t{501}}) {
        RecordStore many;
        StoreBuilder add(many);
        for (size_t i = 0; i < people; ++i)
            add.Person("P" + std::to_string(i), "Many");
        test::RecordingProgress progress;
        // Takes effect just in the run of 501 people. With 500 the window never starts, so nothing
        // stops the run and all 500 entries are written; with 501 it ends after 300.
        progress.AbortAt = 300;
        ReportContext context = run.Context(many, &progress);
        const ReportDocument document = BuildPersonalDigestReport(context, {0, 0, false}, {});
        EXPECT_EQ(progress.Starts, people > 500 ? 1 : 0);
        EXPECT_EQ(document.Aborted, people > 500);
        EXPECT_EQ(Entries(document.Text).size(), people > 500 ? 300u : people);
        // A stopped document must still close its outermost RTF group.
        EXPECT_EQ(document.Text.substr(document.Text.size() - 2), "}\n");
    }
}

} // namespace
} // namespace kestrin
