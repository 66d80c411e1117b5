/*
 * Restores and saves an editor window's position and size in its section of the settings file.
 * Sizes are settled before positions, because the centred defaults for Left and Top are worked out
 * from them.
 */
#include "dialogs/record_editor_settings.h"

namespace kestrin {

// For an owner at 100 and 300 wide, an editor 205 wide lands at 100 + 95 / 2 = 147, and one 305
// wide at 100 - 2 = 98.
int CentredPosition(int ownerPosition, int ownerSize, int ownSize)
{
    // Integer division truncates toward zero, as the halving must.
    return ownerPosition + (ownerSize - ownSize) / 2;
}

EditorPlacement ReadEditorPlacement(const IniFile& settings, std::string_view section,
                                    const OwnerFrame& owner, int ownWidth, int ownHeight,
                                    bool keepsWidth, bool keepsHeight)
{
    EditorPlacement placement;
    if (keepsHeight)
        placement.Height = settings.ReadInteger(section, "Height", ownHeight);
    if (keepsWidth)
        placement.Width = settings.ReadInteger(section, "Width", ownWidth);
    const int width = keepsWidth ? placement.Width : ownWidth;
    placement.Left =
        settings.ReadInteger(section, "Left", CentredPosition(owner.Left, owner.Width, width));
    placement.Top = settings.ReadInteger(
        section, "Top",
        CentredPosition(owner.Top, owner.Height, keepsHeight ? placement.Height : ownHeight));
    return placement;
}

void WriteEditorPlacement(IniFile& settings, std::string_view section,
                          const EditorPlacement& placement)
{
    // A size of 0 means the editor keeps none, so nothing is written and a key already in the
    // section stays as it is.
    if (placement.Height != 0)
        settings.WriteInteger(section, "Height", placement.Height);
    if (placement.Width != 0)
        settings.WriteInteger(section, "Width", placement.Width);
    settings.WriteInteger(section, "Left", placement.Left);
    settings.WriteInteger(section, "Top", placement.Top);
}

void WriteFactEditorSettings(IniFile& settings, const EditorPlacement& placement)
{
    WriteEditorPlacement(settings, FactEditorSection, placement);
    settings.DeleteKey(FactEditorSection, "UserTypes");
}

} // namespace kestrin
