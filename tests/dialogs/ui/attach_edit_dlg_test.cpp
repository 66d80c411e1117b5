/*
 * Drives the dialog that edits an attachment's detail text, through its own controls. A test puts
 * an attachment into Edited, shows the dialog and closes it with OK or Cancel; after OK, Edited
 * holds the new text, and Changed and the database tell whether anything differed. The people and
 * one attachment are stored once for the whole class, and the modified mark is cleared before each
 * test. The last test also runs the people picker from inside the dialog.
 */
#include "dialogs/ui/attach_edit_dlg.h"
#include "model/database.h"
#include "pickers/ui/pick_list_of_people_dlg.h"
#include "support/qtest_registry.h"

#include "support/store_builder.h"
#include "support/test_helpers.h"
#include "support/widget_controls.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <cstdlib>

using namespace kestrin;

class AttachEditDlgTest : public QObject
{
    Q_OBJECT

    Database database;
    const EditorOptions options{};
    RecordId ann = 0, bob = 0, cay = 0, family = 0;
    // Points into the database's own store, so it holds only as long as the contents are not
    // replaced and this attachment is not removed.
    const GenAttach* photo = nullptr;

    // Edited is set before show because the dialog fills its controls from it at that point.
    // Waiting for exposure lets the focus checks that follow see a window really on screen.
    void Open(TAttachEditDlg& dialog, const GenAttach& attachment)
    {
        dialog.Edited = attachment;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    }

  private slots:
    void initTestCase()
    {
        static const std::string home = UseTempHome("kestrin-attach-edit").string();
        RecordStore fresh;
        StoreBuilder b(fresh);
        ann = b.Woman("Ann", "Lee");
        bob = b.Man("Bob", "Lee");
        cay = b.Woman("Cay", "Lee");
        family = b.Family(bob, ann);
        GenAttach& attachment = b.Attachment(ann, "/home/ann/photos/mill.jpg");
        attachment.Fileinfo = "image/jpeg";
        attachment.Detail = "first\nsecond";
        database.ReplaceContents(fresh);
        // Taken after ReplaceContents, because the pointer must refer to the database's record and
        // not to the one in the local store.
        photo = &database.Store().PersonalAttachments.Range(ann).begin()->second;
    }
    // Qt Test runs this before every test function, so a modified mark left by one test cannot
    // reach the next.
    void init() { database.SetModified(false); }

    void showsTheAttachmentAndStoresLineFeeds()
    {
        TAttachEditDlg dialog(database, options);
        GenAttach stored;
        stored.ReferenceID = ann;
        stored.Filename = "/home/ann/photos/mill.jpg";
        stored.Fileinfo = "image/jpeg";
        // The stored text has CR LF line ends, while the memo and the saved detail use line feeds
        // alone.
        stored.Detail = "first\r\nsecond";
        Open(dialog, stored);
        QCOMPARE(Control<QPlainTextEdit>(dialog, "AttachEditMemo")->toPlainText(),
                 QString("first\nsecond"));
        QCOMPARE(Control<QLabel>(dialog, "FilenameMemo")->text(),
                 QString("Filename: mill.jpg\nFiletype: image/jpeg\nLocation: /home/ann/photos"));
        QVERIFY(Control<QGroupBox>(dialog, "AttachGroupBox")->title().contains("Ann"));
        QVERIFY(dialog.focusWidget() == Control<QPlainTextEdit>(dialog, "AttachEditMemo"));
        QVERIFY(Control<QToolButton>(dialog, "PickPersonButton")->isEnabled());

        Control<QPushButton>(dialog, "OKBtn")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.Edited.Detail, std::string("first\nsecond"));
        // Turning the line ends into line feeds does not count as an edit, so OK on an untouched
        // text leaves the database unmodified.
        QVERIFY(!dialog.Changed());
        QVERIFY(!database.Modified());
    }

    void unassignedOwnerAndUntypedFile()
    {
        TAttachEditDlg dialog(database, options);
        GenAttach loose;
        // No owner is set, which gives the title "Unassigned", and without a file type that line
        // is left out. The path has backslashes and must still be split into name and folder.
        loose.Filename = "C:\\Scans\\letter.doc";
        Open(dialog, loose);
        QCOMPARE(Control<QGroupBox>(dialog, "AttachGroupBox")->title(), QString("Unassigned"));
        QCOMPARE(Control<QLabel>(dialog, "FilenameMemo")->text(),
                 QString("Filename: letter.doc\nLocation: C:\\Scans"));
        // An edited detail marks the database modified.
        Control<QPlainTextEdit>(dialog, "AttachEditMemo")->setPlainText("new\nlines");
        Control<QPushButton>(dialog, "OKBtn")->click();
        QVERIFY(dialog.Changed());
        QVERIFY(database.Modified());
        QCOMPARE(dialog.Edited.Detail, std::string("new\nlines"));
    }

    void cancelKeepsEdited()
    {
        TAttachEditDlg dialog(database, options);
        Open(dialog, *photo);
        Control<QPlainTextEdit>(dialog, "AttachEditMemo")->setPlainText("thrown away");
        Control<QPushButton>(dialog, "CancelBtn")->click();
        // The typed text stays in the memo only; Edited is written on OK.
        QCOMPARE(dialog.Edited.Detail, photo->Detail);
        QVERIFY(!database.Modified());
    }

    // Alt+P works with the focus on OK: the chosen names go in at the memo's
    // caret, in id order, each followed by a blank.
    void altPInsertsNamesAtTheCaret()
    {
        TAttachEditDlg dialog(database, options);
        GenAttach attachment = *photo;
        // Position 6 lies between the blank and the full stop, so an insertion at either end of
        // the text would be noticed.
        attachment.Detail = "Seen: .";
        Open(dialog, attachment);
        auto* memo = Control<QPlainTextEdit>(dialog, "AttachEditMemo");
        // textCursor returns a copy, so the moved caret must be handed back to the memo.
        QTextCursor caret = memo->textCursor();
        caret.setPosition(6);
        memo->setTextCursor(caret);
        auto* ok = Control<QPushButton>(dialog, "OKBtn");
        ok->setFocus();
        // The button follows the focus and is off while OK has it; the shortcut must work all the
        // same.
        QVERIFY(!Control<QToolButton>(dialog, "PickPersonButton")->isEnabled());

        bool picked = false;
        // Queued before the key press, because the picker is modal and keyClick does not return
        // until it is closed. The timer fires in the picker's own event loop and operates it from
        // there.
        QTimer::singleShot(0, &dialog, [&] {
            auto* picker = qobject_cast<TPickListOfPeopleDlg*>(QApplication::activeModalWidget());
            QVERIFY(picker != nullptr);
            QCOMPARE(picker->Mode, 13);
            auto* list = Control<QTableView>(*picker, "PeopleListView");
            list->selectAll();
            Control<QPushButton>(*picker, "OKBtn")->click();
            picked = true;
        });
        QTest::keyClick(ok, Qt::Key_P, Qt::AltModifier);
        // A failed check inside the lambda leaves only the lambda, so this flag shows whether it
        // ran to its end.
        QVERIFY(picked);
        QCOMPARE(memo->toPlainText(), QString("Seen: Lee, Ann Lee, Bob Lee, Cay ."));
        // Each name with its comma and trailing blank, such as "Lee, Ann ", has 9 characters;
        // three make 27, and the caret ends behind them at 33.
        QCOMPARE(memo->textCursor().position(), 6 + 27);
    }
};

KESTRIN_QTEST_MAIN(AttachEditDlgTest)
#include "attach_edit_dlg_test.moc"
