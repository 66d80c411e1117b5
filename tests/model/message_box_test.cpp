/*
 * Checks the wording and delivery of module error messages, and where a dialog is placed over its
 * form. The message tests mostly send through a scripted sink that records what was shown, so
 * kind, text and answer can be compared without a window. The placement rows each pair a geometry
 * with the expected corner, and one parameterised test runs them.
 */
#include "model/message_box.h"
#include "support/scripted_messages.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

TEST(ModuleError, FixedTextsByType)
{
    // The last argument picks the wording: 1 gives the memory text and 2 the TList text, while 3
    // and 0 fall to the general text, which leaves the code 12 out.
    EXPECT_EQ(ModuleErrorText("pr_pindex", 12, 1),
              "Memory error -\n   Module: pr_pindex\n   Error code: 12");
    EXPECT_EQ(ModuleErrorText("pr_pindex", -3, 2),
              "TList error -\n   Module: pr_pindex\n   Error code: -3");
    EXPECT_EQ(ModuleErrorText("pr_pindex", 12, 3), "General error in module pr_pindex");
    EXPECT_EQ(ModuleErrorText("pr_pindex", 12, 0), "General error in module pr_pindex");
}

TEST(ModuleError, ShownAsErrorBoxThroughTheSink)
{
    ScriptedMessages messages;
    EXPECT_EQ(ReportModuleError(messages, "web_gen", 7, 1), MrOk);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].Kind, MkError);
    EXPECT_EQ(messages.LastText(), "Memory error -\n   Module: web_gen\n   Error code: 7");
}

TEST(ModuleError, ModuleNameIsNotAFormat)
{
    ScriptedMessages messages;
    ReportModuleError(messages, "%s%n%d", 1, 9);
    EXPECT_EQ(messages.LastText(), "General error in module %s%n%d");
}

TEST(MessageSinkAccess, WithoutWindowsNothingIsConfirmed)
{
    // Capture has to start before the call, because the question goes straight to the error
    // stream.
    testing::internal::CaptureStderr();
    EXPECT_EQ(StandardErrorMessages().ShowMessageBox("Delete everything?", MkConfirm), MrCancel);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Delete everything?"), std::string::npos);
}

struct PositionCase
{
    const char* name;
    DialogGeometry geometry;
    int left;
    int top;
};

void PrintTo(const PositionCase& c, std::ostream* os)
{
    *os << c.name;
}

class DialogPositionTest : public testing::TestWithParam<PositionCase>
{
};

TEST_P(DialogPositionTest, Placement)
{
    const auto& c = GetParam();
    // Each axis is placed by itself. Centring gives 100 + (800 - 300) / 2 = 350; a form no wider
    // than the dialog gives left plus offset, 100 + 30 = 130. If the dialog would pass the screen
    // edge, as 1950 + 300 > 1920, it is centred on the screen: (1920 - 300) / 2 = 810.
    const DialogPosition pos = CalcDialogPosition(c.geometry);
    EXPECT_EQ(pos.Left, c.left);
    EXPECT_EQ(pos.Top, c.top);
}

// Geometry: form left, top, width, height; dialog width, height; screen
// width, height; frame offset.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogPositionTest,
    testing::Values(
        PositionCase{
            "CentredOverLargerForm", {100, 50, 800, 600, 300, 151, 1920, 1080, 30}, 350, 274},
        PositionCase{
            "NarrowFormUsesFrameOffset", {100, 50, 300, 600, 300, 150, 1920, 1080, 30}, 130, 275},
        PositionCase{
            "LowFormUsesFrameOffset", {100, 50, 800, 100, 300, 150, 1920, 1080, 30}, 350, 80},
        PositionCase{"PastRightEdgeCentresOnScreen",
                     {1700, 50, 800, 600, 300, 150, 1920, 1080, 30},
                     810,
                     275},
        PositionCase{"PastBottomEdgeCentresOnScreen",
                     {0, 900, 800, 600, 300, 150, 1920, 1080, 30},
                     250,
                     465},
        PositionCase{
            "WiderThanScreenIsNegative", {0, 0, 800, 600, 1003, 150, 1000, 1080, 30}, -1, 225}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kestrin
