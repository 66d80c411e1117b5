/*
 * Checks how a failed file operation is explained to the user: the text chosen for an errno value,
 * and the folder named for a file path.
 */
#include "model/file_error.h"

#include "text/text_tables.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace kestrin {
namespace {

TEST(FileErrorReason, TheUsualCausesHaveTextsOfTheirOwnAndTheRestAreTheSystems)
{
    // EIO stands for the errors without a text of their own, which fall back to the system's
    // wording. Two codes may share one text, as ENOSPC and EDQUOT do.
    const struct
    {
        int Error;
        std::string Expected;
    } cases[] = {
        {0, ""},
        {ENOENT, "the folder does not exist"},
        {EACCES, "you have no permission to write there,\nor the file is read-only"},
        {EROFS, "the disk or folder can only be read"},
        {ENOSPC, "the disk is full"},
        {EDQUOT, "the disk is full"},
        {EFBIG, "the file would be larger than the system allows"},
        {EISDIR, "a folder of that name is in the way"},
        {ETXTBSY, "the file is in use by another program"},
        {EIO, std::strerror(EIO)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileErrorReason(c.Error), c.Expected) << c.Error;

    // A language file translates them like any other text.
    ASSERT_TRUE(SetTextStr(TextTable::Err, "ERR_FILE_DISKFULL", "der Datenträger ist voll"));
    EXPECT_EQ(FileErrorReason(ENOSPC), "der Datenträger ist voll");
    // The text tables outlive this test, so the German text would otherwise reach later tests in
    // the same process.
    ResetTextTables();
}

TEST(FileErrorReason, TheFolderOfAFileIsAbsolute)
{
    EXPECT_EQ(FolderForMessage("/data/reports/pi.rtf"), std::filesystem::path("/data/reports"));
    // A bare file name has no folder part, so the current folder is expected.
    EXPECT_EQ(FolderForMessage("pi.rtf"), std::filesystem::current_path());
}

} // namespace
} // namespace kestrin
