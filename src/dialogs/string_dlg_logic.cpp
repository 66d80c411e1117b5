/*
 * Maps a mode of the text prompt to its message keys and autotext tag; a number outside the enum
 * gets the general caption and prompt with tag 0.
 */
#include "dialogs/string_dlg_logic.h"

namespace kestrin {

StringDlgTexts StringDlgModeTexts(int mode)
{
    switch (mode) {
    case StringSchemeName:
        return {"DLG_SCHM_DEFN", "MSG_SCHM_UNIQUE", 1};
    case StringReportName:
        return {"DLG_RPT_DEFN", "MSG_RPT_UNIQUE", 1};
    case StringUserFact:
        return {"DLG_USERFACT", "MSG_USERFACT_TYPE", 1};
    case StringApplicationName:
        return {"DLG_APPNAME", "MSG_EDITAPP_TYPE", 0};
    case StringSurnameException:
        return {"DLG_SURNEXCEP", "MSG_SNEXCEP_TYPE", 0};
    default:
        return {"DLG_STRDLG", "MSG_STRDLG_LBL", 0};
    }
}

} // namespace kestrin
