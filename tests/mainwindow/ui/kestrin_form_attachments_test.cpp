// The Attachments tabs of the main window's pages over a folder of real
// files.

#include "mainwindow/attachment_lists.h"
#include "mainwindow/ui/attachment_commands.h"
#include "mainwindow/ui/attachments_tab.h"
#include "mainwindow/ui/family_page.h"
#include "mainwindow/ui/kestrin_form.h"
#include "mainwindow/ui/person_page.h"
#include "model/file_utils.h"
#include "model/go_to_kinds.h"
#include "support/main_form_hooks.h"
#include "support/qtest_registry.h"
#include "support/scripted_messages.h"
#include "support/services_in_use.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"
#include "support/widget_controls.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QTabWidget>
#include <QTableView>
#include <QUrl>
#include <QtTest>

#include <sys/stat.h>

using namespace kestrin;
namespace fs = std::filesystem;

namespace {

QString Q(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

// Hands the main window a drop of the URLs. (Without a drag in progress
// the application does not deliver a drop event, so the window's own event
// handler takes it.)
void Drop(TKestrinForm& form, const QList<QUrl>& urls)
{
    // The event keeps only a pointer to this object, so the data is declared before the event and
    // lives until the handler has returned.
    QMimeData data;
    data.setUrls(urls);
    QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // QWidget and its subclasses declare event() protected, while QObject has it public. The cast
    // gets past the access check, and the virtual call still reaches the form's own handler.
    static_cast<QObject&>(form).event(&event);
}

} // namespace

// Each test gets its own temporary folder, a database file with John Smith, Mary Jones and their
// family, and a form that has loaded that file. John owns six attachments, chosen so that each
// behaves differently: two good pictures, a text file, a named pipe, a file that does not exist
// and a path from another system. The tests drive the tabs through their widgets and commands and
// then check the rows, the store and the Modified flag.
class KestrinFormAttachmentsTest : public QObject
{
    Q_OBJECT

    fs::path home_;
    fs::path files_;
    fs::path databaseFile_;
    std::unique_ptr<ScriptedMessages> messages_;
    std::unique_ptr<ServicesInUse> services_;
    std::unique_ptr<Database> db_;
    std::unique_ptr<TKestrinForm> form_;

    // The form is made anew for each test, so these accessors look things up at each call and keep
    // no reference from one test to the next.
    TKestrinForm& Form() { return *form_; }
    AttachmentsTab& PersonTab() { return form_->PersonAttachments(); }
    AttachmentsTab& FamilyTab() { return form_->FamilyAttachments(); }
    AttachmentCommands& Commands() { return *form_->findChild<AttachmentCommands*>(); }

    // Brings the person page to the front first and then its Attachments tab sheet. Tests call
    // this before they select rows or run the person's attachment commands.
    void ShowPersonAttachmentsTab()
    {
        form_->ShowPersonPanel();
        auto* tabs = Control<QTabWidget>(form_->PersonPanel(), "PageControl_Personal");
        tabs->setCurrentWidget(Control<QWidget>(form_->PersonPanel(), "P_AttachTabSheet"));
    }
    // The captions of the person's rows, with "*" after a tagged one.
    QStringList PersonRows()
    {
        QStringList rows;
        for (const GenAttach* row : PersonTab().Model().Rows())
            rows << QString::fromStdString(FileNamePart(row->Filename)) +
                        (IsTaggedForReports(*row) ? "*" : "");
        return rows;
    }
    // Finds the row by the last part of its path and uses its index in the model's rows as the row
    // of the list. When no row matches, QFAIL records the failure but returns only from this
    // helper, so the calling test runs on to its next line.
    void SelectPersonRow(const QString& name)
    {
        const auto& rows = PersonTab().Model().Rows();
        for (size_t i = 0; i < rows.size(); ++i) {
            if (QString::fromStdString(FileNamePart(rows[i]->Filename)) == name) {
                PersonTab().List()->selectRow(static_cast<int>(i));
                return;
            }
        }
        QFAIL("no such row");
    }

  private slots:
    void init()
    {
        home_ = UseTempHome("kestrin-attach-form");
        files_ = home_ / "files";
        fs::create_directories(files_);
        QImage picture(80, 60, QImage::Format_RGB32);
        // A new QImage has undefined pixels, so it is filled before it is saved.
        picture.fill(Qt::darkBlue);
        QVERIFY(picture.save(Q(files_ / "tiny.png"), "PNG"));
        QVERIFY(picture.save(Q(files_ / "photo.jpg"), "JPEG"));
        WriteBytes(files_ / "notes.txt", "plain text\n");
        // A named pipe that looks like a picture. Opening one to read normally blocks until
        // something writes to it, so code that took it for a plain file could hang the test
        // instead of failing it.
        QCOMPARE(::mkfifo((files_ / "pipe.png").c_str(), 0600), 0);

        databaseFile_ = home_ / "family.kvx";
        {
            // The blocks set the order: the edit ends before the save, and the source database is
            // gone before the form opens the file.
            Database source;
            {
                EditScope scope(source);
                StoreBuilder b(scope.Store());
                const RecordId john = b.Man("John", "Smith");
                b.Family(john, b.Woman("Mary", "Jones"));
                // The order of these calls is the order of the rows, and tests count on it: row 0
                // is tiny.png and row 4 is gone.jpg. notes.txt is the one attachment without a
                // Fileinfo.
                b.Attachment(john, (files_ / "tiny.png").string()).Fileinfo = "image/png";
                b.Attachment(john, (files_ / "photo.jpg").string()).Fileinfo = "image/jpeg";
                b.Attachment(john, (files_ / "notes.txt").string());
                b.Attachment(john, (files_ / "pipe.png").string()).Fileinfo = "image/png";
                // This file is never created, though its folder exists. That makes it the one
                // entry the cleanup command may remove.
                b.Attachment(john, (files_ / "gone.jpg").string()).Fileinfo = "image/jpeg";
                // Neither the file nor its folder can be reached here, so its absence proves
                // nothing, and cleanup has to keep the entry.
                b.Attachment(john, "C:\\Family\\far.jpg").Fileinfo = "image/jpeg";
            }
            QVERIFY(source.SaveAs(databaseFile_).Ok());
        }
        db_ = std::make_unique<Database>();
        // The form opens the file from its argument list, so the tests start with a loaded
        // database and not one filled in memory.
        form_ = std::make_unique<TKestrinForm>(
            *db_, std::vector<std::string>{databaseFile_.string()}, QuietHooks());
        form_->resize(1000, 700);
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        // After the window, which hands the database its own message boxes.
        messages_ = std::make_unique<ScriptedMessages>();
        services_ = std::make_unique<ServicesInUse>(*db_, *messages_);
        // Tests read Modified to learn whether a command changed something, so it has to start out
        // false.
        db_->SetModified(false);
    }
    void cleanup()
    {
        // The services were built on the database and the messages, and the form on the database,
        // so the users go first and the database last. The folder is removed once nothing works on
        // its files.
        services_.reset();
        messages_.reset();
        form_.reset();
        db_.reset();
        fs::remove_all(home_);
    }

    void listsTheOwnersAttachments()
    {
        ShowPersonAttachmentsTab();
        QCOMPARE(PersonRows(), QStringList({"tiny.png", "photo.jpg", "notes.txt", "pipe.png",
                                            "gone.jpg", "far.jpg"}));
        // With no row selected there is nothing to act on, so the four buttons that need an
        // attachment have to be disabled.
        QCOMPARE(PersonTab().Selected(), nullptr);
        for (const char* role : {"Detach", "Open", "Edit", "Tag"})
            QVERIFY(!PersonTab().Button(role)->isEnabled());
        const QString tip =
            PersonTab().Model().data(PersonTab().Model().index(0, 0), Qt::ToolTipRole).toString();
        QCOMPARE(tip, Q(files_ / "tiny.png") + "\nFile type: image/png");
        // The type is read now: a file that is gone shows only its path.
        QCOMPARE(
            PersonTab().Model().data(PersonTab().Model().index(4, 0), Qt::ToolTipRole).toString(),
            Q(files_ / "gone.jpg"));
    }

    void previewAndThumbnailFollowTheSelection()
    {
        ShowPersonAttachmentsTab();
        QLabel* preview = PersonTab().PreviewImage();
        QLabel* thumb = PersonTab().Thumbnail();
        // The preview and the Tag button follow different rules. A picture shows only if the file
        // can be read as one, while pipe.png and gone.jpg stay taggable although they show
        // nothing. Rows with and without a picture alternate at the start, so a pixmap left over
        // from tiny.png would be noticed at notes.txt.
        struct
        {
            const char* row;
            bool shown;
            bool taggable;
        } cases[] = {{"tiny.png", true, true},
                     {"notes.txt", false, false},
                     {"photo.jpg", true, true},
                     {"pipe.png", false, true},
                     {"gone.jpg", false, true}};
        for (const auto& c : cases) {
            SelectPersonRow(c.row);
            QCOMPARE(preview->pixmap().isNull(), !c.shown);
            QCOMPARE(thumb->pixmap().isNull(), !c.shown);
            QVERIFY(PersonTab().Button("Open")->isEnabled());
            QCOMPARE(PersonTab().Button("Tag")->isEnabled(), c.taggable);
        }
        // Clearing the selection has to empty the preview as well, not leave the last picture
        // standing.
        PersonTab().List()->clearSelection();
        QVERIFY(preview->pixmap().isNull());
        QVERIFY(!PersonTab().Button("Detach")->isEnabled());
    }

    void droppedFilesGoToTheAttachmentsTabOnly()
    {
        Form().ShowFamilyPanel();
        auto* tabs = Control<QTabWidget>(Form().FamilyPanel(), "PageControl_Family");
        // The page must start on another tab, or the first drop would not test the refusal.
        QVERIFY(tabs->currentWidget() !=
                Control<QWidget>(Form().FamilyPanel(), "F_AttachTabSheet"));
        const RecordId family = db_->CurrentFamilyId();
        QVERIFY(family != 0);
        // Four URLs, of which the web address is no local file and has to be skipped, so three
        // attachments are expected.
        const QList<QUrl> urls = {QUrl::fromLocalFile(Q(files_ / "tiny.png")),
                                  QUrl::fromLocalFile(Q(files_ / "notes.txt")),
                                  QUrl("https://example.org/a.png"),
                                  QUrl::fromLocalFile(Q(files_ / "photo.jpg"))};
        Drop(Form(), urls);
        QCOMPARE(db_->Store().FamilyAttachments.Count(family), 0u);
        QVERIFY(!db_->Modified());

        tabs->setCurrentWidget(Control<QWidget>(Form().FamilyPanel(), "F_AttachTabSheet"));
        Drop(Form(), urls);
        QCOMPARE(db_->Store().FamilyAttachments.Count(family), 3u);
        QCOMPARE(FamilyTab().Model().rowCount(), 3);
        // The type is worked out while attaching: tiny.png gets image/png, and the text file gets
        // an empty Fileinfo.
        QCOMPARE(FamilyTab().Model().At(0)->Fileinfo, std::string("image/png"));
        QCOMPARE(FamilyTab().Model().At(1)->Fileinfo, std::string(""));
        // The skipped web address leaves no gap: photo.jpg was fourth in the drop and is third in
        // the list, at index 2.
        QCOMPARE(FamilyTab().Model().At(2)->Filename, (files_ / "photo.jpg").string());
        QVERIFY(FamilyTab().Model().At(2)->IsFamilyAttachment());
        QVERIFY(db_->Modified());
    }

    void tagMovesAndRefusesNonPictures()
    {
        ShowPersonAttachmentsTab();
        SelectPersonRow("tiny.png");
        Commands().PF_TagPix4ReportClick();
        // Only one of the two pictures may carry the tag, so tagging photo.jpg takes it away from
        // tiny.png.
        SelectPersonRow("photo.jpg");
        Commands().PF_TagPix4ReportClick();
        QCOMPARE(PersonRows().mid(0, 2), QStringList({"tiny.png", "photo.jpg*"}));
        QVERIFY(db_->Modified());
        SelectPersonRow("notes.txt");
        Commands().PF_TagPix4ReportClick();
        // A count of one also shows that the two earlier tag commands raised no message.
        QCOMPARE(messages_->Messages().size(), size_t(1));
        QVERIFY(messages_->LastText().find("only JPEG, GIF, PNG and BMP") != std::string::npos);
        // Tagging a tagged picture removes the tag. This also proves that the refusal left the tag
        // alone: had it been cleared, this click would set it again and the row would read
        // "photo.jpg*".
        SelectPersonRow("photo.jpg");
        Commands().PF_TagPix4ReportClick();
        QCOMPARE(PersonRows().mid(0, 2), QStringList({"tiny.png", "photo.jpg"}));
    }

    void detachOnlyOnYes_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("detached");
        QTest::newRow("yes") << int(MrYes) << true;
        QTest::newRow("no") << int(MrNo) << false;
        // Closing the box without an answer has to count as No.
        QTest::newRow("box closed") << int(MrCancel) << false;
    }
    void detachOnlyOnYes()
    {
        QFETCH(int, answer);
        QFETCH(bool, detached);
        ShowPersonAttachmentsTab();
        SelectPersonRow("photo.jpg");
        // The answer is set before the command, because the command asks its question while it
        // runs.
        messages_->Answer(answer);
        Commands().P_AttachDetachSpeedButtonClick();
        QCOMPARE(messages_->LastText(), std::string("Do you want to detach photo.jpg?"));
        QCOMPARE(PersonRows().contains("photo.jpg"), !detached);
        // Six attachments at the start, so Yes leaves five, and No or a closed box leaves six.
        QCOMPARE(db_->Store().PersonalAttachments.Count(db_->CurrentPersonId()),
                 detached ? 5u : 6u);
        QCOMPARE(db_->Modified(), detached);
        // Detaching removes only the record; the file stays on disk whatever the answer.
        QVERIFY(fs::exists(files_ / "photo.jpg"));
    }

    // The attachment list's "Display": the owner's page with the
    // attachment selected on its Attachments tab.
    void displayShowsTheAttachmentOnItsPage()
    {
        // The file holds a single family, so the first entry is the one wanted.
        const RecordId family = db_->Store().Families.Items().begin()->first;
        const GenAttach* added =
            kestrin::AddFamilyAttachmentFile(*db_, files_ / "photo.jpg", family);
        QVERIFY(added != nullptr);
        // Starts from the person page, so that GoToRecord has to change the page. Tag() is 2 with
        // the family page in front and 1 with the person page.
        ShowPersonAttachmentsTab();
        QVERIFY(Form().GoToRecord({FamilyAttachRecord, added}));
        QCOMPARE(Form().Tag(), 2);
        QVERIFY(FamilyTab().TabActive());
        QCOMPARE(FamilyTab().Selected(), added);

        // Taken by address from the store, because Selected() is compared by pointer and a copy of
        // the record would not match.
        const GenAttach* photo = PersonTab().Model().Rows().empty()
                                     ? nullptr
                                     : &db_->Store().PersonalAttachments.begin()->second;
        QVERIFY(Form().ShowAttachmentOnPage(photo, false));
        QCOMPARE(Form().Tag(), 1);
        QCOMPARE(PersonTab().Selected(), photo);
    }

    void cleanupAsksAndKeepsUnreachableFolders()
    {
        ShowPersonAttachmentsTab();
        messages_->Answer(MrNo);
        Commands().P_AttachCleanupSpeedButtonClick();
        // Only gone.jpg counts as missing, so the question speaks of 1 attachment.
        QVERIFY(messages_->LastText().find('1') != std::string::npos);
        QCOMPARE(PersonRows().size(), 6);
        QVERIFY(!db_->Modified());

        messages_->Answer(MrYes);
        Commands().P_AttachCleanupSpeedButtonClick();
        QCOMPARE(PersonRows(),
                 QStringList({"tiny.png", "photo.jpg", "notes.txt", "pipe.png", "far.jpg"}));
        QVERIFY(db_->Modified());

        // Nothing left to remove: no question.
        messages_->Clear();
        // The removal above set the flag, so it is cleared to show that a cleanup with nothing to
        // do leaves it false.
        db_->SetModified(false);
        Commands().P_AttachCleanupSpeedButtonClick();
        QVERIFY(messages_->Messages().empty());
        QVERIFY(!db_->Modified());
    }
};

// The moc file is included at the end because the Q_OBJECT class is defined in this source file
// and not in a header.
KESTRIN_QTEST_MAIN(KestrinFormAttachmentsTest)
#include "kestrin_form_attachments_test.moc"
