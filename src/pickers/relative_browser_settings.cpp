/*
 * Loads and stores a browser window's placement in an ini section. Reading settles the size first,
 * then centres and clamps the position, with scaled design sizes as fallbacks.
 */
#include "pickers/relative_browser_settings.h"

#include "model/ini_file.h"

#include <algorithm>

namespace kestrin {

BrowserSettings ReadBrowserSettings(const IniFile& file, std::string_view section,
                                    const BrowserDefaults& defaults,
                                    const PlacementContext& context)
{
    // Multiplies before dividing to keep the integer precision: 520 at 144 dots per inch gives
    // 780.
    auto scaled = [&](int pixels) { return pixels * context.PixelsPerInch / 96; };
    BrowserSettings settings;
    settings.Width = file.ReadInteger(section, "Width", scaled(defaults.Width));
    // The minimum also applies to a stored width, which is not scaled again.
    settings.Width = std::max(settings.Width, scaled(defaults.MinWidth));
    settings.Height = scaled(defaults.Height);
    if (defaults.StoreHeight)
        settings.Height = file.ReadInteger(section, "Height", settings.Height);
    const int height = settings.Height;
    // Needs the final width: a 520 wide window over a main window at 100, 1000 wide, goes to 340.
    settings.Left = file.ReadInteger(section, "Left",
                                     context.MainLeft + (context.MainWidth - settings.Width) / 2);
    settings.Top =
        file.ReadInteger(section, "Top", context.MainTop + (context.MainHeight - height) / 2);
    // An unset clamp leaves the position as it is.
    if (context.ClampLeft)
        settings.Left = context.ClampLeft(settings.Left);
    if (context.ClampTop)
        settings.Top = context.ClampTop(settings.Top);
    settings.BrowserMode = file.ReadInteger(section, "BrowserMode", 0) != 0;
    return settings;
}

void WriteBrowserSettings(IniFile& file, std::string_view section, const BrowserSettings& settings,
                          const BrowserDefaults& defaults)
{
    // A fixed height is not written, so an existing entry stays untouched.
    if (defaults.StoreHeight)
        file.WriteInteger(section, "Height", settings.Height);
    file.WriteInteger(section, "Width", settings.Width);
    file.WriteInteger(section, "Left", settings.Left);
    file.WriteInteger(section, "Top", settings.Top);
    file.WriteInteger(section, "BrowserMode", settings.BrowserMode ? 1 : 0);
}

} // namespace kestrin
