/*
 * Works out answers for the web set-up window from plain values, so no widget is needed to get
 * them. The functions keep no state and do not call each other. Only the template grouping looks
 * beyond its arguments, asking WebTemplateSwitch which bit belongs to each template.
 */
#include "web/web_template_dlg_logic.h"

#include <algorithm>

namespace kestrin {

std::string ChooseDefaultWebFont(const std::vector<std::string>& fonts,
                                 std::string_view desktopSans)
{
    // List position decides, not the order of the names in the test below: Arial, Tahoma, Verdana
    // in that order gives Verdana.
    for (auto it = fonts.rbegin(); it != fonts.rend(); ++it) {
        if (*it == "Verdana" || *it == "Times New Roman" || *it == "Tahoma" || *it == "Arial")
            return *it;
    }
    if (std::find(fonts.begin(), fonts.end(), desktopSans) != fonts.end())
        return std::string(desktopSans);
    return fonts.empty() ? std::string() : fonts.front();
}

std::vector<WebTemplate> TemplatesOfSwitch(uint32_t switchBit)
{
    std::vector<WebTemplate> templates;
    // Relies on WebTemplate running from 0 without gaps up to WebTemplateCount - 1.
    for (int kind = 0; kind < WebTemplateCount; ++kind) {
        if (WebTemplateSwitch(static_cast<WebTemplate>(kind)) == switchBit)
            templates.push_back(static_cast<WebTemplate>(kind));
    }
    return templates;
}

uint32_t WithOption(uint32_t options, uint32_t bit, bool on)
{
    return on ? options | bit : options & ~bit;
}

WebShortcut WebSetupShortcut(char letter, bool statisticsTabShown, bool panelsEnabled)
{
    switch (letter) {
    case 'S':
    case 's':
        return {true, panelsEnabled ? WebPanel::Key : WebPanel::None};
    case 'R':
    case 'r':
        return {true, panelsEnabled ? WebPanel::Hilite : WebPanel::None};
    case 'B':
    case 'b':
        return {true, panelsEnabled && statisticsTabShown ? WebPanel::Bar : WebPanel::None};
    case 'O':
    case 'o':
        return {true, panelsEnabled && statisticsTabShown ? WebPanel::OddRow : WebPanel::None};
    default:
        return {};
    }
}

bool UseShortPanelCaption(int captionWidth, int panelWidth)
{
    return captionWidth > panelWidth - 8;
}

int WebSetupCentredPosition(int ownerStart, int ownerSize, int ownSize)
{
    // A window larger than its owner starts before it: 100 + (300 - 400) / 2 = 50.
    return ownerStart + (ownerSize - ownSize) / 2;
}

} // namespace kestrin
