// Stored texts through a real edit control and back, formatting applied by
// the user, and RTF fragments shown in panes.

#include "richtext/ui/rich_edit.h"
#include "richtext/ui/rtf_pane.h"
#include "support/qtest_registry.h"
#include "text/markup.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>

using namespace kestrin;

namespace {

// Takes the bytes as UTF-8, so a mismatch in an accented letter or an emoji shows up as different
// text.
QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

// Selects the first occurrence of needle in the control.
QTextCursor Select(QTextEdit& edit, const QString& needle)
{
    // The search starts at the beginning of the document and ignores case, so a needle must not
    // occur earlier in another case either.
    QTextCursor cursor = edit.document()->find(needle);
    // A null cursor would make the later mergeCharFormat do nothing, and the test would then fail
    // far from the cause.
    Q_ASSERT(!cursor.isNull());
    return cursor;
}

} // namespace

// Each test builds its own control, so the order of the tests does not matter. The class is
// declared in a source file, which is why the moc output has to be included at the end of this
// one.
class RichEditTest : public QObject
{
    Q_OBJECT

  private slots:
    // Where the two columns differ, the round trip normalises the text. The tags that come back
    // are rebuilt from character formats, so case, repetition and empty pairs of the stored tags
    // are lost.
    void storedTextsComeBack_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("back");
        const auto row = [](const char* name, const char* stored, const char* back) {
            QTest::newRow(name) << QByteArray(stored) << QByteArray(back);
        };
        row("plain", "a plain text", "a plain text");
        // The rule is loaded as a line of equals signs and comes back as those characters, so the
        // hr tag itself does not survive a round trip.
        row("bold then rule", "<b>x</b><hr>", "<b>x</b>========================");
        row("rule inside bold", "<b>x<hr>y</b>", "<b>x========================y</b>");
        row("other markup as typed", "a<br>b&nbsp;c<p>&amp;&lt;<font color=red>",
            "a<br>b&nbsp;c<p>&amp;&lt;<font color=red>");
        row("upper case tags", "<B>bold</B> <I>it</i> <U>u</u>", "<b>bold</b> <i>it</i> <u>u</u>");
        row("nesting", "<b>a<i>b<u>c</u>d</i>e</b>", "<b>a<i>b<u>c</u>d</i>e</b>");
        // The styles are independent: a is bold, b is bold and italic, c is italic. The closing
        // tags follow the order in which the styles end and are not rearranged into proper
        // nesting.
        row("overlap", "<b>a<i>b</b>c</i>", "<b>a<i>b</b>c</i>");
        row("open tags closed at the end in the order u, i, b", "<b>a<i>b<u>c",
            "<b>a<i>b<u>c</u></i></b>");
        // A style is on or off, not counted: the second opening tag changes nothing and the first
        // closing tag ends bold, so y is plain.
        row("repeated opening tags", "<b><b>x</b>y", "<b>x</b>y");
        row("closing tag without opening one", "a</b>b</I>c", "abc");
        // No character lies between the tags, so nothing carries the bold format and both tags
        // vanish.
        row("empty run", "x<b></b>y", "xy");
        // CR LF gives a single line feed, and the lone carriage return between b and c gives one
        // too; the empty line before d is kept.
        row("carriage returns dropped", "a\r\nb\rc\n\nd", "a\nb\nc\n\nd");
        row("tag left open before a last empty line", "<i>a</i>\n", "<i>a\n</i>");
        row("bold across lines", "<b>a\nb</b>", "<b>a\nb</b>");
        // The literals are split before d because a hex escape takes in every hex digit that
        // follows it, and d is one.
        row("characters beyond Windows-1252",
            "\xC5\x81\xC3\xB3"
            "d\xC5\xBA <u>\xE4\xB8\xAD \xF0\x9F\x98\x80</u> \xE2\x82\xAC",
            "\xC5\x81\xC3\xB3"
            "d\xC5\xBA <u>\xE4\xB8\xAD \xF0\x9F\x98\x80</u> \xE2\x82\xAC");
        // A near miss is ordinary text: a space inside a tag or the slash in the rule tag keeps it
        // from being recognised, and it comes back unchanged.
        row("broken tags as typed", "<b x</ b><hr/>", "<b x</ b><hr/>");
        row("empty", "", "");
    }

    void storedTextsComeBack()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, back);
        QTextEdit edit;
        // Loading has to replace this text; if it appended, every row would fail.
        edit.setPlainText("old content");
        LoadMarkupIntoRichEdit(&edit, std::string_view(stored.constData(), stored.size()));
        QCOMPARE(Q(RichEditToMarkup(&edit)), QString::fromUtf8(back));
        // Loading must not be an undo step, or the user could undo back to the content of a
        // previous text.
        QVERIFY(!edit.document()->isUndoAvailable());
        // Typing at the start has no style.
        QVERIFY(edit.currentCharFormat().fontWeight() < QFont::DemiBold);
        QVERIFY(!edit.currentCharFormat().fontItalic());
    }

    void loadedTextShowsItsFormatting()
    {
        QTextEdit edit;
        LoadMarkupIntoRichEdit(&edit, "n <b>b</b> <I>i</I> <u>u</u>");
        QCOMPARE(edit.toPlainText(), QString("n b i u"));
        // A cursor reports the format of the character before it, hence the + 1. In "n b i u" the
        // letters stand at 0, 2, 4 and 6 and the spaces between them at 1, 3 and 5.
        const auto formatAt = [&](int position) {
            QTextCursor cursor(edit.document());
            cursor.setPosition(position + 1);
            return cursor.charFormat();
        };
        QVERIFY(formatAt(0).fontWeight() < QFont::DemiBold);
        QVERIFY(formatAt(2).fontWeight() >= QFont::DemiBold);
        QVERIFY(formatAt(4).fontItalic());
        QVERIFY(formatAt(6).fontUnderline());
        // Position 5 is the space right after the italic letter, so this shows that the style
        // stops at its closing tag.
        QVERIFY(!formatAt(5).fontItalic());
    }

    // What the user does with the control comes back as tags.
    void userFormattingBecomesTags()
    {
        QTextEdit edit;
        LoadMarkupIntoRichEdit(&edit, "plain bold italic under rest");
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        // Merging changes only the properties set in the given format, so each of the three words
        // gains one style and keeps the rest of its look.
        Select(edit, "bold").mergeCharFormat(bold);
        QTextCharFormat italic;
        italic.setFontItalic(true);
        Select(edit, "italic").mergeCharFormat(italic);
        QTextCharFormat underline;
        underline.setFontUnderline(true);
        Select(edit, "under").mergeCharFormat(underline);
        QCOMPARE(Q(RichEditToMarkup(&edit)),
                 QString("plain <b>bold</b> <i>italic</i> <u>under</u> rest"));

        // Bold from a point to the end is closed once, at the end.
        QTextCursor cursor = Select(edit, "rest");
        // The search left the anchor before "rest", so keeping it makes the selection run from
        // there to the end of the document.
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(bold);
        QTextCursor end(edit.document());
        end.movePosition(QTextCursor::End);
        // The line feed starts a new paragraph. Bold continues on both sides of it, so no closing
        // and reopening pair may appear at the break.
        end.insertText("\nmore", bold);
        QCOMPARE(Q(RichEditToMarkup(&edit)),
                 QString("plain <b>bold</b> <i>italic</i> <u>under</u> <b>rest\nmore</b>"));
    }

    // Tags typed as text count: an opening one is closed at the end, a
    // surplus closing one stays; a picture pasted into the control is no text.
    void typedTagsAndObjects()
    {
        QTextEdit edit;
        LoadMarkupIntoRichEdit(&edit, "a");
        QTextCursor cursor(edit.document());
        cursor.movePosition(QTextCursor::End);
        // Both tags go in as plain characters. The opening one keeps its capital letter on the way
        // back, while the closing one added at the end is written in lower case.
        cursor.insertText(" </i> <B>x ");
        QImage image(2, 2, QImage::Format_RGB32);
        edit.document()->addResource(QTextDocument::ImageResource, QUrl("pic"), image);
        // A picture occupies one placeholder character in the document. The expected text has
        // nothing between "x " and the emoji, so that character must be left out without harming
        // the surrogate pair after it.
        cursor.insertImage("pic");
        cursor.insertText(QString::fromUtf8("\xF0\x9F\x98\x80"));
        QCOMPARE(Q(RichEditToMarkup(&edit)), QString::fromUtf8("a </i> <B>x \xF0\x9F\x98\x80</b>"));
    }

    void rtfFragmentsShowInTheFixedDocument()
    {
        QTextEdit edit;
        edit.setPlainText("old");
        // One space after a control word only ends that word. Of the two spaces after \b0 the
        // second is therefore text, which gives the single space before the rule line.
        ShowRtfInRichEdit(&edit, WrapInColour(TextToRtf("Ann {\xC3\xA9}"), MarkupRtf, 2) +
                                     " \\b x\\b0  " + std::string(RtfRuleLine));
        QCOMPARE(edit.toPlainText(),
                 QString::fromUtf8("Ann {\xC3\xA9} x ========================"));
        QTextCursor cursor(edit.document());
        // Position 1 reports the format of the first character, the A of "Ann".
        cursor.setPosition(1);
        QCOMPARE(cursor.charFormat().foreground().color(), QColor(255, 0, 0));
        QCOMPARE(cursor.charFormat().fontPointSize(), 8.0);
        // The cursor has to be back at the start after loading, not behind the inserted text.
        QCOMPARE(edit.textCursor().position(), 0);
        ShowRtfInRichEdit(&edit, "second");
        QCOMPARE(edit.toPlainText(), QString("second"));
        // A null control is accepted by all three functions: the first two do nothing, and reading
        // gives an empty string.
        ShowRtfInRichEdit(nullptr, "x");
        LoadMarkupIntoRichEdit(nullptr, "x");
        QCOMPARE(RichEditToMarkup(nullptr), std::string());
    }

    // The pane shows fragments and loads nothing from outside: no link
    // opens, no resource is read, not even a file that exists.
    void paneLoadsNothing()
    {
        QTemporaryDir folder;
        // The picture really exists on disk, so the empty results below cannot come from a missing
        // file.
        const QString picture = folder.filePath("p.png");
        QImage(4, 4, QImage::Format_RGB32).save(picture);
        const QUrl pictureUrl = QUrl::fromLocalFile(picture);

        RtfPane pane;
        QVERIFY(pane.isReadOnly());
        QVERIFY(!pane.openLinks());
        QVERIFY(!pane.openExternalLinks());
        pane.ShowRtf("{\\field{\\*\\fldinst HYPERLINK \"" + pictureUrl.toString().toStdString() +
                     "\"}{\\fldrslt see}}");
        QCOMPARE(pane.toPlainText(), QString("see"));
        // The resource is asked for in two ways, directly from the pane and through its document,
        // which turns to the widget that owns it for what it does not hold.
        QVERIFY(!pane.loadResource(QTextDocument::ImageResource, pictureUrl).isValid());
        QVERIFY(!pane.document()->resource(QTextDocument::ImageResource, pictureUrl).isValid());
        // Navigating by code is a separate route from clicking a link, so it is tried as well, and
        // the document must still hold no picture afterwards.
        pane.setSource(pictureUrl);
        QVERIFY(!pane.document()->resource(QTextDocument::ImageResource, pictureUrl).isValid());
    }
};

KESTRIN_QTEST_MAIN(RichEditTest)
#include "rich_edit_test.moc"
