/*
 * Pins down choices of the main form that need no window: which database to open at start, which
 * page takes dropped files, and how dialog filters and default extensions come out.
 */
#include "mainwindow/kestrin_form_logic.h"

#include "support/test_helpers.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

TEST(StartupDatabase, ArgumentsAndLastUsedFile)
{
    const auto dir = MakeTempDir("kestrin-startup");
    const std::string last = (dir / "last.kvx").string();
    WriteBytes(last, "x");
    // A single argument is returned although no file of that name is created here; the last used
    // file, in contrast, has to exist.
    EXPECT_EQ(StartupDatabase({"given.kvx"}, false, last), std::filesystem::path("given.kvx"));
    // Two arguments count as none, so the last used file is taken if the flag allows it.
    EXPECT_EQ(StartupDatabase({"a.kvx", "b.kvx"}, true, last), std::filesystem::path(last));
    EXPECT_EQ(StartupDatabase({"a.kvx", "b.kvx"}, false, last), std::nullopt);
    EXPECT_EQ(StartupDatabase({}, true, (dir / "gone.kvx").string()), std::nullopt);
    EXPECT_EQ(StartupDatabase({}, true, dir.string()), std::nullopt); // a folder is no database
    std::filesystem::remove_all(dir);
}

TEST(DroppedFiles, OnlyOnAnAttachmentsTab)
{
    // The first flag belongs to the person page and the second to the family page; the other
    // page's flag does not help.
    EXPECT_EQ(DroppedFilesTarget(PersonPageTag, true, true), DropTarget::PersonAttachments);
    EXPECT_EQ(DroppedFilesTarget(PersonPageTag, false, true), DropTarget::None);
    EXPECT_EQ(DroppedFilesTarget(FamilyPageTag, true, true), DropTarget::FamilyAttachments);
    EXPECT_EQ(DroppedFilesTarget(FamilyPageTag, true, false), DropTarget::None);
    EXPECT_EQ(DroppedFilesTarget(0, true, true), DropTarget::None);
}

TEST(FileDialogFilter, QtForm)
{
    EXPECT_EQ(DialogFilterForQt(DatabaseOpenFilter), "Kestrin files (*.kvx *.kvc);;All files (*)");
    EXPECT_EQ(
        DialogFilterForQt(DatabaseSaveFilter),
        "Kestrin files (*.kvx *.kvc);;Kestrin uncompressed files (*.kvx);;Kestrin compressed files "
        "(*.kvc);;All files (*)");
    // The default is added only to a path without an extension.
    EXPECT_EQ(WithDefaultExtension("/a/b", "kvx"), std::filesystem::path("/a/b.kvx"));
    EXPECT_EQ(WithDefaultExtension("/a/b.kvc", "kvx"), std::filesystem::path("/a/b.kvc"));
}

} // namespace
} // namespace kestrin
