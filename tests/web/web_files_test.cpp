/*
 * Runs WriteWebFile and IsSafeWebFileName against a real temporary folder. A test builds a
 * WebTestRun over that folder, calls the writer with good or bad names, then compares the bytes on
 * disk with what the run's context recorded: PagesWritten for successes, RefusedNames for names
 * turned down and FailedWrites for writes that went wrong. The fixture owns the folder and removes
 * it after each test.
 */
#include "web/web_files.h"

#include "support/test_helpers.h"
#include "web_test_context.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kestrin {
namespace {

namespace fs = std::filesystem;

class WebFiles : public ::testing::Test
{
  protected:
    void TearDown() override
    {
        // The error_code overload keeps a failed clean-up from throwing out of TearDown.
        std::error_code error;
        fs::remove_all(folder_, error);
    }
    fs::path folder_ = MakeTempDir("kestrin-web-files");
};

TEST_F(WebFiles, WritesCrLfAndReplacesTheOldPage)
{
    WebTestRun run({}, folder_);
    WriteBytes(folder_ / "P1.htm", "old");
    // Seven bytes become nine: the two bare LFs each gain a CR, while the existing CR LF stays one
    // pair.
    EXPECT_TRUE(WriteWebFile(run.Context, "P1.htm", "a\nb\r\nc\n"));
    EXPECT_EQ(ReadBytes(folder_ / "P1.htm"), "a\r\nb\r\nc\r\n");
    // Empty text is reported as false and creates no file, so P2.htm is also missing from
    // PagesWritten below.
    EXPECT_FALSE(WriteWebFile(run.Context, "P2.htm", ""));
    EXPECT_FALSE(fs::exists(folder_ / "P2.htm"));
    fs::create_directory(folder_ / "gfx");
    EXPECT_TRUE(WriteWebFile(run.Context, "gfx/x.gif", "x"));
    EXPECT_EQ(run.Context.PagesWritten, (std::vector<std::string>{"P1.htm", "gfx/x.gif"}));
    // Nothing but the pages is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2);
}

// A page longer than the pieces it is written in keeps each line end as one
// "\r\n", also where a line end meets a piece's edge.
TEST_F(WebFiles, LongPageKeepsItsLineEndsAcrossPieces)
{
    WebTestRun run({}, folder_);
    constexpr size_t Mb = size_t{1} << 20;
    // The edges used below assume pieces of 1 MiB; the extra 100 bytes leave a short fourth piece.
    std::string page(3 * Mb + 100, 'x');
    for (size_t at = 500; at < page.size(); at += 1000)
        page[at] = '\n';
    page[Mb - 1] = '\r'; // CR LF across the first edge
    page[Mb] = '\n';
    page[2 * Mb] = '\n';     // a bare LF at the start of a piece
    page[3 * Mb - 1] = '\n'; // and at the end of one
    page.back() = '\n';
    ASSERT_TRUE(WriteWebFile(run.Context, "people.htm", page));
    const std::string written = ReadBytes(folder_ / "people.htm");
    const auto count = [](const std::string& text, std::string_view part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    };
    // Equal counts of CR LF, LF and CR rule out bare and doubled line ends. A CR CR LF made at an
    // edge, for instance, would raise the CR count alone.
    EXPECT_EQ(count(written, "\r\n"), count(page, "\n"));
    EXPECT_EQ(count(written, "\n"), count(page, "\n"));
    EXPECT_EQ(count(written, "\r"), count(page, "\n"));
    EXPECT_TRUE(written == ToCrLf(page));
}

TEST_F(WebFiles, NamesThatCouldLeaveTheFolderAreRefused)
{
    // The run writes one level down, so a name that climbed out with ".." would land in folder_,
    // where the entry count at the end would no longer be one.
    WebTestRun run({}, folder_ / "out");
    fs::create_directory(folder_ / "out");
    // The last name passes its length of 6, because a plain literal would end at the null
    // character and test just "P".
    const std::string_view names[] = {
        "../P1.htm",
        "..",
        "a/b.htm",
        "/etc/x",
        "gfx/../P1.htm",
        "gfx/a/b",
        "",
        "gfx/",
        "a b.htm",
        "x\\y.htm",
        std::string_view("P\0.htm", 6),
    };
    for (const std::string_view name : names)
        EXPECT_FALSE(WriteWebFile(run.Context, name, "text")) << name;
    EXPECT_EQ(run.Context.RefusedNames, static_cast<int>(std::size(names)));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
    EXPECT_TRUE(IsSafeWebFileName("P12A.html"));
    EXPECT_TRUE(IsSafeWebFileName("gfx/ds_b.gif"));
}

TEST_F(WebFiles, FailedWriteKeepsTheOldFileAndIsRecorded)
{
    WebTestRun run({}, folder_);
    WriteBytes(folder_ / "P1.htm", "old");
    // Taking away write permission provokes the failure. The old bytes must survive, and the
    // context must hold the name with a reason.
    fs::permissions(folder_ / "P1.htm", fs::perms::owner_read);
    EXPECT_FALSE(WriteWebFile(run.Context, "P1.htm", "new"));
    EXPECT_EQ(ReadBytes(folder_ / "P1.htm"), "old");
    ASSERT_EQ(run.Context.FailedWrites.size(), 1u);
    EXPECT_EQ(run.Context.FailedWrites[0].Name, "P1.htm");
    EXPECT_FALSE(run.Context.FailedWrites[0].Reason.empty());

    // A folder that was not created fails too, and must not count as a written page.
    WebTestRun missing({}, folder_ / "missing");
    EXPECT_FALSE(WriteWebFile(missing.Context, "P1.htm", "new"));
    EXPECT_EQ(missing.Context.FailedWrites.size(), 1u);
    EXPECT_TRUE(missing.Context.PagesWritten.empty());
}

} // namespace
} // namespace kestrin
