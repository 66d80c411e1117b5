#pragma once

// The settings sections of the relative browsers (PickAncForm, PickDescForm,
// PickClosestForm): size, position and browser mode.

#include "pickers/picker_settings.h"

#include <string_view>

namespace kestrin {

class IniFile;

struct BrowserSettings
{
    int Width = 0;
    int Height = 0; // not kept for the ancestor chart, whose height is fixed
    int Left = 0;
    int Top = 0;
    bool BrowserMode = false;
};

// Design sizes in pixels at 96 dots per inch.
struct BrowserDefaults
{
    int Width = 520;
    int Height = 0;
    int MinWidth = 0;
    bool StoreHeight = true; // false: the height is fixed and not kept
};

// Sizes scaled by the screen's dots per inch; a missing position centres the
// window on the main window; positions are kept on the screen.
BrowserSettings ReadBrowserSettings(const IniFile& file, std::string_view section,
                                    const BrowserDefaults& defaults,
                                    const PlacementContext& context);
void WriteBrowserSettings(IniFile& file, std::string_view section, const BrowserSettings& settings,
                          const BrowserDefaults& defaults);

} // namespace kestrin
