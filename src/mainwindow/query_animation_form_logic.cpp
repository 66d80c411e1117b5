/*
 * Maps a mode number to a pair of looked-up texts, label first and button second; the two
 * collecting modes share one abort text, and only the default's button text comes from the general
 * table.
 */
#include "mainwindow/query_animation_form_logic.h"

#include "text/text_tables.h"

namespace kestrin {

WorkingTexts WorkingTextsForMode(int mode)
{
    switch (mode) {
    case WorkingChildCheck:
        return {GetMsgStr("MSG_KID_VALID"), GetMsgStr("MSG_CHK_BYPASS")};
    case WorkingRelationship:
        return {GetMsgStr("MSG_REL_CALC"), GetMsgStr("MSG_CALC_ABORT")};
    case WorkingDescendants:
        return {GetMsgStr("MSG_DESC_COLCT"), GetMsgStr("MSG_COLCT_ABORT")};
    case WorkingRelatives:
        return {GetMsgStr("MSG_RLTV_COLCT"), GetMsgStr("MSG_COLCT_ABORT")};
    default:
        return {GetMsgStr("MSG_WORKING"), GetGeneralStr("STR_ABORT")};
    }
}

} // namespace kestrin
