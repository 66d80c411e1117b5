/*
 * Checks the decisions behind the web setup dialog as plain functions, without opening a window:
 * the default font, the Alt keys, the option bits and the placement.
 */
#include "web/web_template_dlg_logic.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

TEST(WebSetupLogic, DefaultFontIsTheLastKnownOne)
{
    using Fonts = std::vector<std::string>;
    const std::string sans = "DejaVu Sans";
    EXPECT_EQ(ChooseDefaultWebFont(Fonts{"Arial", "Courier", "Verdana", "Zapf"}, sans), "Verdana");
    // The lower-case name at the end does not count as a match, so case matters.
    EXPECT_EQ(ChooseDefaultWebFont(Fonts{"Verdana", "Tahoma", "verdana"}, sans), "Tahoma");
    // None of those: the desktop's sans-serif, when it is there.
    EXPECT_EQ(ChooseDefaultWebFont(Fonts{"DejaVu Math TeX Gyre", "DejaVu Sans"}, sans), sans);
    // With no known font and no sans-serif in the list, the first entry is taken.
    EXPECT_EQ(ChooseDefaultWebFont(Fonts{"Courier", "Zapf"}, sans), "Courier");
    EXPECT_EQ(ChooseDefaultWebFont(Fonts{}, sans), "");
}

TEST(WebSetupLogic, AltKeys)
{
    struct Case
    {
        char Letter;
        bool Statistics, Enabled;
        WebShortcut Expected;
    };
    // A known letter is consumed even when it leads to no panel. B needs the statistics flag, and
    // X is left alone.
    const Case cases[] = {
        {'S', false, true, {true, WebPanel::Key}},  {'r', true, true, {true, WebPanel::Hilite}},
        {'S', true, false, {true, WebPanel::None}}, {'B', false, true, {true, WebPanel::None}},
        {'B', true, true, {true, WebPanel::Bar}},   {'O', true, true, {true, WebPanel::OddRow}},
        {'O', true, false, {true, WebPanel::None}}, {'X', true, true, {false, WebPanel::None}},
    };
    for (const Case& c : cases) {
        const WebShortcut got = WebSetupShortcut(c.Letter, c.Statistics, c.Enabled);
        EXPECT_EQ(got.Consumed, c.Expected.Consumed) << c.Letter;
        EXPECT_EQ(got.Panel, c.Expected.Panel) << c.Letter;
    }
}

TEST(WebSetupLogic, SwitchGroupsCaptionsAndPlacement)
{
    EXPECT_EQ(TemplatesOfSwitch(web_options::BuiltInNames),
              (std::vector<WebTemplate>{WebTemplate::NameIndex, WebTemplate::NameLetter,
                                        WebTemplate::PeopleList}));
    EXPECT_TRUE(TemplatesOfSwitch(web_options::MakeGendex).empty());
    // Clearing 2 from 127 leaves 125, and adding 512 gives 639.
    EXPECT_EQ(WithOption(127, 2, false), 125u);
    EXPECT_EQ(WithOption(127, 512, true), 639u);
    // The long caption needs 8 units to spare: 92 + 8 just fits in 100.
    EXPECT_FALSE(UseShortPanelCaption(92, 100));
    EXPECT_TRUE(UseShortPanelCaption(93, 100));
    // Half the spare width is added to the start and rounded towards zero: 401 / 2 gives 200, and
    // -101 / 2 gives -50.
    EXPECT_EQ(WebSetupCentredPosition(100, 801, 400), 300);
    EXPECT_EQ(WebSetupCentredPosition(100, 300, 401), 50);
}

} // namespace
} // namespace kestrin
