/*
 * Checks how event and attribute lines of persons and families become facts: their type number,
 * detail text, place, surety, date and links. Most cases are rows of FactCase, and Check wraps
 * each row in a small file of its own, imports it and compares the single fact that results.
 * Expected texts for user-defined types come from UserType, which asks GenFact to build them. The
 * last two tests import longer files directly and look at the log as well.
 */
#include "gedcom_import_fixture.h"

namespace kestrin {
namespace {

using Lines = std::vector<std::string>;

// One input and the fact it should give. The texts are bare pointers, so the strings behind them
// must outlive the row.
struct FactCase
{
    Lines lines; // under the record, starting at level 1
    // The numbers depend on the owner: 11 is expected for CHR under a person and for _SEPR under a
    // family.
    int type;    // -1: no fact
    const char* detail;
    const char* place;
    int surety;
};

class GedcomFactTest : public GedcomImportTest
{
  protected:
    // Runs one case as a complete import. It can be called repeatedly in a test because an import
    // replaces what the store held, so only this case's fact is found. A failed ASSERT leaves
    // Check but not the calling loop, and the rows after it still run.
    void Check(const FactCase& c, bool family, const std::string& sourceSystem = "TEST")
    {
        // The SOUR value under HEAD names the program that wrote the file; some tags are read
        // differently depending on it.
        Lines file = {"0 HEAD", "1 SOUR " + sourceSystem, family ? "0 @F1@ FAM" : "0 @I1@ INDI"};
        file.insert(file.end(), c.lines.begin(), c.lines.end());
        file.push_back("0 TRLR");
        ASSERT_TRUE(Import(file).Ok());
        const auto facts = FactsOf(1, family);
        if (c.type < 0) {
            EXPECT_TRUE(facts.empty()) << c.lines[0];
            return;
        }
        ASSERT_EQ(facts.size(), 1u) << c.lines[0];
        EXPECT_EQ(facts[0]->Type, c.type) << c.lines[0];
        EXPECT_EQ(facts[0]->Detail, c.detail) << c.lines[0];
        EXPECT_EQ(facts[0]->Place, c.place) << c.lines[0];
        EXPECT_EQ(facts[0]->Surety, c.surety) << c.lines[0];
        EXPECT_EQ(facts[0]->IsFamilyFact(), family);
    }
};

// Gives the Detail text that a fact of a user-defined type is stored with, so the tests don't
// spell out that format. The detail is set first because the builder is passed the type alone.
std::string UserType(std::string_view type, std::string_view detail = {})
{
    GenFact f;
    f.Detail = detail;
    return f.BuildUserTypeDetail(type);
}

TEST_F(GedcomFactTest, PersonalFacts)
{
    // These are named locals because the table keeps only their c_str() pointers.
    const std::string apprentice = UserType("Apprenticeship");
    const std::string even = UserType("EVEN");
    const std::string skill = UserType("Skill");
    const std::string dna = UserType("_DNA", "positive");
    const std::string afn = UserType("Ancestral File No.", "12AB");
    // Some rows show a rule. EVEN whose TYPE is a known tag becomes that tag's fact, so BIRT gives
    // 5, while other TYPE values give 39. A second PLAC replaces the first, but a second STAT is
    // appended. TEMP goes in front of the place whichever line comes first. Surety runs against
    // QUAY: 0 gives 3 and 1 gives 2, while both 3 and the unknown 9 give 0. A date that can't be
    // read is kept in brackets after the detail, except UNKNOWN, which leaves nothing.
    const FactCase cases[] = {
        {{"1 BIRT Y"}, 5, "", "", 0},
        {{"1 DEAT"}, 17, "", "", 0},
        {{"1 OCCU Farmer", "2 CONC  hand"}, 29, "Farmer hand", "", 0},
        {{"1 EVEN", "2 TYPE BIRT"}, 5, "", "", 0},
        {{"1 EVEN", "2 TYPE Apprenticeship"}, 39, apprentice.c_str(), "", 0},
        {{"1 EVEN", "2 TYPE EVEN"}, 39, even.c_str(), "", 0},
        {{"1 FACT", "2 TYPE Skill"}, 39, skill.c_str(), "", 0},
        {{"1 _DNA positive"}, 39, dna.c_str(), "", 0},
        {{"1 AFN 12AB"}, 39, afn.c_str(), "", 0},
        {{"1 _HONO Knight"}, 23, "Knight", "", 0},
        {{"1 MILITARY"}, 26, "", "", 0},
        {{"1 BURI", "2 AGNC Parish", "2 CAUS old age"}, 7, "Agency:Parish; Cause:old age", "", 0},
        {{"1 BIRT", "2 PLAC A", "2 PLAC B", "2 QUAY 3"}, 5, "", "B", 0},
        {{"1 BIRT", "2 QUAY 0"}, 5, "", "", 3},
        {{"1 BIRT", "2 QUAY 1"}, 5, "", "", 2},
        {{"1 BIRT", "2 QUAY 9"}, 5, "", "", 0},
        {{"1 BIRT", "2 DATE UNKNOWN"}, 5, "", "", 0},
        {{"1 BIRT born", "2 DATE next Tuesday"},
         5,
         "born [Unsupported-format date recorded as: next Tuesday]",
         "",
         0},
        {{"1 RESI", "2 TYPE rented", "2 _EVENTDETAIL detail"}, 35, "detail; rented", "", 0},
        {{"1 ENDL", "2 TEMP LOGAN", "2 PLAC Utah", "2 STAT done", "2 STAT ok"},
         21,
         "done ok",
         "LOGAN Utah",
         0},
        {{"1 ENDL", "2 PLAC Utah", "2 TEMP LOGAN"}, 21, "", "LOGAN Utah", 0},
        {{"1 CHR", "2 WITN Ann"}, 11, "", "", 0},
        {{"1 NOTARAG"}, -1, "", "", 0},
    };
    for (const FactCase& c : cases)
        Check(c, false);
}

TEST_F(GedcomFactTest, FamilyFacts)
{
    const std::string stat = UserType("Marital Status", "NOT MARRIED");
    const std::string vendor = UserType("_STAT", "NOT_MARRIED");
    // DIV N says that there was no divorce and makes no fact. WITN is kept in the detail here,
    // whereas under a person's CHR it leaves the detail empty. CHR and AFN make no fact under a
    // family.
    const FactCase cases[] = {
        {{"1 MARR", "2 WITN Ann", "2 OFFI Rev. Bob"},
         6,
         "Witness(es):Ann; Celebrant(s):Rev. Bob",
         "",
         0},
        {{"1 DIV N"}, -1, "", "", 0},
        {{"1 DIV"}, 3, "", "", 0},
        {{"1 DIV", "2 TYPE civil"}, 3, "", "", 0},
        {{"1 _SEPR"}, 11, "", "", 0},
        {{"1 _MARR_BANN"}, 7, "", "", 0},
        {{"1 EVEN", "2 TYPE MARR"}, 6, "", "", 0},
        {{"1 CHR"}, -1, "", "", 0},
        {{"1 AFN 1"}, -1, "", "", 0},
    };
    for (const FactCase& c : cases)
        Check(c, true);
    // The same _STAT line gives type 13 both times, but the detail differs with the writing
    // program: a "Marital Status" of "NOT MARRIED" here, the raw tag and value for PAF.
    Check({{"1 _STAT NOT_MARRIED"}, 13, stat.c_str(), "", 0}, true, "AncestQuest");
    Check({{"1 _STAT NOT_MARRIED"}, 13, vendor.c_str(), "", 0}, true, "PAF");
    // The temporary string behind c_str() lives until this whole call ends, so Check can still
    // read it.
    Check({{"1 _MDCL asthma"}, 39, UserType("Medical condition", "asthma").c_str(), "", 0}, false,
          "FTW");
}

TEST_F(GedcomFactTest, FactLinesAreLoggedWithTheirContext)
{
    ASSERT_TRUE(Import({"0 HEAD", "0 @F2@ FAM", "1 CHR", "1 MARR", "2 SOUR @S1@", "2 SOUR @S1@",
                        "2 NOTE a", "2 NOTE b", "2 FOO", "0 @S1@ SOUR", "0 TRLR"})
                    .Ok());
    const GenFact* marr = OnlyFact(2, true);
    ASSERT_NE(marr, nullptr);
    // The link is set although the S1 record comes later in the file. The first SOUR and the first
    // NOTE win, and the second of each is logged.
    EXPECT_EQ(marr->SourceID, 1u);
    EXPECT_NE(marr->NoteID, 0u);
    // Lines under MARR are logged under the fact and its family, while the CHR line, which makes
    // no fact, is logged under the family alone.
    EXPECT_EQ(
        LogEntries(),
        "Family ID 2 -\n"
        "Line 3: LINE (AND SUBORDINATES) DISCARDED - Unsupported tag CHR\n"
        "...Line 3 reads: 1 CHR\n"
        "\n"
        "Marriage Fact for Family ID 2 -\n"
        "Line 6: LINE (AND SUBORDINATES) DISCARDED - Multiple sources per item unsupported. "
        "Contents "
        "discarded.\n"
        "...Line 6 reads: 2 SOUR @S1@\n"
        "\n"
        "Marriage Fact for Family ID 2 -\n"
        "Line 8: LINE (AND SUBORDINATES) DISCARDED - Multiple notes per item unsupported. Contents "
        "discarded.\n"
        "...Line 8 reads: 2 NOTE b\n"
        "\n"
        "Marriage Fact for Family ID 2 -\n"
        "Line 9: LINE (AND SUBORDINATES) DISCARDED - Unsupported tag FOO\n"
        "...Line 9 reads: 2 FOO\n"
        "\n");
}

TEST_F(GedcomFactTest, DatesAreReadOrKeptAsText)
{
    ASSERT_TRUE(Import({"0 HEAD", "0 @I1@ INDI", "1 BIRT", "2 DATE 12 JAN 1900", "1 DEAT",
                        "2 DATE @#DJULIAN@ 3 MAR 1700", "0 TRLR"})
                    .Ok());
    const auto facts = FactsOf(1);
    ASSERT_EQ(facts.size(), 2u);
    // Year, month and day are the last three values. The extra parentheses keep the macro from
    // splitting its arguments at the commas inside the braces.
    EXPECT_EQ(facts[0]->Date.StartDate, (DateVal{0, 0, 1900, 1, 12}));
    EXPECT_TRUE(facts[0]->Date.IsSet());
    EXPECT_EQ(facts[1]->Date.StartDate.Calendar, 1);
    EXPECT_EQ(facts[1]->Date.StartDate.Year, 1700);
    EXPECT_EQ(LogEntries().find("DISCARDED"), std::string::npos);

    // A dual year is read as its new-style year and logged; a value read
    // only in part is kept as text and logged.
    ASSERT_TRUE(Import({"0 HEAD", "0 @I1@ INDI", "1 BIRT", "2 DATE 12 FEB 1748/49", "1 DEAT",
                        "2 DATE 190X", "0 TRLR"})
                    .Ok());
    // The second import replaced the store's contents, so the pointers in facts must not be used
    // any more and the facts are fetched again.
    const auto later = FactsOf(1);
    ASSERT_EQ(later.size(), 2u);
    EXPECT_EQ(later[0]->Date.StartDate, (DateVal{0, 0, 1749, 2, 12}));
    EXPECT_FALSE(later[1]->Date.IsSet());
    // The fact has no detail of its own, so the bracketed text stands alone, without a blank in
    // front.
    EXPECT_EQ(later[1]->Detail, "[Unsupported-format date recorded as: 190X]");
    const std::string log = LogEntries();
    EXPECT_NE(
        log.find(
            "Birth Fact for Person ID 1 -\nINFORMATION: Original Annunciation style date \"12 FEB "
            "1748/49\" has been converted to New Style.\n...Line 4 reads: 2 DATE 12 FEB "
            "1748/49\n\n"),
        std::string::npos)
        << log;
    EXPECT_NE(
        log.find(
            "Death Fact for Person ID 1 -\nLine 6: DATE NOT RECOGNISED - kept in the fact's text\n"
            "...Line 6 reads: 2 DATE 190X\n"),
        std::string::npos)
        << log;
}

} // namespace
} // namespace kestrin
