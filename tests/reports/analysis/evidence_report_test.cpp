// The evidence report: which records' citations are collected, with which
// labels and owners, and how the three modes write them.

#include "reports/analysis/evidence_report.h"

#include "model/code_tables.h"
#include "model/display_names.h"
#include "reports/framework/name_texts.h"
#include "support/report_checks.h"
#include "support/store_builder.h"
#include "text/markup.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// "key label owner N|S evidence", owner "P<id>" or "F<id>".
std::vector<std::string> Entries(const CitationMap& map)
{
    std::vector<std::string> out;
    // The map's own order is kept, so comparing the result also checks the sorting.
    for (const ReportEvidence& e : map.Entries)
        out.push_back(std::to_string(e.Key) + " " + map.LabelOf(e) + " " +
                      (e.OwnerIsPerson ? "P" : "F") + std::to_string(e.OwnerId) + " " +
                      (e.IsNote ? "N" : "S") + std::to_string(e.EvidenceId));
    return out;
}

// The search moves on by one character after a hit, so overlapping hits count too: "aa" occurs
// twice in "aaa".
size_t Count(std::string_view text, std::string_view part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Every test starts with Ann Ash and Ben Bo in the store. The members are built in the order
// declared: the builder needs the store, and the two people need the builder, so their order must
// be kept.
class Evidence : public ::testing::Test
{
  protected:
    // Names are then written without record ids, which the expected texts rely on. One test sets
    // the flag again.
    Evidence() { run.Settings.ReportOptions &= ~RptIncludeIds; }
    // Makes a new context for each call, so a test can change the report options between two runs.
    std::string Run(int mode)
    {
        ReportContext context = run.Context(store);
        return BuildEvidenceReport(context, mode).Text;
    }
    // Gives the stored note itself for editing. The id must exist, because the result of Find is
    // used unchecked.
    GenNote& NoteOf(RecordId id) { return *store.Notes.Find(id); }

    test::ReportRun run;
    RecordStore store;
    StoreBuilder b{store};
    RecordId ann = b.Woman("Ann", "Ash");
    RecordId ben = b.Man("Ben", "Bo");
};

// Every kind of citing record, each with notes and sources of its own, in
// both collections: labels, owners, order and what each leaves out.
TEST_F(Evidence, CitationTableInBothCollections)
{
    const RecordId family = b.Family(ben, ann);
    // Without partners this family has no person to be listed under, so its note appears in the
    // collection by evidence only.
    const RecordId empty = b.Family(0, 0);
    const RecordId kid = b.Person("Kit", "Bo");
    std::vector<RecordId> n;
    std::vector<RecordId> s;
    // Ids count from 1, so n[3] is note 4 and shows up as N4 in the expected entries; the sources
    // follow the same pattern.
    for (int i = 1; i <= 6; ++i) {
        n.push_back(b.Note("note " + std::to_string(i)));
        s.push_back(b.Source("source " + std::to_string(i)));
    }
    store.SetNoteId(*store.People.Find(ann), n[0]);
    store.SetSourceId(*store.People.Find(ann), s[0]);
    // Ben's name record cites note 2. The collection by person lists it, the one by evidence
    // leaves it out.
    store.SetNoteId(store.Names.Range(ben).begin()->second, n[1]);
    GenFact& golden = b.Fact(ann, 39);
    // Facts of type 39 take their label from this marker in the detail, here "Golden {x}".
    golden.Detail = "##_USERTYPE=Golden {x}_##";
    store.SetSourceId(golden, s[1]);
    // The same fact type without a marker falls back to the label in the fact table.
    store.SetNoteId(b.Fact(ben, 39), n[2]);
    store.SetNoteId(*store.Families.Find(family), n[3]);
    // The reverse of the name note: source 3 is found by evidence but is missing from both
    // partners' entries.
    store.SetSourceId(b.FamilyFact(family, 1), s[2]); // Celebrant
    store.SetNoteId(b.FamilyFact(family, 6), n[4]);
    // The citation sits on the link between family and child and is listed under the child, not
    // under the parents.
    store.SetSourceId(b.Child(family, kid), s[3]);
    store.SetSourceId(b.Attachment(ann, "a.jpg"), s[4]);
    // The last argument makes this an attachment of the family, so it reaches both Ann and Ben.
    store.SetSourceId(b.Attachment(family, "f.jpg", true), s[5]);
    store.SetNoteId(*store.Families.Find(empty), n[5]);

    const std::string user = PersonalFacts().Label(39);
    const std::string a = std::to_string(ann) + " ";
    const std::string bn = std::to_string(ben) + " ";
    const std::string pa = " P" + std::to_string(ann) + " ";
    const std::string pb = " P" + std::to_string(ben) + " ";
    const std::string f = " F" + std::to_string(family) + " ";
    // What belongs to a family is repeated for each partner with that person as owner: N4, N5 and
    // S6 occur under both Ann and Ben. People come in id order, and a record's note stands before
    // its source.
    const std::vector<std::string> byPerson = {
        a + "Person" + pa + "N1",
        a + "Person" + pa + "S1",
        a + "Golden {x}" + pa + "S2",
        a + "Family" + pa + "N4",
        a + "Marriage" + pa + "N5",
        a + "Personal attachment" + pa + "S5",
        a + "Family attachment" + pa + "S6",
        bn + "Name" + pb + "N2",
        bn + user + pb + "N3",
        bn + "Family" + pb + "N4",
        bn + "Marriage" + pb + "N5",
        bn + "Family attachment" + pb + "S6",
        std::to_string(kid) + " Child P" + std::to_string(kid) + " S4",
    };
    EXPECT_EQ(Entries(CollectCitationsByPerson(store)), byPerson);

    const CitationsByEvidence byEvidence = CollectCitationsByEvidence(store);
    // Here the key is the note's own id and a family is the owner itself, so N4 and N5 occur once
    // each. Number 2 is absent because it is cited by a name.
    const std::vector<std::string> notes = {
        "1 Person" + pa + "N1",
        "3 " + user + pb + "N3",
        "4 Family" + f + "N4",
        "5 Marriage" + f + "N5",
        "6 Family F" + std::to_string(empty) + " N6",
    };
    const std::vector<std::string> sources = {
        "1 Person" + pa + "S1",
        "2 Golden {x}" + pa + "S2",
        "3 Celebrant" + f + "S3",
        "4 Child P" + std::to_string(kid) + " S4",
        "5 Personal attachment" + pa + "S5",
        "6 Family attachment" + f + "S6",
    };
    EXPECT_EQ(Entries(byEvidence.Notes), notes);
    EXPECT_EQ(Entries(byEvidence.Sources), sources);
}

// Mode 1: heading and count per person, each citation line followed by
// the note or source text; lines of deleted notes stay without text.
TEST_F(Evidence, ByPersonWritesCitationsWithTheirTexts)
{
    // The text covers three conversions: line breaks, bold markup, and blank space at the end,
    // which must not reach the report.
    const RecordId dated = b.Note("first line\nsecond <b>bold</b>   \n ");
    NoteOf(dated).Date = DayDate(1901, 2, 3);
    const RecordId gone = b.Note("deleted");
    const RecordId holder = b.Repository("Archive {A}");
    const RecordId full = b.Source("", holder);
    store.Sources.Find(full)->SourceAuthor = "Smith";
    const RecordId bare = b.Source("Bare");
    store.SetNoteId(*store.People.Find(ann), dated);
    store.SetSourceId(*store.People.Find(ann), full);
    store.SetNoteId(b.Fact(ann, 5), gone);
    // Erased only after the fact cites it, which leaves the fact pointing to a note that no longer
    // exists.
    store.EraseNote(gone);
    store.SetSourceId(*store.People.Find(ben), bare);

    const std::string rtf = Run(EvidenceByPerson);
    const std::string annName = FormatPersonName(&store.Names, ann, 1, 7);
    // Ann's three are the dated note, the source and the deleted note, which still counts.
    EXPECT_NE(rtf.find("{" + annName + "}\\fs16{    [3 citations]}"), std::string::npos);
    EXPECT_NE(rtf.find("}\\fs16{    [1 citation]}"), std::string::npos);
    // Ash before Bo.
    EXPECT_LT(rtf.find(annName), rtf.find(FormatPersonName(&store.Names, ben, 1, 7)));
    EXPECT_NE(
        rtf.find("{\\i Person:  \\i0 Note " + std::to_string(dated) +
                 "}\\par\n"
                 "\\pard\\plain \\li1200\\ri0\\lin1200\\rin0\\fs16 {\\b Date: \\b0 3 Feb 1901 "
                 "\\b Detail: \\b0 \\line\nfirst line\\line\nsecond \\b bold\\b0 \\par }\n"),
        std::string::npos)
        << rtf;
    // The deleted note's line ends the person's entries without a text.
    EXPECT_NE(rtf.find("{\\i Birth:  \\i0 Note " + std::to_string(gone) + "}\\par\n\\par "),
              std::string::npos);
    // A source without title and location, held by a repository; one
    // without repository has no "Held By".
    EXPECT_NE(rtf.find("{\\b Author:\\b0  Smith}\\par\n{\\b Held By:\\b0  Archive \\{A\\}.}"),
              std::string::npos);
    EXPECT_EQ(rtf.find("{\\b Title:\\b0  }"), std::string::npos);
    EXPECT_NE(rtf.find("{\\b Title:\\b0  Bare}\\par\n}"), std::string::npos);
    // Only the source with a repository may write this label; the bare one must not add a second.
    EXPECT_EQ(Count(rtf, "Held By"), 1u);
}

// Mode 2: notes then sources in id order, counted in words up to two;
// names are not listed, families by their partners' names.
TEST_F(Evidence, ByReferenceCountsAndOwners)
{
    const RecordId family = b.Family(ben, ann);
    const RecordId once = b.Note("once");
    const RecordId twice = b.Note("twice");
    const RecordId five = b.Note("five");
    const RecordId nameOnly = b.Note("only a name");
    store.SetNoteId(*store.People.Find(ann), once);
    store.SetNoteId(*store.People.Find(ben), twice);
    // The second citation comes from a family, so the count spans different kinds of owner.
    store.SetNoteId(*store.Families.Find(family), twice);
    // Five facts of type 10, the census, cite one note. Each must get a line of its own below.
    for (int i = 0; i < 5; ++i)
        store.SetNoteId(b.Fact(ben, 10), five);
    store.SetNoteId(store.Names.Range(ann).begin()->second, nameOnly);

    const std::string rtf = Run(EvidenceByReference);
    EXPECT_NE(rtf.find("{Note 1}\\fs16{    [cited once]}"), std::string::npos);
    EXPECT_NE(rtf.find("{Note 2}\\fs16{    [cited twice]}"), std::string::npos);
    EXPECT_NE(rtf.find("{Note 3}\\fs16{    [cited 5 times]}"), std::string::npos);
    EXPECT_EQ(rtf.find("{Note 4}"), std::string::npos);
    EXPECT_EQ(rtf.find("only a name"), std::string::npos);
    EXPECT_NE(rtf.find("{\\i Family:  \\i0 " + FormatFamilyName(store, family, 1, 8199) + "}"),
              std::string::npos);
    EXPECT_EQ(Count(rtf, "{\\i Census:  \\i0 "), 5u);

    // With ids, people and family partners carry theirs.
    run.Settings.ReportOptions |= RptIncludeIds;
    const std::string withIds = Run(EvidenceByReference);
    // The name flags here are the earlier ones plus 8, 8199 to 8207 and 7 to 15, which adds the
    // ids.
    EXPECT_NE(withIds.find(FormatFamilyName(store, family, 1, 8207)), std::string::npos);
    EXPECT_NE(withIds.find(FormatPersonName(&store.Names, ann, 1, 15)), std::string::npos);
}

// "Limit Evidence Report length" cuts long notes and notes of many lines;
// without it the whole text is written.
TEST_F(Evidence, LengthLimitCutsLongTexts)
{
    std::string words;
    for (int i = 0; i < 400; ++i)
        words += "word ";
    std::string lines;
    // Thirty lines come to only 200 characters, far below the length limit, so this note can be
    // cut for its number of lines alone.
    for (int i = 0; i < 30; ++i)
        lines += "line" + std::to_string(i) + "\n";
    const RecordId longNote = b.Note(words);
    const RecordId manyLines = b.Note(lines);
    const RecordId longSource = b.Source("Long");
    store.Sources.Find(longSource)->Detail = words;
    store.SetNoteId(*store.People.Find(ann), longNote);
    store.SetSourceId(*store.People.Find(ann), longSource);
    store.SetNoteId(*store.People.Find(ben), manyLines);

    for (const bool limit : {false, true}) {
        run.Settings.ReportOptions = limit ? run.Settings.ReportOptions | RptLimitEvidence
                                           : run.Settings.ReportOptions & ~RptLimitEvidence;
        // Inside the loop this name is a count and hides the long text declared above.
        const std::string rtf = Run(EvidenceByReference);
        // The note and the source, each about 700 characters or whole.
        const size_t words = Count(rtf, "word");
        if (limit) {
            // Each word with its blank takes five characters, so a cut near 700 leaves about 140
            // words in each of the two long texts.
            EXPECT_GT(words, 2 * 130u);
            EXPECT_LT(words, 2 * 145u);
        } else {
            EXPECT_EQ(words, 2 * 400u);
        }
        // Three texts are shortened: the long note, the long source and the note of many lines.
        EXPECT_EQ(Count(rtf, "..."), limit ? 3u : 0u);
        EXPECT_EQ(rtf.find("line10") == std::string::npos, limit);
        EXPECT_NE(rtf.find("line8"), std::string::npos);
    }
}

// Mode 3: every repository in id order, used or not; one with nothing
// but a name has its bar and no body paragraph.
TEST_F(Evidence, RepositoriesAreListedUsedOrNot)
{
    const RecordId used = b.Repository("Used {R}");
    GenHolder& holder = *store.Repositories.Find(used);
    holder.AddressLine1 = "1 High St";
    holder.Phone = "123";
    // The blanks at both ends are dropped, but the bold tags are expected unchanged in the output,
    // unlike those in a note's text.
    holder.Detail = "  open <b>Mondays</b>  ";
    holder.Abbreviation = "UR";
    b.Source("s", used);
    const RecordId unused = b.Repository("Unused");

    const std::string rtf = Run(EvidenceRepositories);
    // The abbreviation follows the name in square brackets, and braces in the name are escaped
    // because they are RTF syntax.
    EXPECT_NE(rtf.find("{" + std::to_string(used) + "\\tab \\b {Used \\{R\\} [UR]}\\b0}"),
              std::string::npos);
    EXPECT_NE(rtf.find("\\fs18 {1 High St. Phone: 123. open <b>Mondays</b>.}\\par\n"),
              std::string::npos)
        << rtf;
    EXPECT_NE(rtf.find("{" + std::to_string(unused) +
                       "\\tab \\b {Unused}\\b0}\\fs20\\par\n\\pard\\plain\\fs20\n\\par "),
              std::string::npos);
}

} // namespace
} // namespace kestrin
