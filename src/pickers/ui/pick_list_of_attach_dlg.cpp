/*
 * Lists the personal and family attachments of the database with their details and a preview, and
 * lets the user pick, open or edit one. Each show collects and sorts rows_, which the model reads
 * without a copy, and each hide empties it again. After the rows change, ResetRows has to follow;
 * it silences the selection signal, so its callers bring the details up to date themselves. A
 * selected row sets SelectedAttachment and SelectedIsFamily, which hold the result once the window
 * closes. Placement and column widths are read in the constructor and written in the destructor.
 */
#include "pickers/ui/pick_list_of_attach_dlg.h"

#include "model/attachment_path.h"
#include "model/file_utils.h"
#include "model/ini_file.h"
#include "model/message_box.h"
#include "model/opener.h"
#include "model/paths.h"
#include "model/progress.h"
#include "model/ui/list_view_setup.h"
#include "model/ui/picture_loader.h"
#include "model/ui/qt_text.h"
#include "model/ui/screen_clamp.h"
#include "model/ui/screen_scale.h"
#include "text/formatter.h"
#include "text/text_tables.h"

#include "model/ui/window_made.h"
#include "model/ui/window_placement.h"
#include "ui_pick_list_of_attach_dlg.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>

namespace kestrin {

namespace {

constexpr int AttachListHelpTopic = 2009;
constexpr int AttachListMinWidth = 460;
constexpr int AttachListMinHeight = 306;
constexpr int DefaultHeight = 460;
constexpr int AttachListDefaultWidth = 523;
constexpr std::string_view AttachListSection = "PickAtchForm";
// Used for a column that has no stored width; together they make 455, just inside
// AttachListMinWidth.
constexpr int DefaultColumnWidths[AttachColumnCount] = {55, 120, 70, 75, 135};

QIcon TagMark()
{
    // Painted on the first call and kept, because the view asks for it for each tagged row. A
    // static inside the function also waits until the application object exists, which pixmaps
    // need.
    static const QIcon mark = PaintTagMarker(13);
    return mark;
}

} // namespace

// The virtual list: rows are asked for only while they are visible.
class TPickListOfAttachDlg::Model final : public QAbstractTableModel
{
  public:
    // Both arguments are kept by reference, so the model follows rows_ as it changes, but the view
    // learns of that only through Reset.
    Model(const Database& database, const AttachmentListRows& rows, QObject* parent)
        : QAbstractTableModel(parent), database_(database), rows_(rows)
    {
    }
    void Reset()
    {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(rows_.Count());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : AttachColumnCount;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto row = static_cast<size_t>(index.row());
        // The row is checked against the present count, so an index kept from before rows_ was
        // emptied gives an empty value. An invalid index has row -1, which the cast turns into a
        // huge number.
        if (!index.isValid() || row >= rows_.Count())
            return {};
        switch (role) {
        case Qt::DisplayRole:
            return ToQString(rows_.CellText(database_.Store(), row, index.column()));
        case Qt::ForegroundRole: {
            const RgbColour colour = rows_.CellColour(database_.Store(), row, index.column());
            return QColor(colour.Red, colour.Green, colour.Blue);
        }
        case Qt::DecorationRole:
            // The tag mark is drawn in the first column only.
            if (index.column() == 0 && rows_.Tagged(row))
                return TagMark();
            return {};
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const char* const captions[AttachColumnCount] = {"PID/FID", "Person/Family",
                                                                "Filename", "Filetype", "Detail"};
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
            section >= AttachColumnCount)
            return {};
        // Translated each time it is asked for, so no translated caption is stored here.
        return tr(captions[section]);
    }

  private:
    const Database& database_;
    const AttachmentListRows& rows_;
};

TPickListOfAttachDlg::TPickListOfAttachDlg(Database& database, QWidget* parent)
    : QDialog(parent), database_(database), ui_(std::make_unique<Ui::TPickListOfAttachDlg>())
{
    ui_->setupUi(this);
    setMinimumSize(ScaleToWidget(*this, AttachListMinWidth),
                   ScaleToWidget(*this, AttachListMinHeight));
    // The dialog owns the model as its parent; the view does not take ownership in setModel.
    model_ = new Model(database_, rows_, this);
    QTableView& list = *ui_->A_AttachListView;
    list.setModel(model_);
    SetOneLineRows(list, 6);
    list.horizontalHeader()->setSectionsClickable(true);
    list.horizontalHeader()->setHighlightSections(false);
    KeepSelectionVisible(list);
    ShareListWidth(list, {AttachOwnerColumn, AttachFileColumn, AttachDetailColumn});

    // Connected after setModel, because setModel gives the view a new selection model and a
    // connection to the earlier one would be lost.
    connect(list.selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TPickListOfAttachDlg::A_AttachListViewSelectItem);
    connect(list.horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TPickListOfAttachDlg::A_AttachListViewColumnClick);
    // Mouse events of a table go to its viewport, so the double-click has to be watched there and
    // not on the list itself.
    list.viewport()->installEventFilter(this);
    ui_->A_DisplayImage->installEventFilter(this);
    connect(ui_->DisplayBtn, &QPushButton::clicked, this, &TPickListOfAttachDlg::DisplayBtnClick);
    connect(ui_->CancelBtn, &QPushButton::clicked, this, &TPickListOfAttachDlg::CancelBtnClick);
    connect(ui_->A_OpenSpeedButton, &QPushButton::clicked, this,
            &TPickListOfAttachDlg::A_OpenSpeedButtonClick);
    connect(ui_->A_EditSpeedButton, &QPushButton::clicked, this,
            &TPickListOfAttachDlg::A_EditSpeedButtonClick);
    connect(ui_->A_MultiAttachSpeedButton, &QPushButton::clicked, this,
            &TPickListOfAttachDlg::A_MultiAttachSpeedButtonClick);
    connect(ui_->CopyFilename2Clip, &QToolButton::clicked, this,
            &TPickListOfAttachDlg::CopyFilename2ClipClick);
    // Comes after setMinimumSize, whose width it uses as a lower bound, and after setModel,
    // without which there are no columns to size.
    ReadSettings();
    WindowMade(*this);
}

TPickListOfAttachDlg::~TPickListOfAttachDlg()
{
    // Runs once in the dialog's life, not at every hide. The controls still exist at this point,
    // so their sizes can be read.
    WriteSettings();
}

void TPickListOfAttachDlg::ReadSettings()
{
    const IniFile settings = OpenSettingsFile();
    int height =
        settings.ReadInteger(AttachListSection, "Height", ScaleToWidget(*this, DefaultHeight));
    // A height that is too small falls back to the default, not to the minimum, while the width
    // below is raised to the minimum. Without scaling, a stored height of 200 becomes 460 and a
    // stored width of 300 becomes 460.
    if (height < ScaleToWidget(*this, AttachListMinHeight))
        height = ScaleToWidget(*this, DefaultHeight);
    const int width = settings.ReadInteger(AttachListSection, "Width",
                                           ScaleToWidget(*this, AttachListDefaultWidth));
    // The size is set before the position, because centring needs the final width and height: an
    // owner at 100 that is 1000 wide and a dialog of 523 give a left edge of 100 + 477 / 2 = 338.
    resize(std::max(width, minimumWidth()), height);
    const QRect owner = OwnerArea(parentWidget());
    const int left = settings.ReadInteger(AttachListSection, "Left",
                                          owner.left() + (owner.width() - this->width()) / 2);
    const int top = settings.ReadInteger(AttachListSection, "Top",
                                         owner.top() + (owner.height() - this->height()) / 2);
    move(ClampLeftToScreen(left), ClampTopToScreen(top));
    // With no stored position, the window is centred when it is shown instead of relying on the
    // estimate above.
    if (!settings.ValueExists(AttachListSection, "Left"))
        CentreWhenShown(*this);
    for (int column = 0; column < AttachColumnCount; ++column) {
        const std::string key = "AtchColW" + std::to_string(column);
        ui_->A_AttachListView->setColumnWidth(
            column, settings.ReadInteger(AttachListSection, key, DefaultColumnWidths[column]));
    }
}

void TPickListOfAttachDlg::WriteSettings()
{
    IniFile settings = OpenSettingsFile();
    settings.WriteInteger(AttachListSection, "Height", height());
    settings.WriteInteger(AttachListSection, "Width", width());
    // x and y include the window frame, as move expects when ReadSettings passes them back.
    settings.WriteInteger(AttachListSection, "Left", x());
    settings.WriteInteger(AttachListSection, "Top", y());
    for (int column = 0; column < AttachColumnCount; ++column) {
        settings.WriteInteger(AttachListSection, "AtchColW" + std::to_string(column),
                              ui_->A_AttachListView->columnWidth(column));
    }
    UpdateSettingsFile(settings);
}

void TPickListOfAttachDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TPickListOfAttachDlg::hideEvent(QHideEvent* event)
{
    // The rows hold pointers into the record store, so none are kept while the window is hidden.
    // Resetting the model clears the selection without a selectionChanged signal, so the choice
    // made before accept survives for the caller.
    rows_.Clear();
    model_->Reset();
    ClearPreview();
    QDialog::hideEvent(event);
}

void TPickListOfAttachDlg::FormShow()
{
    // The last choice is forgotten first, so a show that ends without a pick leaves none behind.
    SelectedAttachment = nullptr;
    SelectedIsFamily = false;
    CollectRecords();
    {
        // The block ends the wait cursor before the view is refreshed. The sort state is a member,
        // so the order chosen earlier applies again on the next show.
        WaitCursorGuard wait(database_.Services().Cursor());
        rows_.Sort(database_.Store(), database_.Display(), sort_.SortColumnIndex,
                   sort_.SortAscending);
    }
    // CollectRecords has reset the view for the unsorted rows; sorting moved them, so it is reset
    // once more.
    ResetRows();
    const RecordStore& store = database_.Store();
    ui_->CountLabel->setText(ToQString(
        AttachmentCountText(store.PersonalAttachments.size() + store.FamilyAttachments.size())));
    // Called directly, because ResetRows lets no selection signal through to do it.
    ShowDetails();
}

void TPickListOfAttachDlg::CollectRecords()
{
    WaitCursorGuard wait(database_.Services().Cursor());
    rows_.Collect(database_.Store());
    // Follows the collecting at once, so the view is never left with a row count from the earlier
    // list.
    ResetRows();
    ui_->CancelBtn->setFocus();
}

void TPickListOfAttachDlg::ResetRows()
{
    // Without the blocker, a selection change during the reset could run the select handler and
    // overwrite SelectedAttachment, which A_AttachListViewColumnClick and the edit handler do not
    // expect.
    const QSignalBlocker blocker(ui_->A_AttachListView->selectionModel());
    model_->Reset();
    // A reset leaves nothing selected, so both buttons go off until a row is selected again.
    const bool selected = SelectedRow() >= 0;
    ui_->A_EditSpeedButton->setEnabled(selected);
    ui_->A_OpenSpeedButton->setEnabled(selected);
}

long TPickListOfAttachDlg::SelectedRow() const
{
    const QModelIndexList rows = ui_->A_AttachListView->selectionModel()->selectedRows();
    // The answer is -1 when nothing is selected; callers test for that before they index rows_.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TPickListOfAttachDlg::SelectRow(long row)
{
    // The sign is tested before the cast, since -1 as a size_t would be a huge number. A row
    // outside the list is ignored.
    if (row < 0 || static_cast<size_t>(row) >= rows_.Count())
        return;
    // Selecting the row fires selectionChanged, which sets SelectedAttachment and fills the
    // details, so callers need not call ShowDetails as well.
    ui_->A_AttachListView->selectRow(static_cast<int>(row));
    ui_->A_AttachListView->scrollTo(model_->index(static_cast<int>(row), 0),
                                    QAbstractItemView::EnsureVisible);
}

void TPickListOfAttachDlg::A_AttachListViewSelectItem()
{
    const long row = SelectedRow();
    // The test on row has to come first in both lines, as Row may only be asked for an existing
    // row.
    SelectedAttachment = row >= 0 ? rows_.Row(static_cast<size_t>(row)).Attachment : nullptr;
    SelectedIsFamily = row >= 0 && rows_.Row(static_cast<size_t>(row)).IsFamily;
    ui_->A_EditSpeedButton->setEnabled(row >= 0);
    ui_->A_OpenSpeedButton->setEnabled(row >= 0);
    ShowDetails();
}

void TPickListOfAttachDlg::A_AttachListViewColumnClick(int column)
{
    sort_.Click(column);
    // Sorting moves records to other row numbers, so the selection is remembered by record: one
    // that was in row 3 and is now in row 10 is found again through RowOf.
    const GenAttach* kept = SelectedAttachment;
    {
        WaitCursorGuard wait(database_.Services().Cursor());
        rows_.Sort(database_.Store(), database_.Display(), sort_.SortColumnIndex,
                   sort_.SortAscending);
    }
    ResetRows();
    if (kept != nullptr)
        SelectRow(rows_.RowOf(kept));
    else
        ShowDetails();
}

void TPickListOfAttachDlg::ShowDetails()
{
    const long row = SelectedRow();
    if (row < 0) {
        ui_->A_Filename->clear();
        ui_->A_Filetype->clear();
        ui_->A_Filesource->clear();
        ui_->A_FiledetailText->clear();
        ClearPreview();
        return;
    }
    const GenAttach& attachment = *rows_.Row(static_cast<size_t>(row)).Attachment;
    const QString path = ToQString(attachment.Filename);
    // The label may show a path shortened in the middle, so the whole path is kept in a property
    // for CopyFilename2ClipClick.
    ui_->A_Filename->setText(
        ui_->A_Filename->fontMetrics().elidedText(path, Qt::ElideMiddle, ui_->A_Filename->width()));
    ui_->A_Filename->setProperty("fullPath", path);
    ui_->A_Filetype->setText(ToQString(attachment.GetFileType()));
    ui_->A_Filesource->setText(ToQString(AttachmentSourceLine(database_.Store(), attachment)));
    ui_->A_FiledetailText->setPlainText(ToQString(attachment.Detail));
    // An empty name is not resolved, as there is no file to look for; other names are resolved
    // with the folder of the database file.
    if (attachment.Filename.empty())
        ClearPreview();
    else
        ShowPreview(ResolveAttachmentName(attachment.Filename, database_.FilePath().parent_path())
                        .string());
}

void TPickListOfAttachDlg::ShowPreview(const std::string& fileName)
{
    // Clearing first means that a picture that fails to load leaves the preview label showing and
    // not the previous record's picture.
    ClearPreview();
    const LoadedPicture loaded = LoadPicture(ToQString(fileName), ui_->A_DisplayImage->size());
    if (loaded.Image.isNull())
        return;
    picture_ = loaded.Image;
    ui_->A_DisplayImage->setPixmap(QPixmap::fromImage(picture_));
    ui_->A_PreviewLabel->setVisible(false);
    // The tooltip gives the size of the picture in the file, such as 1600 x 1200; an unknown size
    // gives no tooltip.
    if (loaded.FullSize.width() > 0 && loaded.FullSize.height() > 0) {
        ui_->A_DisplayImage->setToolTip(
            QString("%1 x %2").arg(loaded.FullSize.width()).arg(loaded.FullSize.height()));
    }
}

void TPickListOfAttachDlg::ClearPreview()
{
    ui_->A_DisplayImage->clear();
    ui_->A_DisplayImage->setToolTip(QString());
    // The label stands in for the picture: it is shown here and hidden by ShowPreview once an
    // image has loaded.
    ui_->A_PreviewLabel->setVisible(true);
    picture_ = QImage();
}

void TPickListOfAttachDlg::A_AttachListViewDblClick()
{
    DisplayBtnClick();
}

void TPickListOfAttachDlg::DisplayBtnClick()
{
    const long row = SelectedRow();
    // Read from the rows before accept, because hiding the window empties them. With no selection
    // the dialog is still accepted, so the caller must check for null.
    SelectedAttachment = row >= 0 ? rows_.Row(static_cast<size_t>(row)).Attachment : nullptr;
    SelectedIsFamily = row >= 0 && rows_.Row(static_cast<size_t>(row)).IsFamily;
    accept();
}

void TPickListOfAttachDlg::CancelBtnClick()
{
    // Selecting a row has already set these, so cancelling has to take them back.
    SelectedAttachment = nullptr;
    SelectedIsFamily = false;
    reject();
}

void TPickListOfAttachDlg::A_OpenSpeedButtonClick()
{
    const long row = SelectedRow();
    // Needed although the button is disabled without a selection, because a double-click on the
    // preview calls this too.
    if (row < 0)
        return;
    const std::filesystem::path path =
        ResolveAttachmentName(rows_.Row(static_cast<size_t>(row)).Attachment->Filename,
                              database_.FilePath().parent_path());
    // Only an existing regular file is handed over, and one the system
    // could run only after asking.
    const OpenCheck check = CheckFileToOpen(path);
    if (check == OpenCheck::Missing)
        return;
    const Services& services = database_.Services();
    // Any answer but yes leaves the file unopened.
    if (check == OpenCheck::Runnable &&
        services.Messages().ShowMessageBox(
            FormatStr(TextTable::Msg, "MUN_QRYOPENRUNNABLE", path.filename().string()),
            MkConfirm) != MrYes)
        return;
    services.Launcher().OpenFile(path);
}

void TPickListOfAttachDlg::A_EditSpeedButtonClick()
{
    const long row = SelectedRow();
    if (row < 0 || !EditAttachment)
        return;
    // A copy, because it is used again after the callback returns.
    const AttachmentRef edited = rows_.Row(static_cast<size_t>(row));
    // A false result ends here and leaves the list and its selection as they were.
    if (!EditAttachment(*edited.Attachment, edited.IsFamily))
        return;
    // The reset drops the selection, and selecting the record again refreshes the details with its
    // edited values. The rows are not sorted again here, so the record keeps its place until the
    // next sort.
    ResetRows();
    ui_->A_AttachListView->viewport()->update();
    SelectRow(rows_.RowOf(edited.Attachment));
}

void TPickListOfAttachDlg::A_MultiAttachSpeedButtonClick()
{
    if (ShowMultiAttach)
        ShowMultiAttach();
    // The whole show sequence runs again so that attachments added meanwhile are collected, sorted
    // and counted; the selection is lost.
    FormShow();
    ui_->A_AttachListView->viewport()->update();
}

void TPickListOfAttachDlg::CopyFilename2ClipClick()
{
    // Taken from the property set in ShowDetails, as the label's own text may be shortened.
    QGuiApplication::clipboard()->setText(ui_->A_Filename->property("fullPath").toString());
}

void TPickListOfAttachDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The selected row stays fully in view.
    if (const long row = SelectedRow(); row >= 0)
        ui_->A_AttachListView->scrollTo(model_->index(static_cast<int>(row), 0),
                                        QAbstractItemView::EnsureVisible);
}

void TPickListOfAttachDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        ShowContextHelp(AttachListHelpTopic, database_.Services());
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TPickListOfAttachDlg::eventFilter(QObject* watched, QEvent* event)
{
    // On the list a double-click picks the attachment and closes the window; on the picture it
    // opens the file and the window stays. Returning true ends the event there, so the widget does
    // not handle it as well.
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == ui_->A_AttachListView->viewport()) {
            A_AttachListViewDblClick();
            return true;
        }
        if (watched == ui_->A_DisplayImage) {
            A_OpenSpeedButtonClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kestrin
