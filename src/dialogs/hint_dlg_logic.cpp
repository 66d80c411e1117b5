/*
 * Maps a hint kind to the fixed texts, sizes and label style its window needs, starting from the
 * HintLayout defaults and overriding what differs.
 */
#include "dialogs/hint_dlg_logic.h"

namespace kestrin {

std::optional<HintLayout> HintLayoutForKind(int kind)
{
    HintLayout layout;
    switch (kind) {
    case HintBackupReminder:
        layout.CaptionKey = "MSG_HNT_BACKCAP";
        layout.TextKey = "MSG_HNT_BACKTXT";
        layout.Width = 270;
        layout.Height = 190;
        layout.Bold = true;
        layout.PointSize = 11;
        layout.LabelLeft = 115;
        layout.LabelWidth = 110;
        layout.Centred = true;
        layout.BackupPicture = true;
        return layout;
    case HintAttachments:
        layout.CaptionKey = "MSG_HNT_ATCHCAP";
        layout.TextKey = "MSG_HNT_ATCHTXT";
        layout.Width = 315;
        layout.Height = 215;
        // Bold, Centred and BackupPicture keep their defaults, so this hint has an 8-point,
        // top-left label and the general picture.
        layout.NoShowShown = true;
        layout.LabelLeft = 70;
        layout.LabelWidth = 200;
        layout.WordWrap = true;
        return layout;
    default:
        return std::nullopt;
    }
}

} // namespace kestrin
