/*
 * Checks five phonetic coders against one table. They share a signature, so each row carries the
 * function to call, and one loop serves them all. Two further tests cover how far into a name
 * Phonix looks and how long the codes may become.
 */
#include "names/caverphone.h"
#include "names/daitch_mokotoff.h"
#include "names/nysiis.h"
#include "names/phonex.h"
#include "names/phonix.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

using Coder = std::string (*)(std::string_view);

// Name appears just in failure messages; Encode decides which coder runs.
struct CodeCase
{
    const char* Name;
    Coder Encode;
    const char* Word;
    const char* Code;
};

// Two accented letters only: é and ü.
constexpr const char* AccentedOnly = "\xC3\xA9\xC3\xBC";

TEST(PhoneticCodes, CodesReferenceWords)
{
    // Input without usable letters gives an empty code from four of the coders, but "000000" from
    // DaitchMokotoffCode. In that coder, PETERS is 7 for P, 3 for T and 4 for RS, padded to
    // 734000; R and S coded apart would give more digits. PhonexCode takes no digits from LA or
    // ROSA in "DE LA ROSA", and PhonixCode ignores the blanks around a name.
    const CodeCase cases[] = {
        {"Phonix", PhonixCode, "SMITH", "S530"},
        {"Phonix", PhonixCode, "  Smith ", "S530"},
        {"Phonix", PhonixCode, "A", "v000"},
        {"Phonix", PhonixCode, "   ", ""},
        {"Phonix", PhonixCode, "", ""},
        {"Phonix", PhonixCode, "PHILLIPS", "F418"},
        {"Phonix", PhonixCode, "KNIGHT", "N300"},
        {"Phonex", PhonexCode, "SMITH", "S530"},
        {"Phonex", PhonexCode, "   ", ""},
        {"Phonex", PhonexCode, "SSS", ""},
        {"Phonex", PhonexCode, "H", ""},
        {"Phonex", PhonexCode, "DE LA ROSA", "D000"},
        {"Phonex", PhonexCode, "KNIGHT", "N230"},
        {"Phonex", PhonexCode, "HARRIS", "A600"},
        {"DaitchMokotoff", DaitchMokotoffCode, "SMITH", "463000"},
        {"DaitchMokotoff", DaitchMokotoffCode, "MAYER", "619000"},
        {"DaitchMokotoff", DaitchMokotoffCode, "COHEN", "456000"},
        // RS is one pattern coded 4 in this table, unlike the published one.
        {"DaitchMokotoff", DaitchMokotoffCode, "PETERS", "734000"},
        {"DaitchMokotoff", DaitchMokotoffCode, "MOSKOWITZ", "645740"},
        {"DaitchMokotoff", DaitchMokotoffCode, "AUERBACH", "097500"},
        {"DaitchMokotoff", DaitchMokotoffCode, "", "000000"},
        {"DaitchMokotoff", DaitchMokotoffCode, AccentedOnly, "000000"},
        {"Nysiis", NysiisCode, "SMITH", "SNAT"},
        {"Nysiis", NysiisCode, "JACKSON", "JAKSAN"},
        {"Nysiis", NysiisCode, "PHILLIPS", "FALAP"},
        {"Nysiis", NysiisCode, "", ""},
        {"Nysiis", NysiisCode, "K", "C"},
        {"Nysiis", NysiisCode, "MACINTOSH", "MKANTA"},
        {"Caverphone", CaverphoneCode, "SMITH", "SMT"},
        {"Caverphone", CaverphoneCode, "YOUNG", "YNK"},
        {"Caverphone", CaverphoneCode, "Lee", "LA"},
        {"Caverphone", CaverphoneCode, "Stevenson", "STFNSN"},
        {"Caverphone", CaverphoneCode, "Peter", "PTA"},
        {"Caverphone", CaverphoneCode, "A", "A"},
        {"Caverphone", CaverphoneCode, "", ""},
        {"Caverphone", CaverphoneCode, AccentedOnly, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Encode(c.Word), c.Code) << c.Name << " of \"" << c.Word << '"';
}

TEST(PhoneticCodes, PhonixLooksAtTheFirst49Characters)
{
    // SMITH and 43 letters make 48 characters, so B is the 49th. H adds no digit, which leaves the
    // last place of S53 open for the 1 that B contributes.
    const std::string head = "SMITH" + std::string(43, 'H');
    // The 49th character still counts; the 50th is never seen.
    EXPECT_EQ(PhonixCode(head + "B"), "S531");
    EXPECT_EQ(PhonixCode(head + "BMMMM"), "S531");
}

TEST(PhoneticCodes, CodeLengthsStayBounded)
{
    const std::string longName = "SCHWARZENEGGERKOWALCZYKMONTGOMERYSTRZELECKI";
    // Exact sizes are for the coders that pad with zeros; Nysiis and Caverphone do not pad, so
    // they have just an upper limit.
    EXPECT_EQ(DaitchMokotoffCode(longName).size(), 6u);
    EXPECT_LE(NysiisCode(longName).size(), 6u);
    EXPECT_LE(CaverphoneCode(longName).size(), 10u);
    EXPECT_EQ(PhonexCode(longName).size(), 4u);
}

} // namespace
} // namespace kestrin
