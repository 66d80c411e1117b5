/*
 * Builds a small folder tree holding GEDCOM files, decoys and a link back to its own root, then
 * compares the rows a search returns with the expected names in order. Paths are made relative to
 * the root first, so the temporary folder's name does not matter. The abort state and the
 * pending-events handler live outside the fixture: SetUp resets the first and TearDown clears the
 * second, so a test that stops a search leaves nothing behind for the next.
 */
#include "exchange/find_gedcom_files.h"

#include "model/file_utils.h"
#include "model/progress.h"
#include "support/format_checks.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kestrin {
namespace {

namespace fs = std::filesystem;
using namespace test;

std::vector<std::string> Names(const std::vector<GedcomFileRow>& rows, const fs::path& root)
{
    std::vector<std::string> names;
    for (const GedcomFileRow& row : rows)
        names.push_back(fs::relative(fs::path(row.Folder) / row.FileName, root).string());
    return names;
}

class FindGedcomFilesTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        for (const char* name :
             {"a.ged", "B.GED", "c.gedcom", "d.txt", "sub/e.Ged", "sub/f.ged.bak"}) {
            fs::create_directories((root.Path() / name).parent_path());
            WriteWholeFile(root.Path() / name, "0 HEAD\n");
        }
        // A search that followed this link would come back to the root and list a.ged again as
        // sub/loop/a.ged.
        fs::create_directory_symlink(root.Path(), root.Path() / "sub" / "loop");
        ResetFileSearchAbort();
    }
    void TearDown() override { SetPendingEventsHandler({}); }

    TempFolder root;
};

TEST_F(FindGedcomFilesTest, ListsGedFilesInEitherCaseWithAndWithoutSubfolders)
{
    const auto rows = FindGedcomFiles(root.Path(), true);
    EXPECT_EQ(Names(rows, root.Path()), (std::vector<std::string>{"B.GED", "a.ged", "sub/e.Ged"}));
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].Folder, root.Path().string());
    EXPECT_EQ(Names(FindGedcomFiles(root.Path(), false), root.Path()),
              (std::vector<std::string>{"B.GED", "a.ged"}));
}

TEST_F(FindGedcomFilesTest, StopKeepsWhatWasFoundAndEntersNoFurtherFolder)
{
    int calls = 0;
    SetPendingEventsHandler([&calls] {
        // The expected rows pin down what an abort at the second call leaves: the root's two files
        // stay, sub/e.Ged is missing.
        if (++calls == 2)
            AbortFileSearch();
    });
    EXPECT_EQ(Names(FindGedcomFiles(root.Path(), true), root.Path()),
              (std::vector<std::string>{"B.GED", "a.ged"}));
}

} // namespace
} // namespace kestrin
