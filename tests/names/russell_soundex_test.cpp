#include "names/russell_soundex.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

TEST(RussellSoundex, CodesByTheRules)
{
    const struct
    {
        const char* Text;
        const char* Code;
    } cases[] = {
        {"", ""},
        {"Robert", "R163"},
        {"Rupert", "R163"},
        {"Tymczak", "T522"},
        // H and W do not separate equal digits; the vowel that follows does.
        {"Ashcat", "A230"},
        {"Ashcroft", "A261"},
        {"Bowwfp", "B100"},
        // Vowels, Y, digits and punctuation separate equal digits.
        {"Sacs", "S200"},
        {"Sacas", "S220"},
        {"Tyt", "T300"},
        {"Ss-s", "S200"},
        {"Ts1t", "T230"},
        // The first character's own digit counts as the previous one.
        {"Pfister", "P236"},
        {"Shh", "S000"},
        // Lower case is coded like upper case; the first letter is raised.
        {"lloyd", "L300"},
        {"\xC3\xA9mile", "\xC3\x89"
                         "540"},
        // A first character that is no letter stays as it is.
        {"1Smith", "1253"},
        {"'Brien", "'165"},
        // Letters outside A to Z separate and are not coded.
        {"M\xC3\xBCller", "M460"},
        // Short results are padded; long ones stop at four characters.
        {"A", "A000"},
        {"Lee", "L000"},
        {"Washington", "W252"},
        // A leading blank: kept as the first character.
        {" ", " 000"},
        {" Smith", " 253"},
        {" aeiou", " 000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RussellSoundex(c.Text), c.Code) << '"' << c.Text << '"';
}

} // namespace
} // namespace kestrin
