#pragma once

// The soundex calculator's eight codes of one surname, as its rows show
// them.

#include <string>
#include <string_view>

namespace kestrin {

struct SoundexRows
{
    std::string Russell; // empty for " 000"
    std::string Phonex;
    std::string Phonix;
    std::string DaitchMokotoff;  // empty when it reads as the number 0
    std::string Metaphone;       // empty when the text has no letter to code
    std::string DoubleMetaphone; // primary, then ", " and the alternate if any
    std::string Caverphone;      // empty for the bare "A"
    std::string Nysiis;
};

// The codes of the text as typed.
SoundexRows CalculateSoundexRows(std::string_view surname);

} // namespace kestrin
