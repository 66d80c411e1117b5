#pragma once

// The hint dialog's two kinds: the backup reminder and the attachments hint.

#include <optional>
#include <string_view>

namespace kestrin {

enum HintKindValue : int {
    HintBackupReminder = 0,
    HintAttachments = 1,
};

// Sizes in pixels, not scaled; texts are keys of the message table.
struct HintLayout
{
    std::string_view CaptionKey;
    std::string_view TextKey;
    int Width = 0;
    int Height = 0;
    bool NoShowShown = false;
    bool Bold = false;
    int PointSize = 8;
    int LabelLeft = 0;
    int LabelWidth = 0;
    bool Centred = false; // centred both ways; else top- and left-aligned
    bool WordWrap = false;
    bool BackupPicture = false; // else the general hint picture
};

// Nothing for a kind that is neither: the window stays as last shown.
std::optional<HintLayout> HintLayoutForKind(int kind);

// The settings of the "Don't show me this again" box.
inline constexpr std::string_view HintSettingsSection = "HintForm";
inline constexpr std::string_view HintNoShowKey = "NoShow";

} // namespace kestrin
