/*
 * Shows one owner's attachments as a two-column table, with a preview and a thumbnail of the
 * selected picture. Fill puts record pointers from the store into the model, which works out
 * texts, markers and tips from the records each time the view asks. Selection changes and
 * double-clicks leave the tab as signals, and its user answers by calling ShowPicture and
 * UpdateButtons. The model neither owns nor copies records, so rows must be removed or reset
 * before their records are destroyed.
 */
#include "mainwindow/ui/attachments_tab.h"

#include "dialogs/ui/record_editor.h"
#include "mainwindow/attachment_lists.h"
#include "model/attachment_path.h"
#include "model/file_utils.h"
#include "model/progress.h"
#include "model/record_store.h"
#include "model/ui/list_view_setup.h"
#include "model/ui/picture_loader.h"
#include "model/ui/qt_text.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <algorithm>

namespace kestrin {

namespace {

// The report-tag marker of a row.
QIcon TagMarker()
{
    // Painted on the first call and kept, because the view asks for the decoration at every
    // repaint.
    static const QIcon marker = PaintTagMarker(12);
    return marker;
}

// Searches the page's whole widget tree by object name. The names built in this code must match
// those of the form; a debug build stops at the assertion if one does not.
template <class W> W* Control(QWidget* page, const QString& name)
{
    W* control = page->findChild<W*>(name);
    Q_ASSERT(control != nullptr);
    return control;
}

} // namespace

// ---- AttachmentsModel ------------------------------------------------------

AttachmentsModel::AttachmentsModel(QObject* parent) : QAbstractTableModel(parent) {}

void AttachmentsModel::Reset(std::vector<const GenAttach*> rows)
{
    // Every change to the rows sits between a begin and an end call, which lets the view and its
    // selection follow; changing rows_ outside such a pair would leave them out of step.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void AttachmentsModel::Append(const GenAttach* attachment)
{
    // The new row's index equals the old size: with 3 rows listed, the new one is row 3.
    const int row = static_cast<int>(rows_.size());
    beginInsertRows({}, row, row);
    rows_.push_back(attachment);
    endInsertRows();
}

void AttachmentsModel::Remove(const GenAttach* attachment)
{
    const int row = RowOf(attachment);
    // An unlisted record leaves before beginRemoveRows, which must not be called with row -1.
    if (row < 0)
        return;
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

void AttachmentsModel::Refresh(const GenAttach* attachment)
{
    const int row = RowOf(attachment);
    if (row >= 0)
        emit dataChanged(index(row, 0), index(row, 1));
}

void AttachmentsModel::RefreshAll()
{
    // With no rows the lower corner would be row -1. With 3 rows the range runs from (0, 0) to (2,
    // 1).
    if (!rows_.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, 1));
}

// Accepts any number, so callers can pass the -1 of an invalid index or of RowOf and get null
// back.
const GenAttach* AttachmentsModel::At(int row) const
{
    return row >= 0 && row < rowCount() ? rows_[static_cast<size_t>(row)] : nullptr;
}

// Compares addresses, not contents: an equal copy of a record is not found.
int AttachmentsModel::RowOf(const GenAttach* attachment) const
{
    const auto found = std::find(rows_.begin(), rows_.end(), attachment);
    return found == rows_.end() ? -1 : static_cast<int>(found - rows_.begin());
}

int AttachmentsModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so any valid parent has none; only the root reports the list.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int AttachmentsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant AttachmentsModel::data(const QModelIndex& index, int role) const
{
    const GenAttach* attachment = At(index.row());
    if (attachment == nullptr)
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        const AttachmentRowText row = MakeAttachmentRowText(*attachment);
        return ToQString(index.column() == 0 ? row.Caption : row.Detail);
    }
    case Qt::DecorationRole:
        if (index.column() == 0 && IsTaggedForReports(*attachment))
            return TagMarker();
        return {};
    // Looks at the file on disk each time a tip is requested, not when the list is filled.
    case Qt::ToolTipRole:
        return AttachmentHoverTip(*attachment, FileOf(*attachment));
    default:
        return {};
    }
}

QVariant AttachmentsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == 0 ? tr("Filename") : tr("Detail");
}

// The source is called each time, so a change of database needs no new setup. Until a source is
// set, the folder is an empty path.
std::filesystem::path AttachmentsModel::DatabaseFolder() const
{
    return databaseFolder_ ? databaseFolder_() : std::filesystem::path();
}

std::filesystem::path AttachmentsModel::FileOf(const GenAttach& attachment) const
{
    return ResolveAttachmentName(attachment.Filename, DatabaseFolder());
}

QString AttachmentHoverTip(const GenAttach& attachment, const std::filesystem::path& file)
{
    QString tip = ToQString(attachment.Filename);
    // The type of the file as it is now, not the one stored when attached.
    const std::string type = GetFileMimeType(file);
    if (!type.empty())
        tip += "\n" + ToQString(ChangeTextCase(GetGeneralStr("STR_FILE_TYPE2"), 2) + ": " + type);
    return tip;
}

// ---- AttachmentsTab --------------------------------------------------------

AttachmentsTab::AttachmentsTab(QWidget* page, bool family)
    : QObject(page), page_(page), family_(family), prefix_(family ? "F_" : "P_")
{
    // The model and the timer are children of this object, which is itself a child of the page, so
    // Qt deletes them all with the page.
    model_ = new AttachmentsModel(this);
    list_ = Control<QTableView>(page, prefix_ + "AttachListView");
    group_ = Control<QGroupBox>(page, prefix_ + "AttachGroupBox");
    // The tab widget and the thumbnail controls do not follow the F_ or P_ prefix, so their names
    // are written out for each page.
    tabs_ = Control<QTabWidget>(page, family ? "PageControl_Family" : "PageControl_Personal");
    sheet_ = Control<QWidget>(page, prefix_ + "AttachTabSheet");
    image_ = Control<QLabel>(page, prefix_ + "DisplayImage");
    previewLabel_ = Control<QLabel>(page, prefix_ + "PreviewLabel");
    // The picture panel is small: its caption may take two lines.
    previewLabel_->setWordWrap(true);
    thumb_ = Control<QLabel>(page, family ? "FamThumbImage" : "PersThumbImage");
    thumbPanel_ = Control<QWidget>(page, family ? "FamThumbPanel" : "PersThumbPanel");

    // Must come before the connection to selectionModel below: setModel gives the view a new
    // selection model, and a connection made to an earlier one would never fire.
    list_->setModel(model_);
    SetOneLineRows(*list_, 6);
    list_->horizontalHeader()->resizeSection(0, 130);
    list_->horizontalHeader()->resizeSection(1, 200);
    list_->setWordWrap(false);
    // The detail takes the room the file name leaves.
    ShareListWidth(*list_, {1});
    KeepSelectionVisible(*list_);

    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &AttachmentsTab::SelectionChanged);
    connect(list_, &QAbstractItemView::doubleClicked, this, &AttachmentsTab::OpenRequested);
    // A QLabel has no double-click or resize signal, so both labels are watched through
    // eventFilter.
    image_->installEventFilter(this);
    thumb_->installEventFilter(this);
    resizeTimer_ = new QTimer(this);
    resizeTimer_->setSingleShot(true);
    resizeTimer_->setInterval(150);
    // The picture may have been cleared during the 150 ms wait, in which case there is nothing to
    // read again.
    connect(resizeTimer_, &QTimer::timeout, this, [this] {
        if (!picture_.isNull())
            ShowPicture(thumbnails_);
    });
    UpdateButtons();
}

bool AttachmentsTab::TabActive() const
{
    return tabs_->currentWidget() == sheet_;
}

QAbstractButton* AttachmentsTab::Button(const char* role) const
{
    // The role is the middle of the control's name: "Detach" on the person page gives
    // P_AttachDetachSpeedButton.
    return Control<QAbstractButton>(page_, prefix_ + "Attach" + role + "SpeedButton");
}

void AttachmentsTab::Fill(const Database& database, RecordId ownerId, bool selectTagged)
{
    const RecordStore& store = database.Store();
    // Owner 0 stands for nobody and gets a blank title.
    group_->setTitle(ownerId == 0 ? QString()
                                  : FittedOwnerCaption(database, ownerId, family_, *group_));
    const ATTACHMULTIMAP& container = family_ ? store.FamilyAttachments : store.PersonalAttachments;
    {
        // Silences the selection model alone; the model's own reset signals still reach the view.
        // Listeners then hear of the fill once, either through Select or through the emit at the
        // end.
        const QSignalBlocker blocker(list_->selectionModel());
        model_->Reset(OwnerAttachments(container, ownerId));
    }
    const GenAttach* tagged = nullptr;
    if (selectTagged) {
        const auto& rows = model_->Rows();
        const auto found = std::find_if(rows.begin(), rows.end(), [](const GenAttach* row) {
            return IsTaggedForReports(*row);
        });
        tagged = found == rows.end() ? nullptr : *found;
    }
    if (tagged != nullptr) {
        Select(tagged);
    } else {
        // The reset dropped any selection without telling.
        emit SelectionChanged();
    }
}

const GenAttach* AttachmentsTab::Selected() const
{
    const QModelIndexList rows = list_->selectionModel()->selectedRows();
    return rows.isEmpty() ? nullptr : model_->At(rows.first().row());
}

void AttachmentsTab::Select(const GenAttach* attachment)
{
    // An unlisted record gives -1, which max turns into row 0. In an empty list row 0 does not
    // exist either, and the next test returns.
    const int row = std::max(0, model_->RowOf(attachment));
    if (row >= model_->rowCount())
        return;
    list_->selectRow(row);
    list_->scrollTo(model_->index(row, 0), QAbstractItemView::EnsureVisible);
}

void AttachmentsTab::ShowImage(QLabel* label, const QImage& image)
{
    if (image.isNull())
        label->clear();
    else
        label->setPixmap(QPixmap::fromImage(image));
    // The preview's caption label shows only while the preview is blank; the thumbnail has no such
    // label.
    if (label == image_)
        previewLabel_->setVisible(image.isNull());
}

void AttachmentsTab::ClearPicture()
{
    ShowImage(image_, {});
    // A null picture_ also keeps a waiting resize timer from loading the picture again.
    picture_ = QImage();
    ShowImage(thumb_, {});
}

void AttachmentsTab::ShowPicture(bool thumbnails)
{
    // No event processing here: this runs inside page fills and store
    // notices, which must not be re-entered. The read is at the shown size.
    WaitCursorGuard waitCursor(cursor_ ? cursor_() : NoWaitCursor());
    // Kept for the resize timer, which repeats the call later with the same choice.
    thumbnails_ = thumbnails;
    const GenAttach* selected = Selected();
    bool shown = false;
    // The preview is read only while its tab is showing. On another tab it is cleared, and the
    // thumbnail is loaded on its own further down.
    if (selected != nullptr && TabActive()) {
        picture_ = LoadPictureImage(ToQString(model_->FileOf(*selected).string()), image_->size());
        shown = !picture_.isNull();
        if (shown)
            ShowImage(image_, picture_);
        else
            ClearPicture();
    } else {
        ClearPicture();
    }
    if (!thumbnails || !thumbPanel_->isVisible())
        return;
    if (shown) {
        // The thumbnail takes a copy of the preview.
        const QSize fitted = FitPictureSize(picture_.size(), thumb_->size());
        // FitPictureSize has already settled the size, so scaled is told to take it exactly. A
        // picture that fits as it is skips the scaling.
        ShowImage(thumb_, fitted == picture_.size() ? picture_
                                                    : picture_.scaled(fitted, Qt::IgnoreAspectRatio,
                                                                      Qt::SmoothTransformation));
    } else if (selected != nullptr) {
        // The thumbnail follows the selected row on the other tabs too.
        ShowImage(thumb_,
                  LoadPictureImage(ToQString(model_->FileOf(*selected).string()), thumb_->size()));
    }
}

void AttachmentsTab::UpdateButtons()
{
    const GenAttach* selected = Selected();
    const bool any = selected != nullptr;
    for (const char* role : {"Detach", "Open", "Edit"})
        Button(role)->setEnabled(any);
    // The test of any comes first because selected is null without a selection. Cleanup and Add do
    // not depend on the selection and are left alone.
    Button("Tag")->setEnabled(any && IsTaggablePicture(*selected));
}

bool AttachmentsTab::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == image_ && !picture_.isNull())
        resizeTimer_->start();
    if (event->type() == QEvent::MouseButtonDblClick && (watched == image_ || watched == thumb_)) {
        emit OpenRequested();
        // The double-click ends here, while a resize goes on to the label, which still has to lay
        // itself out.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kestrin
