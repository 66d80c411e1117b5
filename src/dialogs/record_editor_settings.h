#pragma once

// Where a record editor stands on the screen, kept in its own section of the
// settings file: Left and Top, and Width for an editor that the user may
// widen. An editor without saved values is centred on the main window.

#include "model/ini_file.h"

#include <string_view>

namespace kestrin {

struct EditorPlacement
{
    int Left = 0;
    int Top = 0;
    int Width = 0;  // 0 for an editor that keeps no width
    int Height = 0; // 0 for an editor that keeps no height
};

// The rectangle an editor is centred on (the main window's frame).
struct OwnerFrame
{
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

// ownSize off-centre of the owner: owner + (ownerSize - ownSize) / 2, the
// halving truncated toward zero.
int CentredPosition(int ownerPosition, int ownerSize, int ownSize);

// Reads the section: Height when keepsHeight and Width when keepsWidth
// (ownHeight and ownWidth are their defaults), then Left and Top, which
// default to the editor centred on the owner at its width and height. The
// caller brings the result onto the screen.
EditorPlacement ReadEditorPlacement(const IniFile& settings, std::string_view section,
                                    const OwnerFrame& owner, int ownWidth, int ownHeight,
                                    bool keepsWidth, bool keepsHeight = false);

// Writes Height and Width (when the placement has them), Left and Top.
void WriteEditorPlacement(IniFile& settings, std::string_view section,
                          const EditorPlacement& placement);

// The fact editor's section; its user type list is never kept there, and a
// UserTypes key that older versions wrote is removed.
inline constexpr std::string_view FactEditorSection = "EditFactForm";
void WriteFactEditorSettings(IniFile& settings, const EditorPlacement& placement);

} // namespace kestrin
