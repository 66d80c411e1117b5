// The list of attachments: owner groups and their order, the file and
// detail cells, and shading within each group.

#include "reports/analysis/attachment_list_report.h"

#include "model/display_names.h"
#include "reports/framework/name_texts.h"
#include "support/report_checks.h"
#include "support/store_builder.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// The document in short: "[owner]" for each bar, "file|detail|shade" for
// each row.
std::vector<std::string> AttachmentOutline(std::string_view rtf)
{
    std::vector<std::string> lines;
    const std::string_view bar = "\\cbpat5\\cb5\\brdrb\\brdrs\\brdrw10\\brdrcf8{";
    size_t at = 0;
    while (true) {
        const size_t nextBar = rtf.find(bar, at);
        const size_t row = rtf.find("\\trowd\\trpadd", at);
        if (nextBar == std::string_view::npos && row == std::string_view::npos)
            break;
        if (nextBar < row) {
            const size_t from = nextBar + bar.size();
            lines.push_back("[" + std::string(rtf.substr(from, rtf.find("}\\tab", from) - from)) +
                            "]");
            at = from;
            continue;
        }
        const size_t end = rtf.find("\\row", row);
        const std::string_view text = rtf.substr(row, end - row);
        const auto cells = test::DataRows(text);
        lines.push_back(cells[0][1] + "|" + cells[0][2] + "|" +
                        (text.find("\\clcbpat10") != std::string_view::npos ? "10" : "9"));
        at = end;
    }
    return lines;
}

class AttachmentList : public ::testing::Test
{
  protected:
    AttachmentList() { run.Settings.ReportOptions &= ~RptIncludeIds; }
    std::vector<std::string> Run()
    {
        ReportContext context = run.Context(store);
        return AttachmentOutline(BuildAttachmentListReport(context).Text);
    }
    std::string Person(RecordId id, uint16_t options = 7)
    {
        return "[" + FormatPersonName(&store.Names, id, 1, options) + "]";
    }

    test::ReportRun run;
    RecordStore store;
    StoreBuilder b{store};
};

// Families come after every person, even one whose name sorts after
// everything; two owners of one name get a group each; shading starts
// again in each group.
TEST_F(AttachmentList, GroupsPeopleThenFamiliesWithShadingPerGroup)
{
    const RecordId smile = b.Person("\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"); // beyond U+FFFD
    const RecordId john1 = b.Man("John", "Grey");
    const RecordId john2 = b.Man("John", "Grey");
    const RecordId aaron = b.Man("Aaron", "Aa");
    const RecordId family = b.Family(aaron, 0);
    b.Attachment(john2, "c.jpg");
    b.Attachment(smile, "s.jpg");
    b.Attachment(family, "f.jpg", true);
    b.Attachment(john1, "a.jpg");
    b.Attachment(john1, "b.jpg");
    b.Attachment(john2, "d.jpg");

    const std::vector<std::string> expected = {
        Person(john1), "a.jpg||9", "b.jpg||10",
        Person(john2), "c.jpg||9", "d.jpg||10",
        Person(smile), "s.jpg||9", "[" + FormatFamilyName(store, family, 1, 8199) + "]",
        "f.jpg||9",
    };
    EXPECT_EQ(Run(), expected);
}

// The file cell shows the name without any folder and the type when there
// is one; the detail cell a 400-character preview and the source.
TEST_F(AttachmentList, FileAndDetailCells)
{
    const RecordId ann = b.Woman("Ann", "Ash");
    const RecordId source = b.Source("Census {1881}");
    GenAttach& typed = b.Attachment(ann, "/home/ann/photos/ann {1}.jpg");
    typed.Fileinfo = "JPEG {image}|/x";
    typed.Detail = std::string(600, 'x');
    typed.SourceID = source;
    b.Attachment(ann, "C:\\Photos\\john.jpg").SourceID = 99; // no such source
    b.Attachment(ann, "bare");

    const std::string preview = std::string(400, 'x') + "...";
    const std::vector<std::string> expected = {
        Person(ann),
        "ann \\{1\\}.jpg \\i {\\cf3(JPEG \\{image\\})}\\i0 |" + preview +
            " / \\b Source 1: \\b0 Census \\{1881\\}|9",
        "john.jpg||10",
        "bare||9",
    };
    EXPECT_EQ(Run(), expected);
    EXPECT_EQ(AttachmentFileName("a/b\\c.txt"), "c.txt");
    EXPECT_EQ(AttachmentFileName("dir\\"), "");
}

TEST_F(AttachmentList, BarsCarryIdsWhenAsked)
{
    const RecordId ann = b.Woman("Ann", "Ash");
    const RecordId family = b.Family(b.Man("Ben", "Bo"), ann);
    b.Attachment(ann, "a.jpg");
    b.Attachment(family, "f.jpg", true);
    run.Settings.ReportOptions |= RptIncludeIds;
    const std::vector<std::string> lines = Run();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], Person(ann, 15));
    EXPECT_NE(lines[0].find("[" + std::to_string(ann) + "]"), std::string::npos);
    EXPECT_EQ(lines[2], "[" + FormatFamilyName(store, family, 1, 24583) + "]");
    EXPECT_NE(lines[2].find("[FID:" + std::to_string(family) + "]"), std::string::npos);
}

} // namespace
} // namespace kestrin
