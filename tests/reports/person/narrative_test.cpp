// Narrative phrases and sentences: the phrase tables as a language gives
// them, and the sentences in plain text, RTF and HTML.

#include "reports/person/narrative.h"

#include "model/code_tables.h"
#include "support/store_builder.h"
#include "text/markup.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

#include <functional>

namespace kestrin {
namespace {

// Start and end are stored as given, so a case can set parts that an ordinary date would not have.
// The phrase tests show the types: 0 is a single date, 1 a range and 2 a pair of alternatives. A
// single date leaves the end at its empty default.
GenDate PartsDate(int32_t type, DateVal start, DateVal end = {})
{
    GenDate date;
    date.Type = static_cast<int16_t>(type);
    date.StartDate = start;
    date.EndDate = end;
    // Called after the type and both ends are set, so that the sort value belongs to the finished
    // date.
    date.UpdateSortValue();
    return date;
}

// The tests build records through the builder, take a narrator from Make and compare whole
// phrases, blanks and points included. The narrator works on the fixture's store itself, so
// records added after Make are found too.
class NarrativeTest : public ::testing::Test
{
  protected:
    // The text and code tables are shared by the whole process. Without this reset the French
    // texts of one test would reach the next, which expects the built-in English words.
    void TearDown() override
    {
        ResetTextTables();
        ResetCodeTables();
    }
    // The phrases are loaded anew for each narrator. A test that changes the tables has to do so
    // before it calls Make, or the narrator may still carry the earlier phrases.
    Narrator Make(int outputKind, NarrativeOptions options = {})
    {
        return Narrator(store, LoadNarrativePhrases(), options, outputKind);
    }
    // Adds one more undated fact to the same nameless person on each call and returns a pointer
    // into the store. The tests use the pointer before they add another fact, and it must not
    // outlive the store.
    const GenFact* Place(std::string_view place, std::string_view detail = {})
    {
        GenFact& fact = b.Fact(placeOwner, 5, {}, place);
        fact.Detail = detail;
        return &fact;
    }

    // The order of these three members matters: the builder is made from the store, and the
    // nameless owner is then made through the builder. Members are initialised in the order they
    // are declared.
    RecordStore store;
    StoreBuilder b{store};
    RecordId placeOwner = b.Nameless();
};

// The edge cases of the tables: prepositions with blanks inside, the
// "from" word removed also from a translated list, modifier words after
// translated labels, and the tables of each sex filled on their own.
TEST_F(NarrativeTest, PhraseTablesFollowTheLanguage)
{
    NarrativePhrases builtIn = LoadNarrativePhrases();
    for (const char* word : {"south of", "en route", "lost at sea", "in", "c/o"})
        EXPECT_TRUE(builtIn.PlacePrepositions.contains(word)) << word;
    // A phrase such as "south of" counts as a whole. If "south" alone were in the set, "South
    // Shields" would lose its "in". The word "from" stays out because NarratePlace gives it
    // wording of its own, " and was from Ireland".
    for (const char* word : {"from", "south", "sea"})
        EXPECT_FALSE(builtIn.PlacePrepositions.contains(word)) << word;
    // The index is the modifier number that a date carries, so DateVal(1, 0, 1850) reads "circa
    // 1850" and DateVal(4, 0, 1850) reads "around 1850".
    EXPECT_EQ(builtIn.DateModifierWords[1], "circa");
    EXPECT_EQ(builtIn.DateModifierWords[4], "around");
    EXPECT_EQ(builtIn.MaleEventPhrases.at(5).Text, "was born");
    EXPECT_EQ(builtIn.CoupleEventPhrases.at(3).Text, "were divorced");
    EXPECT_EQ(builtIn.UnknownRelationPhrases.at(1).Text, "was adopted by %s");

    // The list has outer blanks, the word "from", an empty item and a trailing blank. Splitting at
    // the commas, trimming and dropping the unwanted items leaves three entries. The literal is
    // broken after the escape because the "be" that follows would otherwise be read as further hex
    // digits.
    SetGeneralStr("PLACE_PREPOSITIONS", " pr\xC3\xA8s de , from,\xC3\xBC"
                                        "ber,, bei ");
    SetTextStr(TextTable::Rpt, "F_NRTV_BIRT",
               "est n\xC3\xA9"
               "e");
    SetTextStr(TextTable::Rpt, "M_NRTV_BIRT", "est n\xC3\xA9");
    // Modifier 4 has two sources here, this message and the code table label set below. The
    // message wins: the result is "vers", not a lowered "Estimé".
    SetTextStr(TextTable::Msg, "MSG_NRTV_DATEAROUND", "vers");
    // Modifier 1 takes its word from the label, put in lower case because it stands inside a
    // sentence: "Environ" becomes "environ".
    DateModifiers().SetText(1, CodeColumn::String, "Environ");
    DateModifiers().SetText(4, CodeColumn::String, "Estim\xC3\xA9");
    const NarrativePhrases translated = LoadNarrativePhrases();
    // Comparing whole sets also proves that neither "from" nor an empty string is left in. An
    // empty entry would be easy to miss with single lookups.
    EXPECT_EQ(translated.PlacePrepositions, (std::set<std::string>{"bei", "pr\xC3\xA8s de",
                                                                   "\xC3\xBC"
                                                                   "ber"}));
    EXPECT_EQ(translated.DateModifierWords[1], "environ");
    EXPECT_EQ(translated.DateModifierWords[4], "vers");
    EXPECT_EQ(translated.FemaleEventPhrases.at(5).Text, "est n\xC3\xA9"
                                                        "e");
    EXPECT_EQ(translated.MaleEventPhrases.at(5).Text, "est n\xC3\xA9");
    // The female and male texts were replaced but none was set for the unknown sex, so that table
    // keeps its English phrase instead of borrowing from the other two.
    EXPECT_EQ(translated.UnknownEventPhrases.at(5).Text, "was born");

    // A list without items leaves no words: every place gets a preposition.
    SetGeneralStr("PLACE_PREPOSITIONS", " , ");
    EXPECT_TRUE(LoadNarrativePhrases().PlacePrepositions.empty());
}

TEST_F(NarrativeTest, FirstNameRule)
{
    struct Case
    {
        const char* given;
        const char* familiar;
        const char* expected;
    };
    // The first usable word wins. "Wm." and "Sir" are passed over, while "Infant son", "Unnamed"
    // and bare initials give nothing. In "Viii Ann1 Rose" the numeral and the word with a digit
    // are skipped, which leaves "Rose". A familiar name goes before the given names and is
    // trimmed, so " Jo " beats "Wm".
    const Case cases[] = {
        {"Wm. Henry", "", "Henry"},   {"Infant son", "", ""},         {"Sir Walter", "", "Walter"},
        {"Unnamed", "", ""},          {"Mary-Ann", "", "Mary-Ann"},   {"J. R. R.", "", ""},
        {"Thomas III", "", "Thomas"}, {"Viii Ann1 Rose", "", "Rose"}, {"Wm", " Jo ", "Jo"},
    };
    Narrator narrator = Make(MarkupPlain);
    for (const Case& c : cases) {
        const RecordId id = b.Person(c.given, "Smith");
        // The builder call takes no familiar name, so it is written straight into the person's
        // first name record. Each case makes a new person, so no familiar name carries over to the
        // next row.
        store.Names.Range(id).begin()->second.Familiar = c.familiar;
        EXPECT_EQ(narrator.FirstName(id), c.expected) << c.given;
    }
    // A person without any name gives an empty string, which lets the callers choose a substitute
    // such as "This person".
    EXPECT_EQ(narrator.FirstName(b.Nameless()), "");
}

TEST_F(NarrativeTest, DatePhrases)
{
    struct Case
    {
        GenDate date;
        const char* expected;
    };
    // A full date takes "on", and a month or year alone takes "in". A modifier replaces that word.
    // A range without modifiers reads "between ... and", but with modifiers 3 and 2 the ends keep
    // their own words and are joined by a dash. For alternatives each end gets its own
    // preposition. The last two DateVal arguments are month and day, so 2, 3 gives 3 Feb.
    const Case cases[] = {
        {DayDate(1850, 3, 12), " on 12 Mar 1850"},
        {DayDate(1850, 3), " in Mar 1850"},
        {PartsDate(0, DateVal(4, 0, 1850)), " around 1850"},
        {PartsDate(0, DateVal(1, 0, 1850)), " circa 1850"},
        {PartsDate(1, DateVal(0, 0, 1850), DateVal(0, 0, 1860)), " between 1850 and 1860"},
        {PartsDate(1, DateVal(3, 0, 1850), DateVal(2, 0, 1860)), " after 1850 - before 1860"},
        {PartsDate(2, DateVal(0, 0, 1750), DateVal(0, 0, 1751)), " in 1750 and in 1751"},
        {PartsDate(2, DateVal(0, 0, 1750, 2, 3), DateVal(0, 0, 1751, 2, 14)),
         " on 3 Feb 1750 and on 14 Feb 1751"},
        {GenDate{}, ""},
    };
    Narrator narrator = Make(MarkupPlain);
    for (const Case& c : cases) {
        GenFact fact;
        fact.Date = c.date;
        EXPECT_EQ(narrator.NarrateDate(&fact), c.expected) << c.expected;
    }
    // A missing fact gives an empty phrase, the same as an empty date, so a caller can append the
    // result without a check.
    EXPECT_EQ(narrator.NarrateDate(nullptr), "");
}

TEST_F(NarrativeTest, PlacePhrases)
{
    struct Case
    {
        const char* place;
        const char* detail;
        const char* expected;
    };
    // A leading digit takes "at", a known preposition is kept in lower case, and anything else
    // takes "in". The preposition needs a place after it: "Lost at sea off Lundy" matches, but
    // "Lost at sea" alone is treated as a place name. The detail goes in parentheses, and it also
    // appears when the place is empty.
    const Case cases[] = {
        {"London", "", " in London"},
        {" 12 High Street ", "", " at 12 High Street"},
        {"From Ireland", "", " and was from Ireland"},
        {"Near Leeds", "", " near Leeds"},
        {"South of Boston", "", " south of Boston"},
        {"South Shields", "", " in South Shields"},
        {"East Grinstead", "", " in East Grinstead"},
        {"West Ham", "", " in West Ham"},
        {"Sea Cliff", "", " in Sea Cliff"},
        {"Lost at sea off Lundy", "", " lost at sea off Lundy"},
        {"Lost at sea", "", " in Lost at sea"},
        {"", "at home", " (at home)"},
        {"York", "the Minster", " in York (the Minster)"},
        {"", "", ""},
    };
    Narrator narrator = Make(MarkupPlain);
    for (const Case& c : cases)
        EXPECT_EQ(narrator.NarratePlace(Place(c.place, c.detail), false, false), c.expected)
            << c.place;
    EXPECT_EQ(narrator.NarratePlace(nullptr, false, false), "");
}

// A translated list with accented words is matched and cased on the plain
// text; the result is escaped for the output kind afterwards.
TEST_F(NarrativeTest, PlacesAreClassifiedBeforeEscaping)
{
    SetGeneralStr("PLACE_PREPOSITIONS", "\xC3\xA0,\xC3\xBC"
                                        "ber");
    const std::string uber = "\xC3\x9C"
                             "ber Berg {x}";
    // The expected text differs from the input in its first letter alone, a capital U with umlaut
    // turned small. ASCII lower-casing would miss it, as it would leave both bytes unchanged. The
    // braces are there because RTF has to escape them.
    const std::string lowered = "\xC3\xBC"
                                "ber Berg {x}";
    const GenFact* fact = Place(uber);
    EXPECT_EQ(Make(MarkupPlain).NarratePlace(fact, false, false), " " + lowered);
    // The expected value is the lowered plain text passed through the escaper. If the escaping
    // came first, the accented letter would already be an RTF code, the preposition would not be
    // found and "in" would be added.
    EXPECT_EQ(Make(MarkupRtf).NarratePlace(fact, false, false), " " + TextToRtf(lowered));
    EXPECT_EQ(Make(MarkupHtml).NarratePlace(fact, false, false),
              " " + EscapeForMarkup(lowered, MarkupHtml));
    EXPECT_EQ(Make(MarkupPlain).NarratePlace(Place("\xC3\x80 Paris"), false, false),
              " \xC3\xA0 Paris");
    // This expectation is written out instead of being made with TextToRtf, so it also pins the
    // form of the escape: the small u with umlaut becomes the code FC in a group of its own.
    EXPECT_EQ(Make(MarkupRtf).NarratePlace(Place("Z\xC3\xBCrich"), false, false),
              " in Z{\\'FC}rich");
}

// The sentences in plain text, one behaviour a row.
TEST_F(NarrativeTest, SentencesInPlainText)
{
    const RecordId william = b.Man("William", "Smith");
    const RecordId mary = b.Woman("Mary", "Jones");
    const RecordId thomas = b.Man("Thomas", "Smith");
    const RecordId parents = b.Family(william, mary);
    b.Child(parents, thomas);
    // The fact type numbers can be read from the expected sentences: 5 is a birth, 1 a baptism, 17
    // a death, 7 a burial and 11 a christening. Family facts have their own numbers: 6 is a
    // marriage, 5 an engagement and 3 a divorce.
    b.Fact(thomas, 5, DayDate(1850, 3, 12), "London");
    b.Fact(thomas, 1, DayDate(1850), "4 Kirk Lane");
    b.Fact(thomas, 17, PartsDate(0, DateVal(4, 0, 1912)));
    b.Fact(thomas, 7, DayDate(1912), "Leeds");
    // Pat is made without a sex, so no pronoun fits and a second sentence has to repeat the first
    // name.
    const RecordId pat = b.Person("Pat", "Ray");
    b.Fact(pat, 5, DayDate(1900));
    b.Fact(pat, 17, DayDate(1970));
    b.Fact(pat, 7, DayDate(1970));
    const RecordId ann = b.Woman("Ann", "Smith");
    b.Child(parents, ann);
    b.Fact(ann, 11, DayDate(1852));
    const RecordId sam = b.Man("Sam", "Smith");
    b.Child(parents, sam);
    const RecordId nameless = b.Nameless(2);
    const RecordId couple = b.Family(nameless, mary);
    // The marriage of 1875 is added before the engagement of 1874 on purpose. The expected
    // sentence names the engagement first, which proves that the events are put in date order.
    b.FamilyFact(couple, 6, DayDate(1875), "Leeds");
    b.FamilyFact(couple, 5, DayDate(1874));
    b.FamilyFact(couple, 3, DayDate(1880));
    const RecordId unnamedPair = b.Family(nameless, b.Nameless());
    // Adopted by both; adopted by one and a birth child of the other;
    // fostered by a parent without a first name.
    const RecordId adopted = b.Man("Ned", "Smith");
    b.Child(parents, adopted, AdoptedRelation, AdoptedRelation);
    const RecordId half = b.Woman("Eve", "Smith");
    b.Child(parents, half, AdoptedRelation, BirthRelation);
    const RecordId fostered = b.Woman("Ivy", "Smith");
    // The two relation values follow the order of the partners in the family. Here the nameless
    // partner has the birth relation and Mary has relation 3, so the sentence says that Ivy was
    // fostered by Mary.
    b.Child(couple, fostered, BirthRelation, 3);
    const RecordId husband = b.Man("Hal", "Brown");
    // The three marriages share the year 1890, so the date cannot decide their order. The expected
    // lists name Ann, Pat and Mary, the order in which the families were made.
    for (const RecordId wife : {ann, pat, mary})
        b.FamilyFact(b.Family(husband, wife), 6, DayDate(1890));
    b.Family(sam, 0);

    Narrator n = Make(MarkupPlain);
    // Takes the first parent link of a child. The child must have one, since the index is not
    // checked. The children asked for below belong to one family each, so the first link is the
    // one meant.
    const auto link = [&](RecordId child) { return &*store.LinksOfChild(child)[0]; };
    int count = -1;
    struct Row
    {
        const char* what;
        std::function<std::string()> actual;
        std::string expected;
    };
    // Each row holds a function, so the narrator runs in the loop below and a failure is reported
    // with the row's name. Events are joined two to a sentence: Pat's birth and death share the
    // first, and the burial starts a second one. The same split puts the divorce of the couple
    // into a sentence of its own.
    const Row rows[] = {
        {"several events, parents clause",
         [&] { return n.NarratePerson(thomas, true, true, false); },
         "Thomas Smith, son of William Smith & Mary Jones, was born on 12 Mar 1850 in London and "
         "was baptised in 1850 at 4 Kirk Lane. He died around 1912 and was buried in 1912 in "
         "Leeds."},
        {"unknown sex repeats the first name",
         [&] { return n.NarratePerson(pat, true, false, false); },
         "Pat Ray was born in 1900 and died in 1970. Pat was buried in 1970."},
        {"one event", [&] { return n.NarratePerson(ann, true, false, false); },
         "Ann Smith was christened in 1852."},
        {"no events, parents", [&] { return n.NarratePerson(sam, true, true, false); },
         "Sam Smith, son of William Smith & Mary Jones."},
        {"brief form", [&] { return n.NarratePerson(pat, false, true, false); },
         "Pat Ray. Born: 1900. Died: 1970."},
        {"brief form, christening for the birth",
         [&] { return n.NarratePerson(ann, false, false, false); },
         "Ann Smith. Born: \xC2\xB1 1852."},
        {"unknown person", [&] { return n.NarratePerson(999, true, true, false); }, "Undefined."},
        {"subject pronoun", [&] { return n.NarratePersonSubject(mary, false); }, "She"},
        {"subject first name", [&] { return n.NarratePersonSubject(mary, true); }, "Mary"},
        {"subject without name", [&] { return n.NarratePersonSubject(nameless, true); },
         "This person"},
        {"subject unknown id", [&] { return n.NarratePersonSubject(999, false); }, ""},
        {"couple, both named", [&] { return n.NarrateCoupleSubject(thomas, mary); },
         "Thomas and Mary"},
        {"couple, partner named", [&] { return n.NarrateCoupleSubject(nameless, mary); },
         "Mary and partner"},
        {"couple, nobody named", [&] { return n.NarrateCoupleSubject(nameless, 0); },
         "The partners"},
        {"couple events", [&] { return n.NarrateCoupleEvents(couple, mary, false); },
         "Mary and partner were engaged in 1874 and were married in 1875 in Leeds. They were "
         "divorced in 1880."},
        {"couple events, no union facts",
         [&] { return n.NarrateCoupleEvents(unnamedPair, nameless, false); }, ""},
        {"adopted by both", [&] { return n.NarrateChildRelation(link(adopted)); },
         " Ned was adopted by both parents."},
        {"adopted by one", [&] { return n.NarrateChildRelation(link(half)); },
         " Eve was adopted by William."},
        {"fostered by a nameless parent", [&] { return n.NarrateChildRelation(link(fostered)); },
         " Ivy was fostered by Mary."},
        {"birth child", [&] { return n.NarrateChildRelation(link(ann)); }, ""},
        {"partners, narrative",
         [&] { return n.ListPartnerNames(store.People.Find(husband), count, true); },
         "Ann Smith (Marriage: 1890.), Pat Ray (Marriage: 1890.) and Mary Jones (Marriage: "
         "1890.)."},
        {"partners, brief",
         [&] { return n.ListPartnerNames(store.People.Find(husband), count, false); },
         "Smith, Ann (Marriage: 1890.); Ray, Pat (Marriage: 1890.); Jones, Mary (Marriage: "
         "1890.)."},
        {"partner missing", [&] { return n.ListPartnerNames(store.People.Find(sam), count, true); },
         "undefined partner."},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.actual(), row.expected) << row.what;

    // The rows above have changed the count, so it is set to -1 again. A null person must leave it
    // at that value, whereas a real list overwrites it with the number of partners, 3 for the
    // husband.
    count = -1;
    EXPECT_EQ(n.ListPartnerNames(nullptr, count, true), "");
    EXPECT_EQ(count, -1);
    n.ListPartnerNames(store.People.Find(husband), count, true);
    EXPECT_EQ(count, 3);
}

// Source marks after names and places; the endnotes list each cited source
// once, in ascending id order, skipping deleted ones.
TEST_F(NarrativeTest, SourceMarksAndEndnotes)
{
    // The endnotes go by id and not by these variable names: the source called late is made first
    // and is listed first.
    const RecordId late = b.Source("Parish {register}");
    const RecordId early = b.Source("Census");
    // The author is printed in parentheses after the title. The other source has none and must
    // show no empty pair.
    store.Sources.Find(early)->SourceAuthor = "Office";
    const RecordId gone = b.Source("Lost");
    const RecordId jo = b.Man("Jo", "Ray");
    store.People.Find(jo)->SourceID = late;
    b.Fact(jo, 5, DayDate(1900), "Leeds").SourceID = early;
    // The place ends in a point of its own. The narrator drops it before the source mark, so the
    // text reads "York St", then the mark, then the single point that ends the sentence.
    b.Fact(jo, 17, DayDate(1950), "York St.").SourceID = late;
    b.Fact(jo, 7, DayDate(1950)).SourceID = gone;
    // The source is deleted after the burial has cited it. The sentence still carries the mark and
    // the id still counts as cited, but the endnotes leave it out because there is no record to
    // describe.
    store.EraseSource(gone);

    Narrator plain = Make(MarkupPlain);
    // Citations are collected in the narrator while it writes sentences, so the endnotes are empty
    // until NarratePerson has run with source marks.
    EXPECT_EQ(plain.FormatSourceEndnotes(), "");
    EXPECT_EQ(plain.NarratePerson(jo, true, false, true),
              "Jo Ray[S" + std::to_string(late) + "] was born in 1900 in Leeds[S" +
                  std::to_string(early) + "] and died in 1950 in York St[S" + std::to_string(late) +
                  "]. He was buried in 1950[S" + std::to_string(gone) + "].");
    EXPECT_EQ(plain.CitedSourceIds(), (std::set<RecordId>{late, early, gone}));
    EXPECT_EQ(plain.FormatSourceEndnotes(), "Source References\nS" + std::to_string(late) +
                                                ".\tParish {register}\nS" + std::to_string(early) +
                                                ".\tCensus (Office)\n");

    // A new narrator starts without citations. The brief form runs first so that the empty set can
    // be checked before the full sentence adds to it.
    Narrator rtf = Make(MarkupRtf);
    EXPECT_EQ(rtf.NarratePerson(jo, false, false, true),
              "{{Jo \\b Ray\\b0 }}. Born: 1900. Died: 1950.");
    EXPECT_TRUE(rtf.CitedSourceIds().empty()) << "the brief form writes no marks";
    const std::string sentence = rtf.NarratePerson(jo, true, false, true);
    EXPECT_NE(sentence.find(" in York St{\\super{\\~S" + std::to_string(late) + "}}."),
              std::string::npos)
        << sentence;
    // Depends on the full sentence made just above, which filled the set of cited sources. The
    // braces of the title must come out escaped, or they would open and close RTF groups.
    EXPECT_EQ(rtf.FormatSourceEndnotes(),
              "\\pard\\plain\\fs18\n{\\ul Source References\\ul0 }\\par\n\\pard\\plain "
              "\\tx599\\li600\\ri0\\lin600\\rin0\\fi-572\\fs16\n{S" +
                  std::to_string(late) + ".\\tab }{Parish \\{register\\}}\\par\n{S" +
                  std::to_string(early) +
                  ".\\tab }{Census (Office)}\\par\n\\pard\\plain\\fs20\n\\par ");

    Narrator html = Make(MarkupHtml);
    const std::string htmlText = html.NarratePerson(jo, true, false, true);
    EXPECT_NE(htmlText.find("[S" + std::to_string(early) + "]"), std::string::npos);
}

// Names, phrases and family labels in RTF and HTML, with ids.
TEST_F(NarrativeTest, RtfAndHtmlSentences)
{
    const RecordId dad = b.Man("Tom", "O'Neil");
    // The angle brackets tell the two outputs apart: RTF leaves them as they are, while HTML must
    // turn them into entities.
    const RecordId mum = b.Woman("Ann", "<Lee>");
    const RecordId family = b.Family(dad, mum);
    b.FamilyFact(family, 6, DayDate(1900));
    NarrativeOptions ids;
    ids.IncludeIds = true;
    int count = 0;
    const std::string f = std::to_string(family);
    // With ids on, the name is followed by the person's id and the marriage by the family's id.
    // The blank before the family id does not break: a tilde code in RTF and an entity in HTML.
    EXPECT_EQ(Make(MarkupRtf, ids).ListPartnerNames(store.People.Find(dad), count, true),
              "{{Ann <Lee> [" + std::to_string(mum) + "]}} (Marriage: 1900.  [FID:\\~" + f + "]).");
    EXPECT_EQ(Make(MarkupHtml, ids).ListPartnerNames(store.People.Find(dad), count, false),
              "&lt;Lee&gt;, Ann [" + std::to_string(mum) + "] (Marriage: 1900.  [FID:&nbsp;" + f +
                  "]).");
    // The translated label checks three things at once: its first letter is lowered after the
    // comma, its own braces are escaped, and the father's name put in for %s keeps its RTF groups
    // unescaped.
    SetTextStr(TextTable::Msg, "MSG_PRGNY_DGTROF", "Tochter {von} %s");
    const RecordId kid = b.Woman("Liv", "O'Neil");
    b.Child(family, kid);
    const std::string rtf = Make(MarkupRtf).NarratePerson(kid, true, true, false);
    // Cut at the first ampersand, so that the comparison covers the subject, the label and the
    // father. If there is none, substr returns the whole text and the comparison fails, with the
    // text printed.
    EXPECT_EQ(rtf.substr(0, rtf.find(" & ")),
              "{{Liv \\b O'Neil\\b0 }}, tochter \\{von\\} {{Tom O'Neil}}")
        << rtf;
}

} // namespace
} // namespace kestrin
