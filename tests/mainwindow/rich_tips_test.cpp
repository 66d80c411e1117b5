// Hover tip texts: ages in the lists, evidence, repository and person tips,
// and hostile record texts that must stay text.

#include "mainwindow/rich_tips.h"

#include "model/clock.h"
#include "model/code_tables.h"
#include "model/display_texts.h"
#include "support/format_checks.h"
#include "support/store_builder.h"
#include "text/markup.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace kestrin {
namespace {

using namespace test;
namespace lines = person_tip_lines;

// GoogleTest builds a new fixture object for each test, so the store starts without another test's
// records. The text and code tables live outside the fixture, which is why SetUp resets both
// before each test reads labels or hints from them.
class RichTips : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ResetTextTables();
        ResetCodeTables();
    }

    std::string Html(const std::optional<RichTip>& tip) { return tip ? tip->Html : "<none>"; }

    // The day is fixed so that ages counted up to today don't change with the day of the run: a
    // birth on 1 January 1950 always gives 50.
    FixedClock clock{ClockDateTime{2000, 6, 1}};
    RecordStore store;
    // The builder is initialised from the store, and members are initialised in the order they are
    // declared, so it has to stay below it.
    StoreBuilder b{store};
};

TEST_F(RichTips, ListTipsGiveAgesAndHints)
{
    const RecordId dad = b.Man("John", "Smith");
    const RecordId mum = b.Woman("Mary", "Jones");
    // Mum's birth is the base of the ages below: 30 at the marriage of 1900 and 20 at a child's
    // birth in 1890. Dad gets no birth fact on purpose, which is what the "---" in the expected
    // texts shows.
    b.Fact(mum, 5, DayDate(1870, 1, 1));
    const RecordId fam = b.Family(dad, mum);
    const GenFact& marriage = b.FamilyFact(fam, 6, DayDate(1900, 1, 1));
    const RecordId kid = b.Person("Ann", "Smith");
    const GenFact& birth = b.Fact(kid, 5, DayDate(1950, 1, 1));
    // Starts on the same day as the birth above and differs from it in its date type and end date,
    // so the empty tip expected for it comes from the range and not from a missing date.
    GenFact& range = b.Fact(kid, 5, DayDate(1950, 1, 1));
    range.Date.Type = GenDate::Range;
    range.Date.EndDate = DayDate(1951).StartDate;

    EXPECT_EQ(PersonFactDateTip(store, birth, clock), "born 50 years ago");
    EXPECT_EQ(PersonFactDateTip(store, range, clock), "");
    // The first id passed is shown as the prime and the second as the partner. An unknown birth
    // keeps its line, with dashes for the age, and doesn't suppress the other person's line.
    EXPECT_EQ(FamilyFactDateTip(store, marriage, dad, mum),
              "Prime's age: ---<br>Partner's age: 30");
    EXPECT_EQ(ChildBirthTip(store, DayDate(1890, 1, 1), dad, mum),
              "Prime's age: ---<br>Partner's age: 20");
    // Without a birth date for the child there is no tip at all, rather than two lines of dashes.
    EXPECT_EQ(ChildBirthTip(store, GenDate{}, dad, mum), "");
    EXPECT_EQ(ChildListHint(), "Double-click to display<br>child's Personal Page");

    // The age is taken at the date of the name, 1900 less 1870, and not at today's date. Clearing
    // the date on the same record leaves nothing to measure, so the tip becomes empty.
    GenName& name = b.Name(mum, "Mary", "Brown");
    name.Date = DayDate(1900, 1, 1);
    EXPECT_EQ(NameDateTip(store, name), "Age: 30");
    name.Date = {};
    EXPECT_EQ(NameDateTip(store, name), "");
}

TEST_F(RichTips, FactTypeTipFindsTheHintByCaption)
{
    // The fact keeps type 29 for the first two checks while the caption changes. The known label
    // finds its hint and an unknown caption finds none, so the type alone is not enough.
    GenFact fact;
    fact.Type = 29;
    EXPECT_EQ(FactTypeTip(fact, PersonalFacts().Label(29)),
              MarkupToHtml(PersonalFacts().Hint(29), false));
    EXPECT_EQ(FactTypeTip(fact, "No such type"), "");
    // A user-defined fact has a caption of its own, here "Hobby", so it can't depend on a matching
    // label. It gets the hint of entry 39 instead.
    fact.Type = codes::PersonalUserDefined;
    EXPECT_EQ(FactTypeTip(fact, "Hobby"), MarkupToHtml(PersonalFacts().Hint(39), false));
}

TEST_F(RichTips, NoteTipCutsLongNotesAndLeavesOutAMissingDate)
{
    std::string text;
    for (int i = 1; i <= 20; ++i)
        text += "line " + std::to_string(i) + "\n";
    const RecordId note = b.Note(text);
    const auto tip = NoteTip(store, note);
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->MaxWidth, 400);
    EXPECT_EQ(tip->TimeoutMs, 15000);
    // The rule follows the ID directly, so this start also proves that an undated note gets no
    // date label.
    EXPECT_TRUE(tip->Html.starts_with("<b>NOTE:</b> ID " + std::to_string(note) + "<hr><br>"))
        << tip->Html;
    EXPECT_NE(tip->Html.find("line 15"), std::string::npos);
    EXPECT_EQ(tip->Html.find("line 16"), std::string::npos);
    EXPECT_TRUE(tip->Html.ends_with("...")) << tip->Html;

    // The date is set on the stored record, and a second call builds a new tip that now carries
    // the label. The id used after that belongs to no note, so no tip comes back.
    store.Notes.Find(note)->Date = DayDate(1900, 3, 1);
    EXPECT_NE(NoteTip(store, note)->Html.find("&nbsp;<b>DATE: </b>"), std::string::npos);
    EXPECT_FALSE(NoteTip(store, note + 100));
}

TEST_F(RichTips, SourceTipsCloseTheNotesTagsAndNameTheRepository)
{
    const RecordId repo = b.Repository("County Archive");
    const RecordId source = b.Source("Parish register", repo);
    // Both tags are left open on purpose. The tip has to close them itself, the inner one first,
    // or the bold and italic would run on into the source part below the note.
    const RecordId note = b.Note("<b>bold <i>and italic");
    const std::string single = Html(SourceTip(store, source));
    EXPECT_NE(single.find("<br><b>TITLE:</b> Parish register"), std::string::npos) << single;
    EXPECT_NE(single.find("<br><b>HELD BY:</b> County Archive"), std::string::npos) << single;

    const std::string both = Html(NoteAndSourceTip(store, note, source));
    EXPECT_NE(both.find("bold <i>and italic</i></b></font>"), std::string::npos) << both;
    // The repository is named when the source stands alone, as above, and is left out when the
    // note and source share one tip.
    EXPECT_EQ(both.find("HELD BY"), std::string::npos);
    // Single letters are counted with their closing bracket, because "<b" would also match "<br>".
    // The font tag carries attributes, so it is counted with a space after it. For "b", tag[1] is
    // the terminating zero and ">" is chosen; for "font" it is "o" and the space is chosen.
    for (const char* tag : {"b", "i", "u", "font"}) {
        EXPECT_EQ(CountOccurrencesNoCase(both, "<" + std::string(tag) + (tag[1] ? " " : ">")),
                  CountOccurrencesNoCase(both, "</" + std::string(tag) + ">"))
            << tag;
    }
    // The note exists but the source doesn't, and one missing record is enough to give no tip.
    EXPECT_FALSE(NoteAndSourceTip(store, note, source + 100));
}

TEST_F(RichTips, RepositoryTipNeedsOnlyAnyTipOption)
{
    const RecordId repo = b.Repository("Archive & Co");
    TipOptions options;
    // Turns off two options and leaves the rest at their defaults. The repository tip must still
    // appear, with the "&" of its name escaped.
    options.Evidence = options.PersonalInfo = false;
    TipSubject subject;
    subject.Kind = TipSubjectKind::Repository;
    subject.RepositoryId = repo;
    EXPECT_EQ(Html(BuildRichTip(store, subject, "", options)),
              "<b>REPOSITORY:</b> ID " + std::to_string(repo) +
                  "<br><b>NAME: </b>Archive &amp; Co");
    subject.Kind = TipSubjectKind::Note;
    EXPECT_FALSE(BuildRichTip(store, subject, "", options));
}

TEST_F(RichTips, PersonTipLines)
{
    // The grandparents are there so that dad has birth parents to show. Without them the birth
    // parents line asked for below would have nobody to name.
    const RecordId grandad = b.Man("Old", "Smith");
    const RecordId granny = b.Woman("Old", "Jones");
    const RecordId dad = b.Man("John", "Smith");
    b.Child(b.Family(grandad, granny), dad);
    b.Fact(dad, 5, DayDate(1870));
    const RecordId mum = b.Woman("Mary", "Brown");
    const RecordId fam = b.Family(dad, mum);
    // Three family facts with three different years show which one is picked. The expected 1899
    // belongs to code 12, which is neither the first nor the last of them.
    b.FamilyFact(fam, 5, DayDate(1898));
    b.FamilyFact(fam, 12, DayDate(1899));
    b.FamilyFact(fam, 6, DayDate(1900));
    const TipOptions options;

    TipSubject father{TipSubjectKind::Person};
    // The person has a birth fact, so the plain text passed in doesn't appear in the expected tip.
    father.PersonId = dad;
    father.Lines = lines::Father;
    EXPECT_EQ(Html(PersonTip(store, father, "plain", options)),
              "<b><font color=\"#0000ff\">Father</font></b>: Smith, John<br>\n"
              "<b>Birth</b>: 1870.<br>\n");
    // The heading and its colour follow the line flag and not the person: the same man is headed
    // "Mother" in red once the flag says so.
    father.Lines = lines::Mother;
    EXPECT_NE(Html(PersonTip(store, father, "", options)).find("#ff0000\">Mother"),
              std::string::npos);

    TipSubject partner{TipSubjectKind::Person};
    partner.PersonId = dad;
    partner.Lines = lines::BirthParents | lines::UnionDate;
    partner.PartnerFamilyId = fam;
    const std::string withUnion = Html(PersonTip(store, partner, "", options));
    EXPECT_NE(withUnion.find("<b>Union</b>: 1899<br>\n"), std::string::npos) << withUnion;
    EXPECT_EQ(withUnion.find("Marriage"), std::string::npos) << withUnion;
    EXPECT_NE(withUnion.find("<b>Birth Parents</b>: "), std::string::npos) << withUnion;

    // The family is gone: only the vital facts, with the ordinary width.
    partner.PartnerFamilyId = fam + 100;
    // The birth parents go as well, although the flag still asks for them and they are still in
    // the store. An unknown partner family cuts the tip down to the birth line.
    const auto cut = PersonTip(store, partner, "", options);
    EXPECT_EQ(Html(cut), "<b>Birth</b>: 1870.<br>\n");
    EXPECT_EQ(cut->MaxWidth, 0);
    EXPECT_EQ(cut->TimeoutMs, PlainTipTimeoutMs);

    // This is the same man, whose parents are known, but no line flags are set. The parents appear
    // on request and not merely because they exist.
    TipSubject sibling{TipSubjectKind::Person};
    sibling.PersonId = dad;
    EXPECT_EQ(Html(PersonTip(store, sibling, "", options)).find("Birth Parents"),
              std::string::npos);
}

TEST_F(RichTips, PersonTipFallbacksAndThumbnailBox)
{
    const RecordId bare = b.Person("No", "Facts");
    TipOptions options;
    options.Thumbnails = true;
    // With no facts to show, the plain text passed in is used, also for person 0. The ancestor and
    // base boxes replace it with a wording of their own.
    const struct
    {
        RecordId Person;
        unsigned Lines;
        std::string Expected;
    } cases[] = {
        {bare, lines::BirthParents, "Go to father<br>\n"},
        {0, 0, "Go to father<br>\n"},
        {bare, lines::AncestorBox, "Ancestor (no extra details)<br>\n"},
        {bare, lines::BaseBox, "Base Person (no extra details)<br>\n"},
    };
    for (const auto& c : cases) {
        TipSubject subject{TipSubjectKind::Person};
        subject.PersonId = c.Person;
        subject.Lines = c.Lines;
        const auto tip = PersonTip(store, subject, "Go to father", options);
        ASSERT_TRUE(tip);
        EXPECT_EQ(tip->Html, c.Expected);
        // With thumbnails on, the person is handed on even when the tip has no facts, and 0 stays
        // 0.
        EXPECT_EQ(tip->ThumbnailPerson, c.Person);
    }
    // The inputs lie above, below and inside the limits. Width and height share the lower limit of
    // 50 but not the upper one, so 1000 becomes 300 wide and 600 high, while 75 is kept.
    const struct
    {
        int In, Width, Height;
    } boxes[] = {{1000, 300, 600}, {10, 50, 50}, {75, 75, 75}};
    for (const auto& box : boxes) {
        EXPECT_EQ(ClampThumbWidth(box.In), box.Width);
        EXPECT_EQ(ClampThumbHeight(box.In), box.Height);
    }
}

TEST_F(RichTips, HostileTextsStayText)
{
    const std::string hostile = "<img src=x> & <script>";
    const RecordId p = b.Person(hostile, "O'Neil");
    // The fact has no date, so the hostile text is all that stands between "Birth: " and the full
    // stop.
    b.Fact(p, 5, {}, hostile);
    TipSubject subject{TipSubjectKind::Person};
    subject.PersonId = p;
    subject.Lines = lines::Father;
    const std::string person = Html(PersonTip(store, subject, "", TipOptions{}));
    EXPECT_EQ(person.find("<img"), std::string::npos) << person;
    // Reading the visible text back shows that the markup characters were escaped and not dropped,
    // since the record's text returns unchanged.
    EXPECT_EQ(HtmlVisibleText(person),
              "Father: O'Neil, " + hostile + "\nBirth: " + hostile + ".\n");

    // A title cut at an entity: it is cut before it is converted.
    const std::string title = std::string(116, 'a') + " &amp; more words follow";
    // The 116 letters and a space make the "&" the 118th character. Keeping 118 to 121 characters
    // of converted text would therefore leave a broken entity at the end.
    const RecordId source = b.Source(title);
    const std::string tip = Html(SourceTip(store, source));
    // Every "&" starts a whole entity.
    EXPECT_FALSE(std::regex_search(tip, std::regex("&(?![a-z]+;|#[0-9]+;)"))) << tip;
}

TEST_F(RichTips, ControlsFindTheirSubjects)
{
    const RecordId dad = b.Man("John", "Smith");
    const RecordId fam = b.Family(dad, 0);
    // No note 42 is ever created. Finding the subject of a control passes on the id, and whether
    // the record exists is decided when the tip is built.
    store.Families.Find(fam)->NoteID = 42;
    // The expected id tells where the subject came from: 42 from the family in front, dad from the
    // current person, and 7 from the control itself. Anc29 and Anc30 mark the upper end of the
    // ancestor boxes, the first being accepted and the second refused.
    const struct
    {
        std::string_view Name, Window;
        std::optional<TipSubjectKind> Kind;
        RecordId Id;
        unsigned Lines;
    } cases[] = {
        {"F_NoteSpeedButton", "KestrinForm", TipSubjectKind::Note, 42, 0},
        {"F_PrimeEdit", "KestrinForm", TipSubjectKind::Person, dad, lines::BirthParents},
        {"PrimeFatherSpeedButton", "KestrinForm", TipSubjectKind::Person, 7, lines::Father},
        {"OffspringSpeedButton", "KestrinForm", TipSubjectKind::Person, 7, 0},
        {"Anc29", "AncestorListDlg", TipSubjectKind::Person, 7, lines::AncestorBox},
        {"Anc30", "AncestorListDlg", std::nullopt, 0, 0},
        {"Base", "AncestorListDlg", TipSubjectKind::Person, 7, lines::BaseBox},
        {"FactNoteSpeedButton", "FactEditDlg", TipSubjectKind::Note, 7, 0},
        {"Whatever", "KestrinForm", std::nullopt, 0, 0},
    };
    for (const auto& c : cases) {
        const auto subject = SubjectOfControl(store, {c.Name, c.Window, 7}, dad, fam);
        ASSERT_EQ(subject.has_value(), c.Kind.has_value()) << c.Name;
        if (!subject) {
            continue;
        }
        EXPECT_EQ(subject->Kind, *c.Kind) << c.Name;
        // Notes and people keep their ids in different fields, so the kind decides which field is
        // compared.
        EXPECT_EQ(subject->Kind == TipSubjectKind::Note ? subject->NoteId : subject->PersonId, c.Id)
            << c.Name;
        EXPECT_EQ(subject->Lines, c.Lines) << c.Name;
    }
    // Two ids make an evidence tip, a first id of 0 leaves the source alone, and two zeros give no
    // subject.
    EXPECT_EQ(SubjectOfEvidence(1, 2)->Kind, TipSubjectKind::Evidence);
    EXPECT_EQ(SubjectOfEvidence(0, 2)->Kind, TipSubjectKind::Source);
    EXPECT_FALSE(SubjectOfEvidence(0, 0));
}

} // namespace
} // namespace kestrin
