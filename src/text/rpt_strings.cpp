// Built-in English texts of the narrative phrase table,
// in fill order: personal phrases by sex (F_, M_, U_),
// then couple phrases (C_).
// Placeholders (%s, %d, %1.1f, %0:s) are filled by FormatStr; a translation
// must keep them.
#include "text/text_tables.h"

namespace kestrin {
namespace {

// Each personal phrase stands three times with the same English words, once per sex prefix, so a
// translation can inflect them differently. The relationship rows take one %s; the event and
// couple rows take nothing. No phrase has a subject or a closing full stop, so the sentence it
// goes into has to supply both.
constexpr TextEntry RptEntries[] = {
    {"F_NRTV_ADOP", "was adopted by %s"},
    {"M_NRTV_ADOP", "was adopted by %s"},
    {"U_NRTV_ADOP", "was adopted by %s"},
    {"F_NRTV_STEP", "was a step-child of %s"},
    {"M_NRTV_STEP", "was a step-child of %s"},
    {"U_NRTV_STEP", "was a step-child of %s"},
    {"F_NRTV_FOST", "was fostered by %s"},
    {"M_NRTV_FOST", "was fostered by %s"},
    {"U_NRTV_FOST", "was fostered by %s"},
    {"F_NRTV_SEAL", "was sealed to %s"},
    {"M_NRTV_SEAL", "was sealed to %s"},
    {"U_NRTV_SEAL", "was sealed to %s"},
    {"F_NRTV_OTHR", "had a specified relationship with %s"},
    {"M_NRTV_OTHR", "had a specified relationship with %s"},
    {"U_NRTV_OTHR", "had a specified relationship with %s"},
    {"F_NRTV_UNKN", "had an unknown relationship with %s"},
    {"M_NRTV_UNKN", "had an unknown relationship with %s"},
    {"U_NRTV_UNKN", "had an unknown relationship with %s"},
    {"F_NRTV_BIRT", "was born"},
    {"M_NRTV_BIRT", "was born"},
    {"U_NRTV_BIRT", "was born"},
    {"F_NRTV_CHRN", "was christened"},
    {"M_NRTV_CHRN", "was christened"},
    {"U_NRTV_CHRN", "was christened"},
    {"F_NRTV_BAPM", "was baptised"},
    {"M_NRTV_BAPM", "was baptised"},
    {"U_NRTV_BAPM", "was baptised"},
    {"F_NRTV_DEAT", "died"},
    {"M_NRTV_DEAT", "died"},
    {"U_NRTV_DEAT", "died"},
    {"F_NRTV_CREM", "was cremated"},
    {"M_NRTV_CREM", "was cremated"},
    {"U_NRTV_CREM", "was cremated"},
    {"F_NRTV_BURI", "was buried"},
    {"M_NRTV_BURI", "was buried"},
    {"U_NRTV_BURI", "was buried"},
    {"C_NRTV_ENGA", "were engaged"},
    {"C_NRTV_MARB", "had marriage banns published"},
    {"C_NRTV_MARL", "obtained a marriage license"},
    {"C_NRTV_MARC", "signed a marriage contract"},
    {"C_NRTV_MARS", "made a marriage settlement"},
    {"C_NRTV_UNIO", "established a union"},
    {"C_NRTV_MARR", "were married"},
    {"C_NRTV_ANUL", "had their union annulled"},
    {"C_NRTV_SEPN", "separated"},
    {"C_NRTV_DIVF", "filed for divorce"},
    {"C_NRTV_DIVC", "were divorced"},
};

} // namespace

// Hands out a view of the table, not a copy. The array is constexpr at namespace scope and lives
// as long as the program, so the view may be kept, but its rows can't be changed through it.
std::span<const TextEntry> RptStringsEnglish()
{
    // The span takes its length from the array's type, so a new row needs no count updated: 18
    // relationship, 18 event and 11 couple rows give 47.
    return RptEntries;
}

} // namespace kestrin
