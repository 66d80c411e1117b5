/*
 * Checks how a link is found at the text cursor of an edit control, what reaches the opener for
 * it, and how saved window positions are brought back on screen. GetLinkAtCaret reports the start
 * and text of the link, while OpenLinkAtCaret also selects it and passes it to an Opener.
 * RecordingOpener stands in for the desktop, so nothing is really opened and an empty list means
 * that the text was turned down.
 */
#include "model/opener.h"
#include "model/ui/link_at_caret.h"
#include "model/ui/screen_clamp.h"
#include "support/qtest_registry.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QtTest>

#include <unistd.h>

#include <fstream>

using namespace kestrin;

namespace {

// Notes each request with a prefix for its kind, so a test can tell a file from an address.
// Returning true makes the caller believe that the opening worked.
class RecordingOpener final : public Opener
{
  public:
    bool OpenFile(const std::filesystem::path& path) override
    {
        Opened << "file " + QString::fromStdString(path.string());
        return true;
    }
    bool OpenUrl(std::string_view url) override
    {
        Opened << "url " + QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size()));
        return true;
    }
    bool StartProgram(const std::filesystem::path&, const std::vector<std::string>&) override
    {
        Opened << "run";
        return true;
    }
    QStringList Opened;
};

// Q_OBJECT gives this class a meta-object and class name of its own; without it Qt would report it
// as a plain QLineEdit.
class DerivedLineEdit : public QLineEdit
{
    Q_OBJECT
};

} // namespace

class LinkAtCaretTest : public QObject
{
    Q_OBJECT

  private slots:
    void lineEditWordIsSelectedAndOpened()
    {
        QLineEdit edit("Site (https://example.org/a). Thanks");
        edit.setCursorPosition(12);
        QString link;
        // The caret at 12 is inside the address, which starts at 6, just after the bracket. The
        // closing bracket and full stop behind it are not part of the link.
        QCOMPARE(GetLinkAtCaret(&edit, link), 6);
        QCOMPARE(link, QString("https://example.org/a"));

        RecordingOpener opener;
        OpenLinkAtCaret(&edit, opener);
        QCOMPARE(opener.Opened, QStringList{"url https://example.org/a"});
        QCOMPARE(edit.selectionStart(), 6);
        QCOMPARE(edit.selectedText(), QString("https://example.org/a"));
    }

    void emailAddressGetsMailto()
    {
        QPlainTextEdit edit;
        edit.setPlainText("Write to\nann@example.org, or not");
        QTextCursor cursor = edit.textCursor();
        // The line break counts as one position, so the address starts at 9 and 12 is its @ sign.
        // Only the opened address gains the mailto: prefix; the selection covers the text as
        // written, without the comma.
        cursor.setPosition(12);
        edit.setTextCursor(cursor);
        RecordingOpener opener;
        OpenLinkAtCaret(&edit, opener);
        QCOMPARE(opener.Opened, QStringList{"url mailto:ann@example.org"});
        QCOMPARE(edit.textCursor().selectedText(), QString("ann@example.org"));
    }

    void selectionWinsAndCharactersBeyondTheBmpCount()
    {
        QTextEdit edit;
        edit.setPlainText(
            QString::fromUtf8("\xF0\x9F\x8C\xB3 tree http://x.org/\xF0\x9F\x8C\xB3 end"));
        QTextCursor cursor = edit.textCursor();
        cursor.setPosition(10);
        edit.setTextCursor(cursor);
        QString link;
        const int start = GetLinkAtCaret(&edit, link);
        QCOMPARE(link, QString::fromUtf8("http://x.org/\xF0\x9F\x8C\xB3"));
        QCOMPARE(start, 8); // UTF-16 offset: the tree is two code units

        cursor.setPosition(3);
        // Positions 3 to 7 cover "tree". The cursor ends right before the address, but a selection
        // is taken as it stands and the search around the caret is not used.
        cursor.setPosition(7, QTextCursor::KeepAnchor);
        edit.setTextCursor(cursor);
        RecordingOpener opener;
        OpenLinkAtCaret(&edit, opener); // "tree" is no address: nothing opens
        QVERIFY(opener.Opened.isEmpty());
    }

    void commandsAndProgramsAreNeverOpened()
    {
        // The process id keeps test runs going on at the same time from sharing the file. It has
        // to exist and be executable, so that the path names a real program and not merely a
        // missing file.
        const QString script = QDir::temp().filePath(QString("kestrin_link_%1.sh").arg(getpid()));
        std::ofstream(script.toStdString()) << "#!/bin/sh\n";
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        RecordingOpener opener;
        for (const QString& text :
             {QString("$(reboot)"), QString("`id`;ls"), script, QString("javascript:x")}) {
            QLineEdit edit(text);
            edit.selectAll();
            OpenLinkAtCaret(&edit, opener);
        }
        QFile::remove(script);
        QVERIFY(opener.Opened.isEmpty());
    }

    void otherControlsAreIgnored()
    {
        DerivedLineEdit edit;
        edit.setText("http://example.org");
        edit.setCursorPosition(3);
        QString link;
        QCOMPARE(GetLinkAtCaret(&edit, link), -1);
        RecordingOpener opener;
        OpenLinkAtCaret(&edit, opener);
        QVERIFY(opener.Opened.isEmpty());
        // A null control has to be accepted quietly; the check is simply that the call returns.
        OpenLinkAtCaret(nullptr, opener);
    }

    void savedPositionsComeBackOnScreen()
    {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // The limit is 16 pixels from the far edge: on a screen 1920 wide, 1904 is kept, while
        // 1905 is replaced by the middle, 960. Negative positions are left alone, as the last line
        // shows for the top.
        QCOMPARE(ClampLeftToScreen(screen.width() - 16), screen.width() - 16);
        QCOMPARE(ClampLeftToScreen(screen.width() - 15), screen.width() / 2);
        QCOMPARE(ClampTopToScreen(screen.height() + 400), screen.height() / 2);
        QCOMPARE(ClampTopToScreen(-30), -30);
    }
};

// The .moc file is included after this because the Q_OBJECT classes are defined in a source file,
// so their generated code has to be compiled together with them.
KESTRIN_QTEST_MAIN(LinkAtCaretTest)
#include "link_at_caret_test.moc"
