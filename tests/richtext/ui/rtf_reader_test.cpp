// The RTF reader against unrtf: every kind of fragment the program writes
// must show the same text in a pane as in a real RTF reader, with its
// formatting on the right runs; hostile input must still give a document.

#include "model/display_names.h"
#include "model/display_texts.h"
#include "model/record_store.h"
#include "reports/framework/name_texts.h"
#include "richtext/ui/rich_edit.h"
#include "richtext/ui/rtf_reader.h"
#include "support/format_checks.h"
#include "support/qtest_registry.h"
#include "text/markup.h"
#include "text/text_tables.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include <string>
#include <vector>

using namespace kestrin;

namespace {

// The document's text as a reader shows it: paragraphs and line breaks as
// line feeds, non-breaking spaces kept.
std::string ShownText(const QTextDocument& document)
{
    // toPlainText would turn non-breaking spaces into ordinary ones; the raw text keeps them, but
    // also keeps Qt's own separator characters, which are replaced next.
    QString text = document.toRawText();
    // Paragraphs are separated by U+2029 and line breaks inside a paragraph are U+2028. Both
    // become a line feed, so the text can be compared with that of another reader.
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text.toStdString();
}

std::string ReadText(std::string_view rtf)
{
    QTextDocument document;
    ReadRtfIntoDocument(rtf, document);
    return ShownText(document);
}

// The formatting of every character of the first occurrence of needle;
// fails when the needle is missing or its characters differ.
struct Look
{
    // The defaults describe a character without any formatting. An invalid Colour means that no
    // colour was set, which is different from black.
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    QColor Colour;
    QTextCharFormat::VerticalAlignment Shift = QTextCharFormat::AlignNormal;
    double Points = 0;
    // The defaulted comparison covers every member, so a field added here takes part in all
    // checks, and LookOf must then fill it.
    bool operator==(const Look&) const = default;
};

// Only the first occurrence counts, so a test text must not contain its needle earlier by
// accident. When the characters differ, look keeps the format of the first one; when the needle is
// missing, look is left untouched.
bool LookOf(const QTextDocument& document, const QString& needle, Look& look)
{
    // An index into the raw text is also a cursor position, because every separator takes one
    // place in both.
    const qsizetype start = document.toRawText().indexOf(needle);
    if (start < 0 || needle.isEmpty())
        return false;
    for (qsizetype i = 0; i < needle.size(); ++i) {
        // A cursor can only be made from a non-const document; this one just reads formats.
        QTextCursor cursor(const_cast<QTextDocument*>(&document));
        // A cursor reports the format of the character before it, so character start + i is read
        // from one position further on.
        cursor.setPosition(static_cast<int>(start + i + 1));
        const QTextCharFormat f = cursor.charFormat();
        // Any weight from DemiBold up counts as bold. The colour is taken only if the property is
        // present, because a missing foreground would otherwise read as black and hide the
        // difference between default and explicit colour.
        const Look here{f.fontWeight() >= QFont::DemiBold,
                        f.fontItalic(),
                        f.fontUnderline(),
                        f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color()
                                                                    : QColor(),
                        f.verticalAlignment(),
                        f.fontPointSize()};
        if (i == 0)
            look = here;
        else if (!(here == look))
            return false;
    }
    return true;
}

// The size is fixed at 8 points, the one expected of text inside RichEditRtfDocument; a test that
// expects another size or a vertical shift changes the result afterwards.
Look Styled(bool bold, bool italic, bool underline, QColor colour = {})
{
    Look look;
    look.Bold = bold;
    look.Italic = italic;
    look.Underline = underline;
    look.Colour = colour;
    look.Points = 8;
    return look;
}

// The colours have to match the expected ones exactly. In the cases below WrapInColour gives brown
// for 0, blue for 1, red for 2 and green for 3.
const QColor Red(255, 0, 0);
const QColor Blue(0, 0, 255);
const QColor Brown(153, 102, 0);
const QColor Green(0, 176, 0);

// Names and places as hostile as users and GEDCOM files make them.
const std::string HostileText = "{Smith} \\ \\b0 <script>x</script> & \"q\" %s M\xC3\xBC"
                                "ller \xE2\x82\xAC \xC5\x81\xC3\xB3"
                                "d\xC5\xBA \xE4\xB8\xAD \xF0\x9F\x98\x80\r\nline 2 \\'E9 \\u233?";

// Mixes recognised tags in both cases with others that stay text, a typed \par that must not break
// the paragraph, and bold and italic closed in the wrong order. The final "end" shows whether both
// styles were really switched off.
const std::string HostileMarkup =
    "<B>bold</b> <i>it</I> <u>under</U> {br} a<br>b<p>c&nbsp;d &amp; &lt;x&gt; <hr> "
    "\\par \xC3\xA9 \xF0\x9F\x98\x80 <b><i>both</b></i> end";

} // namespace

// Text is checked through ShownText and formatting through LookOf, so a failure in many tests at
// once may lie in these helpers.
class RtfReaderTest : public QObject
{
    Q_OBJECT

  private slots:
    // Qt Test calls this once before the first test, not before each one, so a test that changed
    // the tables would affect those after it.
    void initTestCase() { ResetTextTables(); }

    // Each fragment, inside the detail panes' document, shows what unrtf
    // shows, and its named runs carry their formatting.
    void fragmentsShowWhatUnrtfShows()
    {
        // The first place where Text is shown must have exactly the look in Expected, over its
        // whole length.
        struct Run
        {
            QString Text;
            Look Expected;
        };
        // An empty Runs list means that only the shown text is compared.
        struct Case
        {
            const char* Name;
            std::string Fragment;
            std::vector<Run> Runs;
        };

        RecordStore store;
        GenName name;
        name.PersonID = 7;
        // Braces and a backslash in the surname would break the groups of the fragment if the name
        // were not escaped.
        name.Surname = "O'Brien {x} \\ \xC5\x81\xC3\xB3"
                       "d\xC5\xBA";
        name.Given = "J\xC3\xBCrgen \xF0\x9F\x98\x80";
        name.Familiar = "Hank";
        name.Title = "Dr";
        name.NoteID = 3;
        store.InsertName(name);
        namespace opt = name_options;
        const uint16_t nameOptions =
            opt::BoldSurname | opt::Familiar | opt::TitleSuffix | opt::PersonId | opt::IndexEntry;

        // The fragments come from the program's own writers where possible, so a change in what
        // they write is tested here too. The text " after" behind the brown name checks that the
        // colour ends with the wrapped text.
        const std::vector<Case> cases = {
            {"TextToRtf of a hostile text", TextToRtf(HostileText), {}},
            {"markup of a hostile text",
             MarkupTagsToRtf(TextToRtf(HostileMarkup)),
             {{"bold", Styled(true, false, false)},
              {"it", Styled(false, true, false)},
              {"under", Styled(false, false, true)},
              {"both", Styled(true, true, false)},
              {"end", Styled(false, false, false)}}},
            {"female",
             WrapInColour(TextToRtf("Ann"), MarkupRtf, 2),
             {{"Ann", Styled(0, 0, 0, Red)}}},
            {"male",
             WrapInColour(TextToRtf("Bob"), MarkupRtf, 1),
             {{"Bob", Styled(0, 0, 0, Blue)}}},
            {"intersex",
             WrapInColour(TextToRtf("Cy"), MarkupRtf, 3),
             {{"Cy", Styled(0, 0, 0, Green)}}},
            {"unknown",
             WrapInColour(TextToRtf("Dee"), MarkupRtf, 0) + " after",
             {{"Dee", Styled(0, 0, 0, Brown)}, {"after", Styled(0, 0, 0)}}},
            {"person name",
             WrapInColour(FormatPersonName(&store.Names, 7, MarkupRtf, nameOptions), MarkupRtf, 1),
             {{"O'Brien", Styled(true, false, false, Blue)}, {"Hank", Styled(0, 0, 0, Blue)}}},
            {"rule line", "above" + std::string(RtfRuleLine) + "below", {}},
            {"beyond the BMP", TextToRtf("\xF0\x9F\x98\x80\xF0\x9D\x84\x9E x \xE4\xB8\xAD"), {}},
            {"citation marks and superscript",
             "x" + FormatPersonName(&store.Names, 7, MarkupRtf, opt::Citations) +
                 "1{\\super{st}} y",
             {{"st",
               [] {
                   // Styled has no parameter for the vertical shift, so it is set on the result.
                   Look l = Styled(0, 0, 0);
                   l.Shift = QTextCharFormat::AlignSuperScript;
                   return l;
               }()}}},
        };
        for (const Case& c : cases) {
            // Both readers get the same complete document, so any difference in text comes from
            // the reading.
            const std::string rtf = RichEditRtfDocument(c.Fragment);
            std::string expected;
            // A failure of unrtf itself stops the test here, before an empty result could be taken
            // for the expected text.
            QVERIFY2(test::UnrtfVisibleText(rtf, expected), c.Name);
            QTextDocument document;
            ReadRtfIntoDocument(rtf, document);
            QCOMPARE(QString::fromStdString(ShownText(document)), QString::fromStdString(expected));
            for (const Run& run : c.Runs) {
                Look look;
                QVERIFY2(LookOf(document, run.Text, look), qPrintable(run.Text));
                QVERIFY2(look == run.Expected, qPrintable(QString(c.Name) + ": " + run.Text));
            }
        }
    }

    void controlWordsAndEscapes_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("shown");
        const auto row = [](const char* name, const char* rtf, const QString& shown) {
            QTest::newRow(name) << QByteArray(rtf) << shown;
        };
        // The space that ends a control word is swallowed, while the two spaces between f and g
        // and the raw tab are text. A page break shows as a line feed, like \par.
        row("breaks and spaces", "{a\\line b\\par c\\tab d\\~e\\page f  g\td}",
            QString("a\nb\nc\td\u00A0e\nf  g\td"));
        // Hex escapes are Windows-1252 codes, not Unicode ones: 80 is the euro sign and 8A is S
        // with caron.
        row("escaped characters", "{\\\\ \\{ \\} \\'e9\\'80\\'8A}",
            QString("\\ { } \u00E9\u20AC\u0160"));
        row("typographic words",
            "{\\ldblquote x\\rdblquote \\lquote y\\rquote \\emdash\\endash\\bullet}",
            QString("\u201Cx\u201D\u2018y\u2019\u2014\u2013\u2022"));
        // The numbers are signed 16-bit values: -10179 + 65536 is D83D and -8704 + 65536 is DE00,
        // the two halves of U+1F600. Each question mark is the one fallback character skipped by
        // default, and skipping it must not separate the halves.
        row("surrogate pair", "{\\u-10179?\\u-8704?}", QString::fromUtf8("\xF0\x9F\x98\x80"));
        row("pair without fallbacks", "{\\uc0\\u-10179\\u-8704 x}",
            QString::fromUtf8("\xF0\x9F\x98\x80x"));
        // Half a pair is no character and becomes U+FFFD; its fallback is still skipped.
        row("lone high surrogate", "{\\u-10179?x}", QString("\uFFFDx"));
        row("lone low surrogate", "{\\u-8704?x}", QString("\uFFFDx"));
        // A hex escape counts as one fallback character, although it is four bytes long.
        row("escape as fallback", "{\\u233\\'e9x}", QString("\u00E9x"));
        // The first space ends the number, a and b are the two fallback characters, and the space
        // before c is text again.
        row("two fallback characters", "{\\uc2\\u233 ab c}", QString("\u00E9 c"));
        // Five characters are due but the group closes first; what is left of the count must not
        // swallow text outside the group.
        row("fallback ends with its group", "{{\\uc5\\u233}xy}", QString("\u00E9xy"));
        row("destinations skipped",
            "{{\\fonttbl{\\f0 Arial;}}{\\*\\unknown x}{\\pict\\pngblip 89504e47}"
            "{\\object{\\objdata 0102}}{\\info{\\title t}}shown}",
            QString("shown"));
        row("field shows its result only",
            "{{\\field{\\*\\fldinst HYPERLINK \"http://x.org\"}{\\fldrslt link}}}",
            QString("link"));
        // After the delimiting space exactly four bytes are skipped, an opening brace and three
        // closing ones. Read as RTF they would close groups too early and change the structure.
        row("binary data skipped", "{a\\bin4 {}}}b}", QString("ab"));
        row("hidden text", "{{\\v{\\xe entry}hidden}seen}", QString("seen"));
        // C2 B1 is valid UTF-8 and is read as one character; E9 before a brace is not, so it falls
        // back to Windows-1252.
        row("raw UTF-8 and Windows-1252 bytes", "{\xC2\xB1 \xE9}", QString("\u00B1 \u00E9"));
        // A backslash before a non-ASCII character drops the whole character, both of its bytes,
        // so that no half of it remains before z.
        row("unknown words ignored", "{\\foo12 \\bar x\\-y\\\xC3\xA9z}", QString("xyz"));
        // Only 01 disappears; 7F is kept. The literal is split because b would otherwise be read
        // as part of the hex escape.
        row("control characters dropped",
            "{a\x01\x7F"
            "b}",
            QString("a\x7F"
                    "b"));
        row("truncated hex escape", "{a\\'4", QString("a"));
        // Without a first hex digit only the backslash and apostrophe are dropped, so zz stays. In
        // the second escape the 4 has already been taken as a digit and is lost, and z stays.
        row("bad hex escape", "{a\\'zzb\\'4z}", QString("azzbz"));
        row("backslash at the end", "{a\\", QString("a"));
        row("unicode without number", "{a\\u b\\u-}", QString("ab-"));
        row("unbalanced opening braces", "{{{{{a", QString("a"));
        // Surplus closing braces neither end the reading nor take away the base state, so b is
        // still shown.
        row("unbalanced closing braces", "}}}a}}b{", QString("ab"));
        // The numbers do not fit into 32 bits; reading them must not disturb the text that
        // follows.
        row("huge numbers",
            "{\\b99999999999999999999 \\fs-99999999999 \\cf99999999999 "
            "\\li-5 \\tx99999999999 y}",
            QString("y"));
        // The huge count swallows everything up to the end of the group, but d outside it is
        // shown.
        row("huge fallback", "{\\uc99999999999 \\u65 abc}d", QString("Ad"));
    }

    void controlWordsAndEscapes()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, shown);
        QCOMPARE(QString::fromStdString(ReadText(std::string_view(rtf.constData(), rtf.size()))),
                 shown);
    }

    void formattingFollowsGroupsAndResets()
    {
        const std::string rtf = RichEditRtfDocument(
            "{\\b b{\\i bi}b2\\i0\\ul u\\ulnone n}o\\b\\i\\ul x\\plain p "
            "{\\cf1 r\\cf9 d}{\\cf3 \\fs40 big}{\\sub lo\\nosupersub mid{\\up6 hi}}");
        QTextDocument document;
        ReadRtfIntoDocument(rtf, document);
        Look look;
        QVERIFY(LookOf(document, "bi", look) && look == Styled(true, true, false));
        QVERIFY(LookOf(document, "b2", look) && look == Styled(true, false, false));
        QVERIFY(LookOf(document, "u", look) && look == Styled(true, false, true));
        QVERIFY(LookOf(document, "n", look) && look == Styled(true, false, false));
        QVERIFY(LookOf(document, "o", look) && look == Styled(false, false, false));
        QVERIFY(LookOf(document, "x", look) && look == Styled(true, true, true));
        Look plain = Styled(false, false, false);
        plain.Points = 12; // \plain is 12 points
        QVERIFY(LookOf(document, "p", look) && look == plain);
        plain.Colour = Red;
        QVERIFY(LookOf(document, "r", look) && look == plain);
        plain.Colour = QColor(); // beyond the colour table: the default colour
        QVERIFY(LookOf(document, "d", look) && look == plain);
        // \fs counts half points, so 40 gives 20 points.
        QVERIFY(LookOf(document, "big", look) && look.Points == 20 && look.Colour == Brown);
        QVERIFY(LookOf(document, "lo", look) && look.Shift == QTextCharFormat::AlignSubScript);
        QVERIFY(LookOf(document, "mid", look) && look.Shift == QTextCharFormat::AlignNormal);
        QVERIFY(LookOf(document, "hi", look) && look.Shift == QTextCharFormat::AlignSuperScript);
    }

    void paragraphsKeepIndentsTabStopsAndPageBreaks()
    {
        QTextDocument document;
        // Measures are in twips, 1440 to the inch, and Qt's are expected at 96 pixels to the inch,
        // so 15 twips make a pixel: 720 gives 48, -360 gives -24, 2880 gives 192 and 1440 gives
        // 96.
        ReadRtfIntoDocument("{\\rtf1\\li720\\fi-360\\tx1440\\tx2880 one\\par\\pard two\\page three"
                            "\\li1440}",
                            document);
        QCOMPARE(document.blockCount(), 3);
        const QTextBlockFormat one = document.findBlockByNumber(0).blockFormat();
        QCOMPARE(one.leftMargin(), 48.0);
        QCOMPARE(one.textIndent(), -24.0);
        QCOMPARE(one.tabPositions().size(), 2);
        QCOMPARE(one.tabPositions().at(1).position, 192.0);
        // \pard has cleared the indent, which would otherwise carry over from the first paragraph.
        QCOMPARE(document.findBlockByNumber(1).blockFormat().leftMargin(), 0.0);
        const QTextBlockFormat three = document.findBlockByNumber(2).blockFormat();
        // The break belongs to the paragraph that \page starts, not to the one it ends.
        QCOMPARE(three.pageBreakPolicy(), QTextFormat::PageBreak_AlwaysBefore);
        QCOMPARE(three.leftMargin(), 96.0); // the properties where the paragraph ends
    }

    // Nesting beyond the limit shares the deepest group's state and gives it
    // back when the groups close; no depth makes the reader recurse.
    void deepNestingIsCapped()
    {
        const int depth = 100000;
        // Bold is set in the innermost group, far beyond the limit. Groups past it must still be
        // counted, so that the matching closing braces lead back to the outer state and y is not
        // bold.
        std::string rtf = std::string(depth, '{') + "\\b x" + std::string(depth, '}') + "y";
        QTextDocument document;
        ReadRtfIntoDocument(rtf, document);
        QCOMPARE(document.toPlainText(), QString("xy"));
        Look look;
        QVERIFY(LookOf(document, "x", look) && look.Bold);
        QVERIFY(LookOf(document, "y", look) && !look.Bold);

        // A group just inside the limit still has its own state.
        rtf = std::string(RtfMaxGroupDepth - 1, '{') + "{\\b x}y" +
              std::string(RtfMaxGroupDepth - 1, '}');
        ReadRtfIntoDocument(rtf, document);
        QVERIFY(LookOf(document, "y", look) && !look.Bold);
    }

    // The document is replaced, and nothing of the RTF becomes a link, a
    // picture or another object.
    void replacesContentAndLoadsNothing()
    {
        QTextDocument document;
        document.setPlainText("old");
        // -4 is U+FFFC and -560 is U+FDD0, characters that Qt's text documents use internally for
        // embedded objects and frames. They have to arrive as U+FFFD so that text cannot pose as
        // document structure.
        ReadRtfIntoDocument("{{\\field{\\*\\fldinst HYPERLINK \"file:///etc/passwd\"}{\\fldrslt a}}"
                            "{\\*\\shppict{\\pict\\jpegblip ffd8}}\\u-4?\\u-560?b}",
                            document);
        QCOMPARE(QString::fromStdString(ShownText(document)), QString("a\uFFFD\uFFFDb"));
        QVERIFY(!document.isUndoAvailable());
        // Each fragment is a run of equal formatting, so going through the fragments of every
        // block covers all the characters.
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat f = it.fragment().charFormat();
                QVERIFY(!f.isAnchor());
                QCOMPARE(f.objectType(), int(QTextFormat::NoObject));
            }
        }
    }
};

KESTRIN_QTEST_MAIN(RtfReaderTest)
#include "rtf_reader_test.moc"
