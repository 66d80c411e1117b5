/*
 * Checks how NOTE, SOUR and REPO records, and the notes and citations inside other records, end up
 * in the store and in the import log. Each test hands a short list of GEDCOM lines to the
 * fixture's Import, which fills store_, and then looks records up by the number in their label, so
 * @N4@ is note 4. The expected log texts quote line numbers that count the HEAD line as 1. Adding
 * or removing an input line therefore shifts the expected numbers of the lines after it.
 */
#include "gedcom_import_fixture.h"

namespace kestrin {
namespace {

TEST_F(GedcomImportTest, NoteRecords)
{
    ASSERT_TRUE(
        Import({"0 HEAD", "0 @N4@ NOTE abc", "1 CONT def", "1 REFN 12", "1 CHAN",
                "2 DATE 3 MAR 2001", "3 TIME 10:00", "0 @N5@ NOTE x", "1 CHAN", "2 DATE whenever",
                "1 REFN", "1 FOO ignored", "0 @N6@ NOTE", "1 CONC joined", "0 TRLR"})
            .Ok());
    ASSERT_EQ(store_.Notes.size(), 3u);
    // REFN follows the text in the file but is put in front of it, on a line of its own.
    EXPECT_EQ(store_.Notes.Find(4)->Detail, "User Reference: 12\nabc\ndef");
    EXPECT_EQ(store_.Notes.Find(4)->Date.StartDate.Year, 2001);
    // The REFN line of note 5 has no value, so it adds no "User Reference" text.
    EXPECT_EQ(store_.Notes.Find(5)->Detail, "x");
    EXPECT_FALSE(store_.Notes.Find(5)->Date.IsSet());
    // CONC after an empty NOTE value gives the bare text, with no line feed in front.
    EXPECT_EQ(store_.Notes.Find(6)->Detail, "joined");
    // The whole log is compared, so this also shows that the readable CHAN date, its TIME line and
    // the empty REFN are not logged.
    EXPECT_EQ(LogEntries(),
              "Note ID 5 -\n"
              "Line 10: LINE (AND SUBORDINATES) DISCARDED - Invalid or unsupported date value\n"
              "...Line 10 reads: 2 DATE whenever\n"
              "\n"
              "Note ID 5 -\n"
              "Line 12: LINE (AND SUBORDINATES) DISCARDED - Unsupported tag FOO\n"
              "...Line 12 reads: 1 FOO ignored\n"
              "\n");
}

TEST_F(GedcomImportTest, SourceRecordsAndTheirCitations)
{
    ASSERT_TRUE(Import({
                           "0 HEAD",
                           "0 @S1@ SOUR",
                           "1 ABBR Short",
                           "1 AUTH Clerk",
                           "2 CONT of the parish",
                           "1 PUBL London",
                           "1 TEXT first",
                           "2 CONT text",
                           "1 NOTE @N1@",
                           "1 _APID 1,7::0",
                           "1 REPO @R1@",
                           "2 CALN A-1",
                           "2 NOTE shelf",
                           "1 REPO @R2@",
                           "1 _ITALIC Y",
                           "1 DATA odd",
                           "0 @S2@ SOUR",
                           "1 TITL Later",
                           "1 ABBR Ignored",
                           "0 @I1@ INDI",
                           "1 SOUR @S1@",
                           "2 PAGE p. 5",
                           "2 QUAY 3",
                           "0 @I2@ INDI",
                           "1 SOUR @S1@",
                           "2 PAGE p. 9",
                           "2 DATA",
                           "3 DATE 1 JAN 1901",
                           "3 TEXT cited",
                           "1 NOTE @N404@",
                           "1 NOTE inline",
                           "2 CONT note",
                           "0 @I3@ INDI",
                           "1 SOUR @S404@",
                           "2 PAGE never read",
                           "2 QUAY 1",
                           "1 SOUR Parish register",
                           "2 TEXT baptised",
                           "2 NOTE by the vicar",
                           "0 @N1@ NOTE pointed",
                           "0 @R1@ REPO",
                           "1 NAME County",
                           "2 CONC  Office",
                           "1 REFN 42",
                           "2 TYPE box",
                           "1 ADDR High St",
                           "2 CONT Town",
                           "1 PHON 1",
                           "1 EMAIL a@@b",
                           "1 URL u",
                           "1 CHAN",
                           "0 @R2@ REPO",
                           "0 TRLR",
                       })
                    .Ok());
    const GenSource* s1 = store_.Sources.Find(1);
    ASSERT_NE(s1, nullptr);
    // Source 1 has no TITL, so ABBR supplies the title. Source 2 has both, and there the TITL
    // stays.
    EXPECT_EQ(s1->SourceTitle, "Short");
    // CONT under AUTH is joined with a blank, while CONT under TEXT keeps its line feed in Detail.
    EXPECT_EQ(s1->SourceAuthor, "Clerk of the parish");
    // The PAGE of each citation is added to the cited source itself: "London" from PUBL, then "p.
    // 5" from person 1 and "p. 9" from person 2.
    EXPECT_EQ(s1->SourceLocation, "London p. 5 p. 9");
    // The NOTE line that points to a note is logged: a source has no note link.
    EXPECT_EQ(s1->Detail, "first\ntext\n\nancestry.com _APID: 1,7::0\n\ncited");
    EXPECT_EQ(s1->HolderID, 1u);
    // The source record has no date of its own. This one comes from the DATE under DATA in person
    // 2's citation.
    EXPECT_EQ(s1->Date.StartDate.Year, 1901);
    EXPECT_EQ(store_.Sources.Find(2)->SourceTitle, "Later");

    const GenHolder* r1 = store_.Repositories.Find(1);
    ASSERT_NE(r1, nullptr);
    EXPECT_EQ(r1->Name, "County Office");
    // CALN and NOTE stand under the source's REPO line but are stored with the repository, ahead
    // of its own REFN and TYPE.
    EXPECT_EQ(r1->Detail, "Call Number: A-1\n\n\nshelf\nUser Number: 42 Type: box\n");
    EXPECT_EQ(r1->AddressLine1, "High St");
    EXPECT_EQ(r1->AddressLine2, "Town");
    EXPECT_EQ(r1->Phone, "1");
    // GEDCOM writes a literal at sign as two, so "a@@b" is read as "a@b".
    EXPECT_EQ(r1->Email, "a@b");
    EXPECT_EQ(r1->URL, "u");

    // Person 2: the pointer to no note leaves the link free for the inline one.
    const GenPerson* p2 = store_.People.Find(2);
    ASSERT_NE(p2, nullptr);
    ASSERT_NE(p2->NoteID, 0u);
    EXPECT_EQ(store_.Notes.Find(p2->NoteID)->Detail, "inline\nnote");
    // Person 3: the citation of a missing source gives nothing and is
    // logged, not read; the inline source becomes a source of its own.
    const GenPerson* p3 = store_.People.Find(3);
    ASSERT_NE(p3->SourceID, 0u);
    // Numbers 1 and 2 belong to the labelled sources, so an inline source must get a higher one.
    EXPECT_GT(p3->SourceID, 2u);
    EXPECT_EQ(store_.Sources.Find(p3->SourceID)->Detail,
              "Parish register\n\nbaptised\n\nby the vicar");

    const std::string log = LogEntries();
    EXPECT_NE(log.find("Repository ID 1 -\nLine 14: LINE (AND SUBORDINATES) DISCARDED - Multiple "
                       "repositories"),
              std::string::npos)
        << log;
    // DATA is unsupported directly under a source record, though the DATA in person 2's citation
    // is read.
    EXPECT_NE(
        log.find(
            "Source ID 1 -\nLine 16: LINE (AND SUBORDINATES) DISCARDED - Unsupported tag DATA"),
        std::string::npos);
    EXPECT_NE(log.find("Cited Source ID 1 -\nLine 23: LINE (AND SUBORDINATES) DISCARDED - "
                       "Unsupported tag QUAY"),
              std::string::npos);
    // The citation of a missing source is named in the log with its lines.
    EXPECT_NE(log.find("NOT IMPORTED - @S404@ names no source"), std::string::npos) << log;
    EXPECT_NE(log.find(" reads: 2 PAGE never read\n"), std::string::npos);
    EXPECT_NE(
        log.find(
            "Repository ID 1 -\nLine 51: LINE (AND SUBORDINATES) DISCARDED - Unsupported tag CHAN"),
        std::string::npos);
    EXPECT_EQ(store_.CheckIndexes(), "");
}

TEST_F(GedcomImportTest, InlineRecordsAreNumberedAfterTheLabelledOnes)
{
    ASSERT_TRUE(
        Import({"0 HEAD", "0 @I1@ INDI", "1 NOTE inline", "0 @N7@ NOTE labelled", "0 TRLR"}).Ok());
    // The inline note is met before @N7@, yet it gets 8, one past the highest label. Numbering it
    // on sight could take a number that a later label needs.
    EXPECT_EQ(store_.People.Find(1)->NoteID, 8u);
    EXPECT_EQ(store_.Notes.Find(7)->Detail, "labelled");
}

} // namespace
} // namespace kestrin
