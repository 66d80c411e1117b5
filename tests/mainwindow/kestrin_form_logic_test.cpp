#include "mainwindow/kestrin_form_logic.h"

#include "support/test_helpers.h"

#include <gtest/gtest.h>

#include <map>

namespace kestrin {
namespace {

using Enabled = std::map<std::string, bool>;

Enabled AsMap(const std::vector<MenuItemState>& items)
{
    Enabled map;
    for (const auto& item : items)
        EXPECT_TRUE(map.emplace(std::string(item.Name), item.Enabled).second)
            << item.Name << " twice";
    return map;
}

// Items whose state depends on the page; -1 means left as it was.
struct PageCase
{
    const char* Name;
    MenuStateInput Input;
    std::map<std::string, int> Expected;
};

TEST(UpdateMenuState, PageTable)
{
    const PageCase cases[] = {
        {"person page",
         {true, true, PersonPageTag, false},
         {{"PS_Current", 1},
          {"FGS_Current", 0},
          {"PersonalSummary1", 1},
          {"FamilyGroupSheet1", 1},
          {"ListofRelatives1", 1},
          {"DescendantChart1", 1},
          {"ProgenyChart1", 1},
          {"AhnentafelChart1", 1},
          {"CopyPersonToClip", 1},
          {"CopyText2Clip", 1},
          {"OrderChildren", 0},
          {"MenuSetHomePerson", 1},
          {"Pedigree1", 1},
          {"PersonalPages1", 1},
          {"WebCurrentPers1", 1},
          {"PersoninHistory1", 0}}},
        {"family page",
         {true, true, FamilyPageTag, true},
         {{"PS_Current", 0},
          {"FGS_Current", 1},
          {"PersonalSummary1", 1},
          {"FamilyGroupSheet1", 1},
          {"ListofRelatives1", 0},
          {"DescendantChart1", 0},
          {"ProgenyChart1", 0},
          {"AhnentafelChart1", 0},
          {"CopyPersonToClip", 0},
          {"CopyText2Clip", 1},
          {"OrderChildren", 1},
          {"MenuSetHomePerson", 0},
          {"Pedigree1", 0},
          {"PersonalPages1", 1},
          {"WebCurrentPers1", 0},
          {"PersoninHistory1", 1}}},
        {"family page without families",
         {true, false, FamilyPageTag, false},
         {{"CopyText2Clip", 0}, {"OrderChildren", 1}}},
        {"neither page",
         {true, true, 0, false},
         {{"PS_Current", -1},
          {"FGS_Current", -1},
          {"PersonalSummary1", 0},
          {"FamilyGroupSheet1", 0},
          {"ListofRelatives1", 0},
          {"CopyPersonToClip", 0},
          {"CopyText2Clip", 0},
          {"OrderChildren", 0},
          {"MenuSetHomePerson", 0},
          {"Pedigree1", -1},
          {"PersonalPages1", 0},
          {"WebCurrentPers1", -1},
          {"Reports1", 1},
          {"Listof1", 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const Enabled result = AsMap(UpdateMenuState(c.Input));
        for (const auto& [name, expected] : c.Expected) {
            const auto found = result.find(name);
            if (expected < 0) {
                EXPECT_EQ(found, result.end()) << name << " should be left alone";
            } else {
                ASSERT_NE(found, result.end()) << name;
                EXPECT_EQ(found->second, expected == 1) << name;
            }
        }
    }
}

TEST(UpdateMenuState, EmptyStoreOnlyDisables)
{
    for (int tag : {0, PersonPageTag, FamilyPageTag}) {
        const Enabled result = AsMap(UpdateMenuState({false, true, tag, true}));
        EXPECT_EQ(result.size(), 22u);
        for (const auto& [name, enabled] : result)
            EXPECT_FALSE(enabled) << name;
        // Report entries inside the Reports menu are left as they were.
        EXPECT_EQ(result.count("PS_Current"), 0u);
        EXPECT_EQ(result.count("PersoninHistory1"), 0u);
    }
}

TEST(StartupDatabase, ArgumentsAndLastUsedFile)
{
    const auto dir = MakeTempDir("kestrin-startup");
    const std::string last = (dir / "last.kvx").string();
    WriteBytes(last, "x");
    EXPECT_EQ(StartupDatabase({"given.kvx"}, false, last), std::filesystem::path("given.kvx"));
    EXPECT_EQ(StartupDatabase({"a.kvx", "b.kvx"}, true, last), std::filesystem::path(last));
    EXPECT_EQ(StartupDatabase({"a.kvx", "b.kvx"}, false, last), std::nullopt);
    EXPECT_EQ(StartupDatabase({}, true, (dir / "gone.kvx").string()), std::nullopt);
    EXPECT_EQ(StartupDatabase({}, true, dir.string()), std::nullopt); // a folder is no database
    std::filesystem::remove_all(dir);
}

TEST(DroppedFiles, OnlyOnAnAttachmentsTab)
{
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
    EXPECT_EQ(WithDefaultExtension("/a/b", "kvx"), std::filesystem::path("/a/b.kvx"));
    EXPECT_EQ(WithDefaultExtension("/a/b.kvc", "kvx"), std::filesystem::path("/a/b.kvc"));
}

} // namespace
} // namespace kestrin
