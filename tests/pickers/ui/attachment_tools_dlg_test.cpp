// The attachment list, the multiple-attachment window and the locator over
// a folder of real files.

#include "model/database.h"
#include "pickers/ui/attach_locate_dlg.h"
#include "pickers/ui/multi_attach_dlg.h"
#include "pickers/ui/pick_list_of_attach_dlg.h"
#include "pickers/ui/pick_list_of_people_dlg.h"
#include "support/qtest_registry.h"
#include "support/scripted_messages.h"
#include "support/shell_link_builder.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"
#include "support/widget_controls.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <sys/stat.h>

using namespace kestrin;
namespace fs = std::filesystem;

namespace {

// Qt's image and URL calls take a QString, while the test keeps its paths as filesystem paths.
QString Q(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

// A progress window whose user has pressed Abort.
struct AbortingProgress final : Progress
{
    void Start(std::string_view, int, bool) override {}
    void SetText(std::string_view) override {}
    void SetPosition(int) override {}
    // True from the first question on, so a search that asks has to give up without a result.
    bool Aborted() const override { return true; }
    void Finish() override {}
};

} // namespace

// Qt Test runs init before and cleanup after each of the test slots, so each test gets a new home
// folder and a new database with the same six attachments.
class AttachmentToolsDlgTest : public QObject
{
    Q_OBJECT

    fs::path home_;
    fs::path files_;
    std::unique_ptr<Database> db_;
    RecordId ann_ = 0, bob_ = 0, family_ = 0;

    // Finds a row by its file name, because its position depends on the sort order. The cell shows
    // the name without the folder; -1 means that no row has it.
    long RowNamed(const TPickListOfAttachDlg& list, const std::string& name)
    {
        for (size_t i = 0; i < list.Rows().Count(); ++i) {
            if (list.Rows().CellText(db_->Store(), i, AttachFileColumn) == name)
                return static_cast<long>(i);
        }
        return -1;
    }

  private slots:
    void init()
    {
        home_ = UseTempHome("kestrin-attach-tools");
        files_ = home_ / "files";
        fs::create_directories(files_);
        // Real pictures of known size, since the list test reads their dimensions back from the
        // preview's tool tip.
        QVERIFY(QImage(640, 480, QImage::Format_RGB32).save(Q(files_ / "view.jpg"), "JPEG"));
        QVERIFY(QImage(30, 20, QImage::Format_RGB32).save(Q(files_ / "small.png"), "PNG"));
        WriteBytes(files_ / "notes.txt", "text\n");
        // A FIFO with a picture's name: the ending alone must not lead to a preview or make it
        // count as an existing file.
        QCOMPARE(::mkfifo((files_ / "pipe.jpg").c_str(), 0600), 0);
        db_ = std::make_unique<Database>();
        // The records are built through the store of this scope, which lasts until init returns.
        EditScope scope(*db_);
        StoreBuilder b(scope.Store());
        ann_ = b.Woman("Ann", "Lee");
        bob_ = b.Man("Bob", "Lee");
        family_ = b.Family(bob_, ann_);
        // All four are labelled as JPEG, even the text file, so a preview cannot be decided by the
        // recorded type alone.
        for (const char* name : {"view.jpg", "small.png", "notes.txt", "pipe.jpg"})
            b.Attachment(ann_, (files_ / name).string()).Fileinfo = "image/jpeg";
        // Neither family file exists on disk, which gives the locator something to miss.
        b.Attachment(family_, "/gone/wedding.jpg", true);
        b.Attachment(family_, "/gone/party.jpg", true);
    }
    void cleanup()
    {
        // The database goes first, while the home folder it was created under is still there.
        db_.reset();
        fs::remove_all(home_);
    }

    // Selecting a row loads the preview. A text file, a FIFO and a missing file all have to leave
    // the picture and its tool tip empty, and the tool tip must not keep the size of the row
    // before.
    void listPreviewsPicturesWithTheirSize()
    {
        TPickListOfAttachDlg list(*db_);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QCOMPARE(Control<QLabel>(list, "CountLabel")->text(), QString("6 attachments"));
        QVERIFY(!Control<QPushButton>(list, "A_EditSpeedButton")->isEnabled());
        auto* view = Control<QTableView>(list, "A_AttachListView");
        auto* image = Control<QLabel>(list, "A_DisplayImage");
        struct
        {
            const char* name;
            bool shown;
            const char* hint;
        } cases[] = {{"view.jpg", true, "640 x 480"},
                     {"small.png", true, "30 x 20"},
                     {"notes.txt", false, ""},
                     {"pipe.jpg", false, ""},
                     {"wedding.jpg", false, ""}};
        for (const auto& c : cases) {
            const long row = RowNamed(list, c.name);
            QVERIFY(row >= 0);
            view->selectRow(static_cast<int>(row));
            QCOMPARE(!list.PreviewPicture().isNull(), c.shown);
            QCOMPARE(image->toolTip(), QString(c.hint));
            // Opening stays possible for each of these rows, even where no preview could be made.
            QVERIFY(Control<QPushButton>(list, "A_OpenSpeedButton")->isEnabled());
        }
        // "Display" hands the chosen attachment back.
        view->selectRow(static_cast<int>(RowNamed(list, "party.jpg")));
        // The click closes the window as accepted; the choice is then read from the window object,
        // which still exists.
        Control<QPushButton>(list, "DisplayBtn")->click();
        QCOMPARE(list.result(), int(QDialog::Accepted));
        QVERIFY(list.SelectedAttachment != nullptr);
        QVERIFY(list.SelectedIsFamily);
        QCOMPARE(list.SelectedAttachment->Filename, std::string("/gone/party.jpg"));
    }

    void listSortsByColumnClicks()
    {
        TPickListOfAttachDlg list(*db_);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // Owner order: people first.
        QVERIFY(!list.Rows().Row(0).IsFamily);
        // The first click on the owner column keeps the order the list opened with; only the next
        // one reverses it.
        list.A_AttachListViewColumnClick(0); // the same order again
        QVERIFY(!list.Rows().Row(0).IsFamily);
        list.A_AttachListViewColumnClick(0); // reversed: families first
        QVERIFY(list.Rows().Row(0).IsFamily);
        // Another column starts in ascending order again, and notes.txt is the first of the six
        // names.
        list.A_AttachListViewColumnClick(2);
        QCOMPARE(list.Rows().CellText(db_->Store(), 0, AttachFileColumn), std::string("notes.txt"));
    }

    // Follows files from the drop to the stored attachments: the drop fills the pending list, the
    // people picker fills the target list, and Attach joins each file to each target.
    void multiAttachTakesDroppedFilesAndShortcuts()
    {
        LinkBuilder link;
        // The target is a path that exists on this system, so the resolved shortcut leads to a
        // real picture.
        link.localBase = (files_ / "view.jpg").string();
        WriteBytes(files_ / "Photo.LNK", link.Build());
        WriteBytes(files_ / "broken.lnk", "not a shortcut");

        ScriptedMessages messages;
        // Messages go to the scripted object, so no real box waits for an answer; its replies have
        // to be set before the click that asks.
        db_->UseServices(Services().Use(messages));
        TMultiAttachDlg window(*db_);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Of the four dropped items two are taken. The unreadable shortcut is reported in one
        // message, and the web address is left out without one.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(Q(files_ / "notes.txt")),
                      QUrl::fromLocalFile(Q(files_ / "Photo.LNK")),
                      QUrl::fromLocalFile(Q(files_ / "broken.lnk")),
                      QUrl("https://example.org/x.jpg")});
        window.DropFiles(data);
        QCOMPARE(window.PendingFiles().size(), size_t(2));
        QCOMPARE(window.PendingFiles()[0].Filename, (files_ / "notes.txt").string());
        // The shortcut is replaced by its target, so the attachment will refer to the picture and
        // not to Photo.LNK.
        QCOMPARE(window.PendingFiles()[1].Filename, (files_ / "view.jpg").string());
        QCOMPARE(window.PendingFiles()[1].Fileinfo, std::string("image/jpeg"));
        QCOMPARE(messages.Messages().size(), size_t(1));
        QVERIFY(messages.LastText().find("broken.lnk") != std::string::npos);

        // The file list: names and details in the view's own colour.
        auto* files = Control<QTableView>(window, "AttachmentLV");
        const QAbstractItemModel& fileCells = *files->model();
        QCOMPARE(fileCells.headerData(0, Qt::Horizontal).toString(), QString("Filename"));
        QCOMPARE(fileCells.index(1, 0).data().toString(), QString("view.jpg"));
        // No colour from the model means that the view uses its own, unlike the target list below.
        QVERIFY(!fileCells.index(1, 0).data(Qt::ForegroundRole).isValid());

        // The picture's preview; none for the text file.
        files->selectRow(1);
        QVERIFY(!window.PreviewPicture().isNull());
        files->selectRow(0);
        QVERIFY(window.PreviewPicture().isNull());

        // Attach with no target does nothing; with one it asks and attaches.
        messages.Clear();
        // Two files are pending but no target is chosen, so not even the question may appear.
        window.AttachBtnClick();
        QVERIFY(messages.Messages().empty());
        // Both people from the picker, then Attach: one attachment per pair.
        QTimer::singleShot(0, &window, [] {
            auto* picker = qobject_cast<TPickListOfPeopleDlg*>(QApplication::activeModalWidget());
            QVERIFY(picker != nullptr);
            QCOMPARE(picker->Mode, 14);
            Control<QTableView>(*picker, "PeopleListView")->selectAll();
            Control<QPushButton>(*picker, "OKBtn")->click();
        });
        Control<QPushButton>(window, "AddPersonBtn")->click();
        QCOMPARE(window.Targets().size(), size_t(2));
        // The target list: id and name in the colour of the record.
        const QAbstractItemModel& targetCells = *Control<QTableView>(window, "TargetLV")->model();
        const AttachTarget& first = window.Targets()[0];
        const RgbColour colour = TargetColour(db_->Store(), first);
        QCOMPARE(targetCells.headerData(1, Qt::Horizontal).toString(), QString("Person/Family"));
        QCOMPARE(targetCells.index(0, 0).data().toString(), QString::number(first.Id));
        QCOMPARE(targetCells.index(0, 1).data().toString(), QString::fromStdString(first.Name));
        QCOMPARE(targetCells.index(0, 1).data(Qt::ForegroundRole).value<QBrush>().color(),
                 QColor(colour.Red, colour.Green, colour.Blue));
        // Ann already has the four attachments from init while Bob has none, so her count is
        // compared with the earlier one and his with a plain 2.
        const size_t annBefore = db_->Store().PersonalAttachments.Count(ann_);
        messages.Answer(MrYes);
        window.AttachBtnClick();
        // Two files for two people make four new attachments, two for each person.
        QCOMPARE(messages.LastText(), std::string("Attach 2 files to\n2 people/families?"));
        QCOMPARE(db_->Store().PersonalAttachments.Count(ann_), annBefore + 2);
        QCOMPARE(db_->Store().PersonalAttachments.Count(bob_), size_t(2));
        QVERIFY(db_->Modified());
        // Both lists are emptied after attaching, but the window stays open for the next batch.
        QVERIFY(window.PendingFiles().empty());
        QVERIFY(window.Targets().empty());
        QVERIFY(window.isVisible());
    }

    // Walks through the locator's two pages: the list of missing files, then the search that
    // proposes new places, and back to a list that has been checked again.
    void locatorPagesAndButtons()
    {
        ScriptedMessages messages;
        db_->UseServices(Services().Use(messages));
        TAttachLocateDlg locator(*db_);
        locator.show();
        QVERIFY(QTest::qWaitForWindowExposed(&locator));
        // notes.txt, view.jpg and small.png exist; the FIFO is no regular
        // file; the two family files are gone.
        QCOMPARE(locator.MissingList().size(), size_t(3));
        QCOMPARE(locator.PageIndex(), 0);
        QVERIFY(!Control<QPushButton>(locator, "BackBtn")->isVisible());
        QVERIFY(Control<QPushButton>(locator, "RelocateCommonBtn")->isEnabled());
        QVERIFY(!Control<QPushButton>(locator, "ReplaceSelectedBtn")->isEnabled());
        // In a button's text Qt shows a doubled ampersand as a single one.
        QCOMPARE(Control<QPushButton>(locator, "ActionBtn")->text(),
                 QString("Search && relocate..."));

        // The missing files share no folder of five characters or more.
        Control<QPushButton>(locator, "RelocateCommonBtn")->click();
        QVERIFY(messages.LastText().find("do not share") != std::string::npos);
        QCOMPARE(locator.PageIndex(), 0);

        // Search & relocate: the tree holds a copy of one missing file.
        const fs::path found = home_ / "moved" / "deep" / "wedding.jpg";
        fs::create_directories(found.parent_path());
        WriteBytes(found, "x");
        // On the first page this button opens the relocation page, with one row for each missing
        // file.
        Control<QPushButton>(locator, "ActionBtn")->click();
        QCOMPARE(locator.PageIndex(), 1);
        QVERIFY(Control<QPushButton>(locator, "BackBtn")->isVisible());
        QCOMPARE(locator.Relocations().rowCount(), 3);
        // Stands in for the folder dialog, so the browse button gets its answer at once.
        locator.ChooseFolder = [&](const std::string&) {
            return std::optional<std::string>((home_ / "moved").string());
        };
        Control<QPushButton>(locator, "SearchPathBrowseBtn")->click();
        // The chosen folder is kept with a slash at its end.
        QCOMPARE(locator.SearchRoot, (home_ / "moved").string() + "/");
        // An abort stops the search: every row keeps "--unknown--".
        AbortingProgress aborting;
        locator.ProgressWindow = &aborting;
        Control<QPushButton>(locator, "SearchAllBtn")->click();
        for (int row = 0; row < 3; ++row)
            QCOMPARE(locator.Relocations().item(row, 2)->text(), QString("--unknown--"));
        // Taken away again so that the next search can run to its end, and so that the locator
        // does not keep a pointer to the local object.
        locator.ProgressWindow = nullptr;
        Control<QPushButton>(locator, "SearchAllBtn")->click();
        QStringList results;
        for (int row = 0; row < 3; ++row)
            results << locator.Relocations().item(row, 2)->text();
        QVERIFY(results.contains(Q(found)));
        // Only wedding.jpg has a copy in the tree, so party.jpg and pipe.jpg stay unknown.
        QCOMPARE(results.count("--unknown--"), 2);

        // The reply is set first, because accepting asks for confirmation during the click.
        messages.Answer(MrYes);
        Control<QPushButton>(locator, "ActionBtn")->click(); // Accept checked
        // The accepted row leaves the list and the two unknown ones remain: 3 - 1 = 2.
        QCOMPARE(locator.Relocations().rowCount(), 2);
        QVERIFY(locator.NeedsRecheck);
        QVERIFY(db_->Modified());
        // The relocation asked for a new check, so the first page now counts two missing files
        // where it had three.
        Control<QPushButton>(locator, "BackBtn")->click();
        QCOMPARE(locator.PageIndex(), 0);
        QCOMPARE(locator.MissingList().size(), size_t(2));
    }
};

// The class with Q_OBJECT is declared in this source file, so the code moc makes for it is
// included below, after the full class is known.
KESTRIN_QTEST_MAIN(AttachmentToolsDlgTest)
#include "attachment_tools_dlg_test.moc"
