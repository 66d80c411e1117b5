/*
 * Checks the plain text built for copying a person or a family, mostly by comparing the whole
 * output with a literal. The larger tests first fill the store with one shared set of relatives,
 * whose record numbers appear in the expected texts, so the order in which records are made is
 * part of the expectation. A fixed clock keeps the closing time stamp stable. Smaller cases start
 * from an empty store and look for single pieces, such as a missing section or a fallback text.
 * Some of them change the program-wide text tables, which are reset after each test.
 */
#include "reports/framework/copy_text.h"

#include "model/clock.h"
#include "support/store_builder.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// The six values go by position and switch off every optional section. An empty {} does the
// opposite: the tests with every box on pass it.
CopyTextOptions AllOff()
{
    return {false, false, false, false, false, false};
}

class CopyText : public ::testing::Test
{
  protected:
    // 15:07:09 on 5 March 2024 is what the time stamp must print as "3:07:09 pm, 5 March 2024".
    CopyText() : clock_({2024, 3, 5, 15, 7, 9, 0}) {}
    // The text tables outlive a test, so without this reset a word changed by one test would turn
    // up in the expected texts of the next.
    ~CopyText() override { ResetTextTables(); }

    // Ann Grey: two names, a user-defined fact, birth parents and adoptive
    // parents, a union without children and one with children, attachments
    // with POSIX and Windows paths, one note met twice. Her second union is
    // stored with her as prime; it has an adopted child and a child with a
    // union of its own.
    void BuildFixture()
    {
        // Records are numbered in the order they are made: John 1, Mary 2, Bill 3, Sue 4, Ann 5,
        // Tom 6, Jim 7, Kate 8, Ben 9, Lucy 10, and the families 1 to 5 likewise. Moving or
        // inserting a record here changes the PID and FID values in the expected texts.
        john = b.Man("John", "Grey");
        mary = b.Woman("Mary", "Grey");
        birthFamily = b.Family(john, mary);
        bill = b.Man("Bill", "Brown");
        sue = b.Woman("Sue", "Brown");
        adoptiveFamily = b.Family(bill, sue);
        ann = b.Woman("Ann", "Grey");
        b.Child(birthFamily, ann);
        // Both relations are given here, one per parent. The call above leaves them out and gets
        // "Birth/Biological" for both.
        b.Child(adoptiveFamily, ann, AdoptedRelation, AdoptedRelation);
        b.Name(ann, "Annie", "Gray");
        b.Fact(ann, 5, DayDate(1850, 3, 3), "Leeds");
        // The <br> must become a line break. A text of several lines then starts below its
        // "Detail:" label, while a one-line note stays beside it, as "Detail: Name note" does in
        // EdgeCases.
        const RecordId note = b.Note("Seamstress<br>in Leeds");
        store.SetNoteId(*store.People.Find(ann), note);
        GenFact& voyage = b.Fact(ann, 39, DayDate(1870), "Atlantic");
        // A user-defined fact keeps its type name at the front of its detail. The output has to
        // split the two again: "Voyage" becomes the fact's name and "to Boston" follows the place
        // after a slash.
        voyage.Detail = voyage.BuildUserTypeDetail("Voyage") + "to Boston";
        // The note already belongs to Ann herself. Both places print its number, but the EVIDENCE
        // section must list it once.
        store.SetNoteId(voyage, note);
        store.SetSourceId(voyage, b.Source("Passenger list", b.Repository("Port Archive")));
        tom = b.Man("Tom", "Hill");
        firstUnion = b.Family(tom, ann);
        GenFact& marriage = b.FamilyFact(firstUnion, 6, DayDate(1869, 5, 1), "Leeds");
        marriage.Detail = "St Peter";
        jim = b.Man("Jim", "Cole");
        // Ann is the first partner here and the second in the union with Tom, so the person text
        // must find the other partner from either side. The family text still puts Jim first.
        secondUnion = b.Family(ann, jim);
        b.FamilyFact(secondUnion, 6, DayDate(1872, 6, 4), "Boston");
        kate = b.Woman("Kate", "Cole");
        // The relations are tied to parents by id rather than by position. Kate is adopted by Jim
        // and Ann's own child, which lets the family text show a different relation for each
        // parent.
        b.Link(secondUnion, kate, {ann, 0}, {jim, AdoptedRelation});
        ben = b.Man("Ben", "Cole");
        b.Fact(ben, 5, DayDate(1874, 1, 2));
        b.Child(secondUnion, ben);
        lucy = b.Woman("Lucy", "Park");
        // This union has no facts, so its date comes out as "..." and its place stays blank in the
        // line under Ben.
        b.Family(ben, lucy);
        // The tags must vanish from the output, leaving "Portrait".
        b.Attachment(ann, "/home/ann/pictures/ann.jpg").Detail = "<b>Portrait</b>";
        // The folder and file name must be split at backslashes too, whatever platform runs the
        // test.
        b.Attachment(ann, "C:\\Photos\\Grey\\letter.png");
    }

    FixedClock clock_;
    RecordStore store;
    StoreBuilder b{store};
    // The ids stay 0 until BuildFixture runs, and 0 finds no record, so a test that needs these
    // people has to call it first.
    RecordId john = 0, mary = 0, bill = 0, sue = 0, ann = 0, tom = 0, jim = 0, kate = 0, ben = 0,
             lucy = 0;
    RecordId birthFamily = 0, adoptiveFamily = 0, firstUnion = 0, secondUnion = 0;
};

// Tom's union appears under PARTNERS but has no group under CHILDREN, because it has no children.
// Fact lines show note and source numbers where a fact has some: Birth has none and Voyage has
// both.
TEST_F(CopyText, PersonEveryBoxOn)
{
    BuildFixture();
    const std::string text = BuildCopyText(store, CopyTextPerson, ann, {}, clock_);
    EXPECT_EQ(text, "############################################################################\n"
                    "Grey, Ann\n"
                    "############################################################################\n"
                    "PID: 5    Birth Sex: Female    User ID: <none>\n"
                    "Note ID: 1    Source ID: 0    Private: False\n"
                    "--------------------\n"
                    "Other Name: Gray, Annie\n"
                    "Type: Birth Name    Date: ...    Surety: Primary evidence    Preferred: No\n"
                    "\n"
                    "============================================================================\n"
                    "FACTS\n"
                    "============================================================================\n"
                    "Fact: Birth    Date: 3 Mar 1850    Surety: Primary evidence\n"
                    "Place/Detail: Leeds\n"
                    "--------------------\n"
                    "Fact: Voyage    Date: 1870    Surety: Primary evidence\n"
                    "Place/Detail: Atlantic / to Boston\n"
                    "Note ID: 1    Source ID: 1\n"
                    "\n"
                    "============================================================================\n"
                    "PARENTS\n"
                    "============================================================================\n"
                    "FID: 1\n"
                    "Parent: Grey, John [1] - b:..., d:...\n"
                    "Relationship: Birth/Biological\n"
                    "Parent: Grey, Mary [2] - b:..., d:...\n"
                    "Relationship: Birth/Biological\n"
                    "--------------------\n"
                    "FID: 2\n"
                    "Parent: Brown, Bill [3] - b:..., d:...\n"
                    "Relationship: Adopted\n"
                    "Parent: Brown, Sue [4] - b:..., d:...\n"
                    "Relationship: Adopted\n"
                    "\n"
                    "============================================================================\n"
                    "PARTNERS\n"
                    "============================================================================\n"
                    "FID: 3\n"
                    "Partner: Hill, Tom [6] - b:..., d:...\n"
                    "Marriage Date: 1 May 1869\n"
                    "Place/Detail: Leeds / St Peter\n"
                    "--------------------\n"
                    "FID: 4\n"
                    "Partner: Cole, Jim [7] - b:..., d:...\n"
                    "Marriage Date: 4 Jun 1872\n"
                    "Place/Detail: Boston\n"
                    "\n"
                    "============================================================================\n"
                    "CHILDREN\n"
                    "============================================================================\n"
                    "With partner... Cole, Jim [7]\n"
                    "Cole, Kate [8] - b:..., d:...\n"
                    "Cole, Ben [9] - b:2 Jan 1874, d:...\n"
                    "\n"
                    "============================================================================\n"
                    "ATTACHMENTS\n"
                    "============================================================================\n"
                    "Filename: ann.jpg    Filetype: \n"
                    "Location: /home/ann/pictures\n"
                    "Detail: Portrait\n"
                    "--------------------\n"
                    "Filename: letter.png    Filetype: \n"
                    "Location: C:\\Photos\\Grey\n"
                    "Detail: \n"
                    "\n"
                    "============================================================================\n"
                    "EVIDENCE\n"
                    "============================================================================\n"
                    "Note ID: 1    Date: ...\n"
                    "Detail: \n"
                    "Seamstress\n"
                    "in Leeds\n"
                    "--------------------\n"
                    "Source ID: 1    Date: ...\n"
                    "Title: Passenger list\n"
                    "Location: \n"
                    "Author: \n"
                    "Detail: \n"
                    "Held By: Repository ID: 1. Port Archive.\n"
                    "\n"
                    "============================================================================\n"
                    "TIMESTAMP\n"
                    "============================================================================\n"
                    "3:07:09 pm, 5 March 2024\n"
                    "\n");
    // A failed comparison above does not end the test, so this still reports on its own whether a
    // carriage return slipped into the line ends.
    EXPECT_EQ(text.find('\r'), std::string::npos);
}

// The identity block, other names included, belongs to no box and is left when everything is off.
// Parents, partners, children and the time stamp all go.
TEST_F(CopyText, PersonEveryBoxOff)
{
    BuildFixture();
    EXPECT_EQ(BuildCopyText(store, CopyTextPerson, ann, AllOff(), clock_),
              "############################################################################\n"
              "Grey, Ann\n"
              "############################################################################\n"
              "PID: 5    Birth Sex: Female    User ID: <none>\n"
              "Note ID: 1    Source ID: 0    Private: False\n"
              "--------------------\n"
              "Other Name: Gray, Annie\n"
              "Type: Birth Name    Date: ...    Surety: Primary evidence    Preferred: No\n"
              "\n");
}

// Each partner gets a block with the birth and death dates in its heading, followed by that
// partner's parents if there are any; Jim has none. Ben has no relationship lines since he is the
// birth child of both. The passenger list is missing from EVIDENCE because Ann's voyage, which
// cites it, is not part of a family text.
TEST_F(CopyText, FamilyEveryBoxOn)
{
    BuildFixture();
    EXPECT_EQ(BuildCopyText(store, CopyTextFamily, secondUnion, {}, clock_),
              "############################################################################\n"
              "Cole, Jim & Grey, Ann\n"
              "############################################################################\n"
              "FID: 4    User ID: <none>    Note ID: 0    Source ID: 0\n"
              "\n"
              "############################################################################\n"
              "Cole, Jim - b:..., d:...\n"
              "############################################################################\n"
              "PID: 7    Birth Sex: Male    User ID: <none>\n"
              "Note ID: 0    Source ID: 0    Private: False\n"
              "\n"
              "############################################################################\n"
              "Grey, Ann - b:3 Mar 1850, d:...\n"
              "############################################################################\n"
              "PID: 5    Birth Sex: Female    User ID: <none>\n"
              "Note ID: 1    Source ID: 0    Private: False\n"
              "--------------------\n"
              "Other Name: Gray, Annie\n"
              "Type: Birth Name    Date: ...    Surety: Primary evidence    Preferred: No\n"
              "\n"
              "============================================================================\n"
              "PARENTS\n"
              "============================================================================\n"
              "FID: 1\n"
              "Parent: Grey, John [1] - b:..., d:...\n"
              "Relationship: Birth/Biological\n"
              "Parent: Grey, Mary [2] - b:..., d:...\n"
              "Relationship: Birth/Biological\n"
              "--------------------\n"
              "FID: 2\n"
              "Parent: Brown, Bill [3] - b:..., d:...\n"
              "Relationship: Adopted\n"
              "Parent: Brown, Sue [4] - b:..., d:...\n"
              "Relationship: Adopted\n"
              "\n"
              "============================================================================\n"
              "UNION FACTS\n"
              "============================================================================\n"
              "Fact: Marriage    Date: 4 Jun 1872    Surety: Primary evidence\n"
              "Place/Detail: Boston\n"
              "\n"
              "============================================================================\n"
              "CHILDREN\n"
              "============================================================================\n"
              "[F] Cole, Kate [8] - b:..., d:...\n"
              "    Relationship to Cole, Jim: Adopted\n"
              "    Relationship to Grey, Ann: Birth/Biological\n"
              "--------------------\n"
              "[M] Cole, Ben [9] - b:2 Jan 1874, d:...\n"
              "    Partner: Park, Lucy [10] - b:..., d:...\n"
              "    Union Date: ...    FID: 5\n"
              "    Place/Detail: \n"
              "\n"
              "============================================================================\n"
              "EVIDENCE\n"
              "============================================================================\n"
              "Note ID: 1    Date: ...\n"
              "Detail: \n"
              "Seamstress\n"
              "in Leeds\n"
              "\n"
              "============================================================================\n"
              "TIMESTAMP\n"
              "============================================================================\n"
              "3:07:09 pm, 5 March 2024\n"
              "\n");
}

// Unlike in the person text, the children stay when every box is off, along with their
// relationship and partner lines. The bracketed person numbers go, so "Cole, Kate [8]" becomes
// "Cole, Kate", but the FID of Ben's union is still printed.
TEST_F(CopyText, FamilyEveryBoxOff)
{
    BuildFixture();
    EXPECT_EQ(BuildCopyText(store, CopyTextFamily, secondUnion, AllOff(), clock_),
              "############################################################################\n"
              "Cole, Jim & Grey, Ann\n"
              "############################################################################\n"
              "FID: 4    User ID: <none>    Note ID: 0    Source ID: 0\n"
              "\n"
              "############################################################################\n"
              "Cole, Jim - b:..., d:...\n"
              "############################################################################\n"
              "PID: 7    Birth Sex: Male    User ID: <none>\n"
              "Note ID: 0    Source ID: 0    Private: False\n"
              "\n"
              "############################################################################\n"
              "Grey, Ann - b:3 Mar 1850, d:...\n"
              "############################################################################\n"
              "PID: 5    Birth Sex: Female    User ID: <none>\n"
              "Note ID: 1    Source ID: 0    Private: False\n"
              "--------------------\n"
              "Other Name: Gray, Annie\n"
              "Type: Birth Name    Date: ...    Surety: Primary evidence    Preferred: No\n"
              "\n"
              "============================================================================\n"
              "CHILDREN\n"
              "============================================================================\n"
              "[F] Cole, Kate - b:..., d:...\n"
              "    Relationship to Cole, Jim: Adopted\n"
              "    Relationship to Grey, Ann: Birth/Biological\n"
              "--------------------\n"
              "[M] Cole, Ben - b:2 Jan 1874, d:...\n"
              "    Partner: Park, Lucy - b:..., d:...\n"
              "    Union Date: ...    FID: 5\n"
              "    Place/Detail: \n"
              "\n");
}

TEST_F(CopyText, NothingToCopy)
{
    BuildFixture();
    // The first two cases pair a valid person with a kind that copies nothing, and the others pair
    // a valid kind with an id that has no record. The result must be wholly empty, without even a
    // time stamp, although every box is on.
    const struct
    {
        int kind;
        RecordId id;
    } cases[] = {{CopyTextNothing, ann}, {3, ann},
                 {CopyTextPerson, 0},    {CopyTextPerson, 999},
                 {CopyTextFamily, 0},    {CopyTextFamily, 999}};
    for (const auto& c : cases)
        EXPECT_EQ(BuildCopyText(store, c.kind, c.id, {}, clock_), "") << c.kind << " " << c.id;
}

// Each case builds on a lone person or family and looks for one piece.
TEST_F(CopyText, EdgeCases)
{
    // BuildFixture is not called here, so numbering starts afresh and the first note made below is
    // Note ID 1.
    const RecordId lone = b.Woman("Eve", "Stone");
    // The text with every box off serves as the prefix for the next check, so that check states
    // just what the boxes add. The rulers are 76 characters wide.
    const std::string block = BuildCopyText(store, CopyTextPerson, lone, AllOff(), clock_);
    // Nothing to list gives no empty headings: only the block and the stamp.
    EXPECT_EQ(BuildCopyText(store, CopyTextPerson, lone, {}, clock_),
              block + std::string(76, '=') + "\nTIMESTAMP\n" + std::string(76, '=') +
                  "\n3:07:09 pm, 5 March 2024\n\n");
    EXPECT_EQ(block.find("Other Name"), std::string::npos);

    // A name's evidence is shown and listed.
    const RecordId named = b.Man("Sam", "Stone");
    // At this point Sam has the one name he was made with, so begin() is sure to be it. After the
    // next call there are two names, and the note might land on the other.
    store.SetNoteId(store.Names.Range(named).begin()->second, b.Note("Name note"));
    // With two names flagged as preferred, one is still listed as an other name, and its line has
    // to say "Yes" instead of assuming "No".
    b.Name(named, "Samuel", "Stone", true); // flagged preferred as well
    // Evidence is the one box switched on, which shows that the section needs no other box to
    // collect its notes.
    CopyTextOptions evidence = AllOff();
    evidence.Evidence = true;
    const std::string withName = BuildCopyText(store, CopyTextPerson, named, evidence, clock_);
    EXPECT_NE(withName.find("Name Evidence - Note ID: 1    Source ID: 0\n"), std::string::npos);
    EXPECT_NE(withName.find("Preferred: Yes\n"), std::string::npos);
    EXPECT_NE(withName.find("EVIDENCE\n" + std::string(76, '=') +
                            "\nNote ID: 1    Date: ...\n"
                            "Detail: Name note\n"),
              std::string::npos);

    // Evidence chosen but nothing met: no heading.
    EXPECT_EQ(BuildCopyText(store, CopyTextPerson, lone, evidence, clock_).find("EVIDENCE"),
              std::string::npos);

    // A family without children has an empty line where they would be.
    const RecordId childless = b.Family(named, lone);
    const std::string family = BuildCopyText(store, CopyTextFamily, childless, AllOff(), clock_);
    // The three line breaks are the end of the "Private" line, the empty line that closes Eve's
    // block, and the empty line in place of the children.
    EXPECT_TRUE(family.ends_with("Private: False\n\n\n")) << family;

    // A child of unknown sex is marked "?", and so is one whose letter a
    // language file emptied.
    b.Child(childless, b.Person("Kim", "Stone"));
    // Liz has a known sex and prints "[F]" at first, so the later "[?]" can come from nothing but
    // the emptied letter.
    b.Child(childless, b.Woman("Liz", "Stone"));
    std::string children = BuildCopyText(store, CopyTextFamily, childless, AllOff(), clock_);
    EXPECT_NE(children.find("[?] Stone, Kim"), std::string::npos);
    EXPECT_NE(children.find("[F] Stone, Liz"), std::string::npos);
    // The table accepts an empty text, so the fallback to "?" has to happen when the letter is
    // used.
    ASSERT_TRUE(SetTextStr(TextTable::General, "STR_FEMALE_ABBREV", ""));
    // The letter is looked up again on each build; the same store now gives a different mark.
    children = BuildCopyText(store, CopyTextFamily, childless, AllOff(), clock_);
    EXPECT_NE(children.find("[?] Stone, Liz"), std::string::npos);
}

// The relationship line is the one pattern a language file gives; a text
// with a stray "%" keeps it as a character, one without its placeholders
// falls back to the built-in text, and no line reads a value not given.
TEST_F(CopyText, RelationshipPatternFromALanguageFile)
{
    // The second union is needed for Kate, whose adoption by Jim produces the relationship line
    // that the cases look for.
    BuildFixture();
    const struct
    {
        const char* text;
        const char* line;
    } cases[] = {
        {"Beziehung zu %s (100%): %s\n", "    Beziehung zu Cole, Jim (100%): Adopted\n"},
        {"Beziehung\n", "    Relationship to Cole, Jim: Adopted\n"},
        {"Beziehung %s %s %s %d\n", "    Relationship to Cole, Jim: Adopted\n"},
    };
    // The first pattern has its two %s, so it is used and "100%" survives. The second has none and
    // the third has too many, so both give the built-in line. The four leading blanks are in no
    // pattern, which means they are added apart from it.
    for (const auto& c : cases) {
        // Even unusable patterns are stored successfully, so they have to be checked when the line
        // is built. Each one replaces the last, and the fallback must be the built-in wording, not
        // the German text of the case before.
        ASSERT_TRUE(SetTextStr(TextTable::Msg, "TCC_RELNTO", c.text));
        const std::string text =
            BuildCopyText(store, CopyTextFamily, secondUnion, AllOff(), clock_);
        EXPECT_NE(text.find(c.line), std::string::npos) << c.text << "\n" << text;
    }
}

} // namespace
} // namespace kestrin
