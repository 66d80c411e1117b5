/*
 * Pins down the TreePad outline of people and families: first the exact text of two small
 * outlines, then single rules for colour, stored text, order of children, progress, abort and file
 * bytes. The fixture holds a record store, a builder that writes into it and a clock fixed at one
 * moment, so the times in the text are the same on each run. Many tests add records, ask
 * TreePadPeopleText or TreePadFamiliesText for the outline and compare it as a string. The others
 * go through WriteTreePadFile or RunTreePadExport and read the file back from the temporary
 * folder.
 */
#include "exchange/treepad_export.h"

#include "model/clock.h"
#include "support/store_builder.h"
#include "text/win1252.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace kestrin {
namespace {

// Counts what the export asks of the progress window and presses Abort when
// the position reaches abortAt (never with -1).
class ScriptedProgress final : public Progress
{
  public:
    explicit ScriptedProgress(int abortAt = -1) : abortAt_(abortAt) {}
    void Start(std::string_view text, int maximum, bool canAbort) override
    {
        ++starts;
        // The string member copies the characters, because the view may point at a buffer that is
        // gone by the time the test looks at it.
        startText = text;
        startMaximum = maximum;
        startCanAbort = canAbort;
    }
    void SetText(std::string_view text) override { lastText = text; }
    void SetPosition(int position) override
    {
        lastPosition = position;
        // With abortAt 2, positions 0 and 1 leave the flag clear and 2 sets it. The test for >= 0
        // is needed because any position from 0 up is also >= -1, which would abort at once. The
        // flag is worked out anew on each call, so it follows the latest position.
        aborted_ = abortAt_ >= 0 && position >= abortAt_;
    }
    bool Aborted() const override { return aborted_; }
    void Finish() override { ++finishes; }

    int starts = 0;
    int finishes = 0;
    std::string startText;
    int startMaximum = 0;
    bool startCanAbort = false;
    std::string lastText;
    // The start value -1 tells a run that reported no position from one that reported 0.
    int lastPosition = -1;

  private:
    int abortAt_;
    bool aborted_ = false;
};

class TreePadExport : public ::testing::Test
{
  protected:
    // The golden texts show this moment as 3:07:09 pm, 5 March 2024: hour 15 is printed on the
    // twelve-hour clock, and minute and second get a leading zero.
    TreePadExport() : clock_({2024, 3, 5, 15, 7, 9, 0}) {}

    // Ann Grey (two names, a note with markup, a birth fact with a source)
    // and Tom Hill (a user-defined fact); their family with one child whose
    // birth date is not known, and a marriage.
    void BuildFixture()
    {
        store.Header.DBInfo = "Grey family";
        store.Header.Comment = "Work in progress";
        // The order of creation decides the ids that the golden texts print: Ann comes out as PID
        // 1 and Tom as PID 2. A person added ahead of them would change those lines.
        ann = b.Woman("Ann", "Grey");
        b.Name(ann, "Annie", "Gray");
        tom = b.Man("Tom", "Hill");
        // No person is added while this reference is in use; Tom is already in the store and Jane
        // follows later.
        GenPerson& annRecord = *store.People.Find(ann);
        annRecord.UserID = "AG-1";
        annRecord.IsPrivate = true;
        // The note tries three things at once: in the golden text the bold marks are gone, the
        // <br> has become a line break and the two blanks at the end are dropped.
        store.SetNoteId(annRecord, b.Note("<b>Seamstress</b><br>in Leeds  "));
        const RecordId repository = b.Repository("Leeds Archive");
        GenFact& birth = b.Fact(ann, 5, DayDate(1850, 3, 3), "Leeds");
        birth.Detail = "St Peter";
        store.SetSourceId(birth, b.Source("Parish register", repository));
        GenFact& voyage = b.Fact(tom, 39, DayDate(1870), "Atlantic");
        // A fact of type 39 carries its own type name inside Detail. The built part has to come
        // first and the text proper is appended to it; the export splits them again, giving a node
        // titled "Voyage" with the detail "to Boston".
        voyage.Detail = voyage.BuildUserTypeDetail("Voyage");
        voyage.Detail += "to Boston";
        family = b.Family(tom, ann);
        // Jane gets no facts, which is why the family outline shows ---- for both her birth and
        // her death.
        b.Child(family, b.Person("Jane", "Hill", 2));
        b.FamilyFact(family, 6, DayDate(1871, 6, 4), "Leeds");
    }

    // The <= makes one person more than the threshold. The progress test expects 501 records, so i
    // runs from 0 to 500.
    std::vector<RecordId> PeopleAboveThreshold()
    {
        std::vector<RecordId> ids;
        for (size_t i = 0; i <= TreePadProgressThreshold; ++i)
            ids.push_back(b.Person("P", "Q"));
        return ids;
    }

    // Binary mode keeps carriage returns and the encoded bytes as they are on disk. A file that
    // cannot be opened reads as an empty string, so the failure shows up in the caller's
    // comparison.
    std::string ReadFile(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    FixedClock clock_;
    RecordStore store;
    // Has to stay below store: members are built in the order of their declaration, and the
    // builder takes the store as its argument.
    StoreBuilder b{store};
    NullProgress noProgress;
    // The three ids stay 0 until BuildFixture fills them, so tests that skip it must use ids of
    // their own.
    RecordId ann = 0;
    RecordId tom = 0;
    RecordId family = 0;
};

TEST_F(TreePadExport, TwoPeopleGolden)
{
    BuildFixture();
    // Tom is passed first and Ann twice, yet the expected text has Ann once and ahead of Tom.
    // Neither the order nor the repeat in the list reaches the outline.
    const std::vector<RecordId> ids{tom, ann, ann};
    const TreePadText outline =
        TreePadPeopleText(store, ids, noProgress, NoWaitCursor(), clock_, {});
    EXPECT_FALSE(outline.Aborted);
    EXPECT_EQ(outline.Text,
              "<Treepad version 6.0>\n"
              "dt=Text\n"
              "<node>\n"
              "Kestrin People: 3:07:09 pm, 5 March 2024\n"
              "0\n"
              "People exported from Kestrin - 3:07:09 pm, 5 March 2024\n"
              "Database:  Grey family\n"
              "Comment:  Work in progress\n"
              "\n"
              "<end node> 5P9i0s8y19Z\n"
              "dt=Text\n"
              "nft=30;000000FF;0008;01;MS Sans Serif\n"
              "<node>\n"
              "Grey, Ann\n"
              "1\n"
              "Grey, Ann\n"
              "PID: 1;    Birth Sex: Female;    User ID: AG-1;    Data is Private: True.\n"
              "----------------------------------------------------------------------\n"
              "Note - ID: 1;    Date: \n"
              "----------------------------------------------------------------------\n"
              "Detail:\tSeamstress\n"
              "in Leeds\n"
              "\n"
              "----------------------------------------------------------------------\n"
              "Additional Names:\n"
              "----------------------------------------------------------------------\n"
              "Other Name: Gray, Annie\n"
              "Type: Birth Name    Date: \n"
              "Surety: Primary evidence    Preferred: No\n"
              "\n"
              "======== End of data exported from Kestrin ========\n"
              "\n"
              "<end node> 5P9i0s8y19Z\n"
              "dt=Text\n"
              "<node>\n"
              "Birth\n"
              "2\n"
              "Birth fact for Grey, Ann\n"
              "Surety: Primary evidence    Date: 3 Mar 1850\n"
              "Place: Leeds\n"
              "Detail: St Peter\n"
              "----------------------------------------------------------------------\n"
              "Source - ID: 1;    Date: \n"
              "----------------------------------------------------------------------\n"
              "Title:\tParish register\n"
              "Location:\t\n"
              "Author:\t\n"
              "Detail:\t\n"
              "Held By:\tRepository ID: 1. Leeds Archive.\n"
              "\n"
              "======== End of data exported from Kestrin ========\n"
              "\n"
              "<end node> 5P9i0s8y19Z\n"
              "dt=Text\n"
              "nft=30;00FF0000;0008;01;MS Sans Serif\n"
              "<node>\n"
              "Hill, Tom\n"
              "1\n"
              "Hill, Tom\n"
              "PID: 2;    Birth Sex: Male;    User ID: <none>;    Data is Private: False.\n"
              "\n"
              "======== End of data exported from Kestrin ========\n"
              "\n"
              "<end node> 5P9i0s8y19Z\n"
              "dt=Text\n"
              "<node>\n"
              "Voyage\n"
              "2\n"
              "Voyage fact for Hill, Tom\n"
              "Surety: Primary evidence    Date: 1870\n"
              "Place: Atlantic\n"
              "Detail: to Boston\n"
              "\n"
              "======== End of data exported from Kestrin ========\n"
              "\n"
              "<end node> 5P9i0s8y19Z\n");
}

TEST_F(TreePadExport, FamilyGolden)
{
    BuildFixture();
    const std::vector<RecordId> ids{family};
    // The false asks for children by birth, where true would keep the stored order; with one child
    // both give the same text.
    const TreePadText outline =
        TreePadFamiliesText(store, ids, false, noProgress, NoWaitCursor(), clock_, {});
    // Both partners share one title, joined by "&", and it returns in the heading of the marriage
    // fact. The family node has the colour 00000000, and the Detail line of the marriage is
    // written although it is empty.
    EXPECT_EQ(outline.Text,
              "<Treepad version 6.0>\n"
              "dt=Text\n"
              "<node>\n"
              "Kestrin Families: 3:07:09 pm, 5 March 2024\n"
              "0\n"
              "Families exported from Kestrin - 3:07:09 pm, 5 March 2024\n"
              "Database:  Grey family\n"
              "Comment:  Work in progress\n"
              "\n"
              "<end node> 5P9i0s8y19Z\n"
              "dt=Text\n"
              "nft=30;00000000;0008;01;MS Sans Serif\n"
              "<node>\n"
              "Hill, Tom & Grey, Ann\n"
              "1\n"
              "Hill, Tom & Grey, Ann\n"
              "FID: 1;    User ID: <none>.\n"
              "\n"
              "----------------------------------------------------------------------\n"
              "Children:\n"
              "----------------------------------------------------------------------\n"
              "Hill, Jane    Born: ----    Died: ----\n"
              "\n"
              "======== End of data exported from Kestrin ========\n"
              "\n"
              "<end node> 5P9i0s8y19Z\n"
              "dt=Text\n"
              "<node>\n"
              "Marriage\n"
              "2\n"
              "Marriage fact for Hill, Tom & Grey, Ann\n"
              "Surety: Primary evidence    Date: 4 Jun 1871\n"
              "Place: Leeds\n"
              "Detail: \n"
              "\n"
              "======== End of data exported from Kestrin ========\n"
              "\n"
              "<end node> 5P9i0s8y19Z\n");
}
TEST_F(TreePadExport, NothingPickedGivesNoText)
{
    BuildFixture();
    // The store does hold people here, so it is the empty list of ids that leaves the text empty,
    // without even a root node.
    EXPECT_TRUE(TreePadPeopleText(store, {}, noProgress, NoWaitCursor(), clock_, {}).Text.empty());
    const std::vector<RecordId> missing{99};
    EXPECT_TRUE(
        TreePadFamiliesText(store, {}, true, noProgress, NoWaitCursor(), clock_, {}).Text.empty());
    // An id that names no record gives the root node alone.
    EXPECT_EQ(TreePadPeopleText(store, missing, noProgress, NoWaitCursor(), clock_, {})
                  .Text.find("nft=30"),
              std::string::npos);
}

TEST_F(TreePadExport, RecordNodeColourFollowsBirthSex)
{
    // Value 1 is the colour Tom has in the golden text and 2 is Ann's. The 7 lies outside the
    // values before it and falls back to 00000000.
    const struct
    {
        uint8_t sex;
        std::string_view colour;
    } cases[] = {
        {0, "00006699"}, {1, "00FF0000"}, {2, "000000FF"}, {3, "0000FF00"}, {7, "00000000"}};
    for (const auto& c : cases) {
        // A fresh store for each case leaves one person in the text, so a colour that is found can
        // only belong to that person.
        RecordStore people;
        StoreBuilder add(people);
        const RecordId id = add.Person("Ann", "Grey", c.sex);
        const std::vector<RecordId> ids{id};
        const std::string text =
            TreePadPeopleText(people, ids, noProgress, NoWaitCursor(), clock_, {}).Text;
        // The view is turned into a string because a literal cannot be joined to a string_view
        // with +. On failure the sex is streamed as int, since a uint8_t would print as a
        // character.
        EXPECT_NE(text.find("nft=30;" + std::string(c.colour) + ";0008;01;MS Sans Serif\n"),
                  std::string::npos)
            << int(c.sex);
    }
}

// Stored texts never cut the outline: a note line that reads as the end of
// a node is shifted by a blank, and a line break in a name becomes a blank.
TEST_F(TreePadExport, StoredTextCannotEndANode)
{
    // This local hides the fixture's member of the same name, which stays 0 here because
    // BuildFixture is not called.
    const RecordId ann = b.Woman("Ann\nEnd", "Grey");
    // Each <br> turns into a line break, so the second and third parts land at the start of a
    // line, where a reader of the outline would take them for the end of this node and the
    // beginning of another.
    store.SetNoteId(*store.People.Find(ann),
                    b.Note("first line<br><end node> 5P9i0s8y19Z<br>dt=Text"));
    b.Fact(ann, 5, DayDate(1850));
    const std::vector<RecordId> ids{ann};
    const std::string text =
        TreePadPeopleText(store, ids, noProgress, NoWaitCursor(), clock_, {}).Text;
    EXPECT_NE(text.find("\n<node>\nGrey, Ann End\n1\n"), std::string::npos);
    EXPECT_NE(text.find("\n <end node> 5P9i0s8y19Z\n"), std::string::npos);
    // Exactly one end line per node: root, person and fact.
    size_t ends = 0;
    // The pattern wants the line feed directly before the mark, so the shifted line of the note,
    // with its blank in between, is not counted. Searching on from at + 1 steps past the match
    // just found.
    for (size_t at = text.find("\n<end node>"); at != std::string::npos;
         at = text.find("\n<end node>", at + 1))
        ++ends;
    EXPECT_EQ(ends, 3u);
    // Had the break in the name survived, the title would stop at "Grey, Ann" and leave "End" on
    // the line meant for the level.
    EXPECT_EQ(text.find("\n<node>\nGrey, Ann\n"), std::string::npos);
}

TEST_F(TreePadExport, ChildrenInStoredOrBirthOrder)
{
    const RecordId dad = b.Man("Tom", "Hill");
    // The 0 stands for a partner who is not recorded.
    const RecordId fam = b.Family(dad, 0);
    const RecordId younger = b.Person("Young", "Hill");
    const RecordId elder = b.Person("Old", "Hill");
    b.Fact(younger, 5, DayDate(1880));
    b.Fact(elder, 5, DayDate(1870));
    // The last argument sets the stored place: the child born in 1880 gets 1 and the one born in
    // 1870 gets 2, so stored order and birth order disagree and the two outlines must differ.
    b.Child(fam, younger, BirthRelation, BirthRelation, 1);
    b.Child(fam, elder, BirthRelation, BirthRelation, 2);
    const std::vector<RecordId> ids{fam};
    const std::string stored =
        TreePadFamiliesText(store, ids, true, noProgress, NoWaitCursor(), clock_, {}).Text;
    EXPECT_LT(stored.find("Hill, Young"), stored.find("Hill, Old"));
    const std::string byBirth =
        TreePadFamiliesText(store, ids, false, noProgress, NoWaitCursor(), clock_, {}).Text;
    EXPECT_GT(byBirth.find("Hill, Young"), byBirth.find("Hill, Old"));
}

TEST_F(TreePadExport, ProgressOnlyAboveThreshold)
{
    const std::vector<RecordId> ids = PeopleAboveThreshold();
    ScriptedProgress atThreshold;
    // Exactly 500 of the 501 ids are passed, the largest number that still runs without opening
    // the progress window.
    TreePadPeopleText(store, std::span(ids).first(TreePadProgressThreshold), atThreshold,
                      NoWaitCursor(), clock_, {});
    EXPECT_EQ(atThreshold.starts, 0);

    ScriptedProgress above;
    const TreePadText outline = TreePadPeopleText(store, ids, above, NoWaitCursor(), clock_, {});
    EXPECT_FALSE(outline.Aborted);
    EXPECT_EQ(above.starts, 1);
    EXPECT_EQ(above.finishes, 1);
    EXPECT_EQ(above.startText, "Personal Records (501 records)");
    EXPECT_EQ(above.startMaximum, 501);
    EXPECT_TRUE(above.startCanAbort);
    // The last report is 500 although the maximum is 501, since it gives the people already done
    // when the last one is still to come. The start text names the total, while the later texts
    // carry the running count.
    EXPECT_EQ(above.lastPosition, 500);
    EXPECT_EQ(above.lastText, "Personal Records (500 records)");
}

TEST_F(TreePadExport, AbortEndsWithTheIncompleteNode)
{
    const std::vector<RecordId> ids = PeopleAboveThreshold();
    // Position 2 is reached with two people written, so the third is the first to be left out. The
    // long list is needed because a short one does not start the progress window.
    ScriptedProgress progress(2);
    const TreePadText outline = TreePadPeopleText(store, ids, progress, NoWaitCursor(), clock_, {});
    EXPECT_TRUE(outline.Aborted);
    // The window is closed once on this path too, just as after a full run.
    EXPECT_EQ(progress.finishes, 1);
    const std::string closing = "dt=Text\nnft=30;00000000;0008;01;MS Sans Serif\n<node>\n"
                                "Incomplete: stopped by the user before the end\n1\n"
                                "Incomplete: stopped by the user before the end\n\n"
                                "<end node> 5P9i0s8y19Z\n";
    // This has to stop the test on failure: with a shorter text the unsigned subtraction below
    // would wrap to a huge offset and substr would throw.
    ASSERT_GE(outline.Text.size(), closing.size());
    EXPECT_EQ(outline.Text.substr(outline.Text.size() - closing.size()), closing);
    // The root and the first two people came before it.
    EXPECT_NE(outline.Text.find("PID: 2;"), std::string::npos);
    EXPECT_EQ(outline.Text.find("PID: 3;"), std::string::npos);

    // The command writes the partial outline, which says it was stopped.
    const auto path = std::filesystem::path(::testing::TempDir()) / "aborted.hjt";
    // The first object still says it was aborted, so the second run gets a new one that starts
    // clear.
    ScriptedProgress again(2);
    const CommandResult result = RunTreePadExport(store, TreePadPeopleReportId, ids, path, true,
                                                  again, NoWaitCursor(), clock_, {});
    // Stopping early is not an error for the command: it reports success, and the node at the end
    // of the file tells that the outline is incomplete.
    EXPECT_TRUE(result.Ok());
    EXPECT_NE(ReadFile(path).find("Incomplete: stopped"), std::string::npos);
    std::filesystem::remove(path);
}

TEST_F(TreePadExport, FileEncodingAndLineEnds)
{
    const auto dir = std::filesystem::path(::testing::TempDir());
    // Text that fits Windows-1252 is written in it, so the two bytes C3 A9 become the single byte
    // E9. The arrow has no place in that code page, so the second file stays UTF-8 as a whole and
    // begins with the mark EF BB BF. In both, each line feed becomes a carriage return and line
    // feed.
    const struct
    {
        const char* file;
        std::string text;
        std::string bytes;
    } cases[] = {
        {"plain.hjt", "Caf\xC3\xA9\nx\n", "Caf\xE9\r\nx\r\n"},
        {"wide.hjt", "\xE2\x86\x92 \xC3\xA9\n", "\xEF\xBB\xBF\xE2\x86\x92 \xC3\xA9\r\n"},
    };
    for (const auto& c : cases) {
        const auto path = dir / c.file;
        EXPECT_TRUE(WriteTreePadFile(path, c.text).Ok());
        EXPECT_EQ(ReadFile(path), c.bytes) << c.file;
        std::filesystem::remove(path);
    }
    // The writer does not create the folder that is lacking; it hands back a failed result with a
    // message key.
    const CommandResult failed = WriteTreePadFile(dir / "no-such-folder" / "x.hjt", "x\n");
    EXPECT_EQ(failed.Status, CommandStatus::Failed);
    EXPECT_EQ(failed.Key, "ERR_EXPORT_WRITEFAILED");
}

TEST_F(TreePadExport, FamiliesCommandWritesTheFile)
{
    BuildFixture();
    const auto path = std::filesystem::path(::testing::TempDir()) / "families.hjt";
    const std::vector<RecordId> ids{family};
    EXPECT_TRUE(RunTreePadExport(store, TreePadFamiliesReportId, ids, path, false, noProgress,
                                 NoWaitCursor(), clock_, {})
                    .Ok());
    const std::string bytes = ReadFile(path);
    EXPECT_TRUE(bytes.starts_with("<Treepad version 6.0>\r\ndt=Text\r\n"));
    size_t lineFeeds = 0;
    size_t crLfs = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Each comparison adds 0 or 1. The second count takes a line feed only when a carriage
        // return stands right before it, and i > 0 keeps the look back inside the string. Equal
        // counts then mean that no bare line feed is left.
        lineFeeds += bytes[i] == '\n';
        crLfs += bytes[i] == '\n' && i > 0 && bytes[i - 1] == '\r';
    }
    EXPECT_EQ(lineFeeds, crLfs);
    // Without this an empty file would pass the comparison above with 0 on both sides.
    EXPECT_GT(lineFeeds, 20u);
    std::filesystem::remove(path);
}
} // namespace
} // namespace kestrin
