#pragma once

// The rules of the web set-up window that need no screen.

#include "web/web_settings.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

inline constexpr int WebSetupHelpTopic = 3012;

// The font the window starts with: scanning the fonts from the last to the
// first, the first that is exactly Verdana, Times New Roman, Tahoma or Arial;
// else the desktop's sans-serif family when it is among them (the first font
// in an alphabetical list is seldom one for reading); else the first font;
// empty when there are none.
std::string ChooseDefaultWebFont(const std::vector<std::string>& fonts,
                                 std::string_view desktopSans);

// The templates a built-in switch stands for; their edits and Browse buttons
// are disabled while it is ticked.
std::vector<WebTemplate> TemplatesOfSwitch(uint32_t switchBit);

// options with bit set or cleared.
uint32_t WithOption(uint32_t options, uint32_t bit, bool on);

// The four colour panels.
enum class WebPanel { None, Key, Hilite, OddRow, Bar };

// What an Alt+letter does in the window: Alt+S and Alt+R click the key and
// highlight panels on any tab, Alt+B and Alt+O the bar and odd-row panels on
// the statistics tab, each only while the panels are enabled. The four keys
// are consumed even when they click nothing; any other passes on.
struct WebShortcut
{
    bool Consumed = false;
    WebPanel Panel = WebPanel::None;
};
WebShortcut WebSetupShortcut(char letter, bool statisticsTabShown, bool panelsEnabled);

// The colour dialog's custom colours, RRGGBB.
inline constexpr std::array<std::string_view, 7> WebCustomColours = {
    "663300", "FFD7AA", "FFE6CC", "FFF8F0", "B3B3B3", "D9D9D9", "F5F5F5",
};

// A panel shows its short caption when the long one is wider than the panel
// less 8 pixels.
bool UseShortPanelCaption(int captionWidth, int panelWidth);

// Where a window of ownSize starts when centred on an owner.
int WebSetupCentredPosition(int ownerStart, int ownerSize, int ownSize);

} // namespace kestrin
