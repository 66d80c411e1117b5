/*
 * Runs one surname through eight phonetic coders, each independent of the others, and blanks
 * results that only stand for "no code", so that their rows stay empty.
 */
#include "dialogs/soundex_dlg_logic.h"

#include "names/caverphone.h"
#include "names/daitch_mokotoff.h"
#include "names/double_metaphone.h"
#include "names/metaphone.h"
#include "names/nysiis.h"
#include "names/phonex.h"
#include "names/phonix.h"
#include "names/russell_soundex.h"

#include <algorithm>

namespace kestrin {

namespace {

// A code made only of zeros (or of nothing) reads as the number 0.
bool ReadsAsZero(std::string_view code)
{
    return std::all_of(code.begin(), code.end(), [](char c) { return c == '0'; });
}

} // namespace

SoundexRows CalculateSoundexRows(std::string_view surname)
{
    SoundexRows rows;
    rows.Russell = RussellSoundex(surname);
    // The comparison is exact, leading space included; a change in how RussellSoundex pads its
    // result would let the filler through.
    if (rows.Russell == " 000")
        rows.Russell.clear();
    rows.Phonix = PhonixCode(surname);
    rows.Phonex = PhonexCode(surname);
    rows.DaitchMokotoff = DaitchMokotoffCode(surname);
    if (ReadsAsZero(rows.DaitchMokotoff))
        rows.DaitchMokotoff.clear();
    // The return value tells whether there is a code, so the row is cleared on false whatever the
    // string holds.
    if (!Metaphone(surname, rows.Metaphone, true))
        rows.Metaphone.clear();
    std::string primary;
    std::string alternate;
    MString(surname).DoubleMetaphone(primary, alternate);
    // Primary SM0 with alternate XMT shows as "SM0, XMT".
    rows.DoubleMetaphone = alternate.empty() ? primary : primary + ", " + alternate;
    rows.Caverphone = CaverphoneCode(surname);
    if (rows.Caverphone == "A")
        rows.Caverphone.clear();
    rows.Nysiis = NysiisCode(surname);
    return rows;
}

} // namespace kestrin
