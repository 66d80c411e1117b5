/*
 * Collects pending files in one list and people and families in another, then joins them in a
 * single step. Files from the dialog or a drop run through AddResolvedFiles into files_, and
 * records from the pickers through AddTargets into targets_. FileRows and TargetRows read these
 * vectors by reference for the models, so a change to a vector has to be followed by a Reset or
 * dataChanged on its model. After a Reset the matching select handler brings the buttons and, for
 * files, the preview up to date. AttachBtnClick hands both vectors to AttachFiles and empties them
 * on success.
 */
#include "pickers/ui/multi_attach_dlg.h"

#include "model/attachment_path.h"
#include "model/command_result.h"
#include "model/file_dialogs.h"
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
#include "pickers/shell_link.h"
#include "pickers/ui/pick_list_of_families_dlg.h"
#include "pickers/ui/pick_list_of_people_dlg.h"
#include "text/formatter.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include "model/ui/window_made.h"
#include "model/ui/window_placement.h"
#include "ui_multi_attach_dlg.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

namespace kestrin {

namespace {

constexpr int MultiAttachHelpTopic = 2012;
// Sizes before scaling; the constructor and ReadSettings pass them through ScaleToWidget.
constexpr int MultiAttachMinWidth = 400;
constexpr int MultiAttachMinHeight = 330;
constexpr int MultiAttachDefaultWidth = 480;
constexpr std::string_view MultiAttachSection = "MultiAtchForm";
constexpr int PeopleSelectionMode = 14;
constexpr int FamiliesSelectionMode = 3;

void SetupMultiAttachList(QTableView& list)
{
    SetOneLineRows(list, 6);
    list.horizontalHeader()->setStretchLastSection(true);
    KeepSelectionVisible(list);
}

// The targets made from the records chosen in a people or family picker;
// none when it was cancelled.
template <class Picker, class MakeTarget>
std::vector<AttachTarget> PickTargets(Picker& picker, int mode, const RecordStore& store,
                                      MakeTarget makeTarget)
{
    std::vector<AttachTarget> targets;
    picker.Mode = mode;
    if (picker.exec() != QDialog::Accepted)
        return targets;
    // Selection pairs an id with a record pointer. Entries with a null pointer are left out, so
    // the result can be shorter than the selection and even empty after OK.
    for (const auto& [id, record] : picker.Selection) {
        if (record != nullptr)
            targets.push_back(makeTarget(store, id));
    }
    return targets;
}

} // namespace

// The pending files: their names and the start of their details.
class TMultiAttachDlg::FileRows final : public PickerRowSource
{
  public:
    // Keeps a reference, so the row count and the texts follow the dialog's vector at once; only
    // the view has to be told, through the model.
    explicit FileRows(const std::vector<GenAttach>& files) : files_(files) {}
    size_t RowCount() const override { return files_.size(); }
    int ColumnCount() const override { return 2; }
    std::string Cell(size_t row, int column) const override
    {
        const GenAttach& file = files_[row];
        // AddPendingFile sorts by this same FileNamePart, so the caption and the sort key must
        // change together.
        return column == 0 ? FileNamePart(file.Filename) : MakeTextPreview(file.Detail, 150);
    }
    RgbColour Foreground(size_t, int) const override { return {}; }
    bool Coloured() const override { return false; }
    QString Caption(int column) const override
    {
        return column == 0 ? tr("Filename") : tr("Detail");
    }

  private:
    const std::vector<GenAttach>& files_;
};

// The people and families the files are attached to, in the colours of
// their records.
class TMultiAttachDlg::TargetRows final : public PickerRowSource
{
  public:
    TargetRows(const Database& database, const std::vector<AttachTarget>& targets)
        : database_(database), targets_(targets)
    {
    }
    size_t RowCount() const override { return targets_.size(); }
    int ColumnCount() const override { return 2; }
    std::string Cell(size_t row, int column) const override
    {
        const AttachTarget& target = targets_[row];
        return column == 0 ? std::to_string(target.Id) : target.Name;
    }
    RgbColour Foreground(size_t row, int) const override
    {
        return TargetColour(database_.Store(), targets_[row]);
    }
    QString Caption(int column) const override
    {
        return column == 0 ? tr("PID/FID") : tr("Person/Family");
    }

  private:
    const Database& database_;
    const std::vector<AttachTarget>& targets_;
};

TMultiAttachDlg::TMultiAttachDlg(Database& database, QWidget* parent)
    : QDialog(parent), database_(database), ui_(std::make_unique<Ui::TMultiAttachDlg>())
{
    ui_->setupUi(this);
    setMinimumSize(ScaleToWidget(*this, MultiAttachMinWidth),
                   ScaleToWidget(*this, MultiAttachMinHeight));
    // The row objects bind to files_ and targets_, and the models to the row objects, so the rows
    // are made first. The vectors may be assigned to later, as the column sort does, because that
    // leaves the references valid.
    fileRows_ = std::make_unique<FileRows>(files_);
    targetRows_ = std::make_unique<TargetRows>(database_, targets_);
    filesModel_ = std::make_unique<PickerListModel>(*fileRows_);
    targetsModel_ = std::make_unique<PickerListModel>(*targetRows_);
    ui_->AttachmentLV->setModel(filesModel_.get());
    ui_->TargetLV->setModel(targetsModel_.get());
    SetupMultiAttachList(*ui_->AttachmentLV);
    SetupMultiAttachList(*ui_->TargetLV);
    ui_->TargetLV->horizontalHeader()->setSectionsClickable(true);

    Ui::TMultiAttachDlg& f = *ui_;
    // setModel gives a view a new selection model, so the selection connections must come after
    // the setModel calls above; made earlier, they would not reach the one in use.
    connect(f.AttachmentLV->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TMultiAttachDlg::AttachmentLVSelectItem);
    connect(f.AttachmentLV, &QAbstractItemView::doubleClicked, this,
            &TMultiAttachDlg::AttachmentLVDblClick);
    connect(f.TargetLV->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TMultiAttachDlg::TargetLVSelectItem);
    connect(f.TargetLV->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TMultiAttachDlg::TargetLVColumnClick);
    connect(f.AddFileBtn, &QPushButton::clicked, this, &TMultiAttachDlg::AddFileBtnClick);
    connect(f.RemoveAttachBtn, &QPushButton::clicked, this, &TMultiAttachDlg::RemoveAttachBtnClick);
    // The Open button, a double-click on a row and one on the preview share this handler, which
    // looks up the selected row itself instead of taking an index.
    connect(f.OpenAttachBtn, &QPushButton::clicked, this, &TMultiAttachDlg::AttachmentLVDblClick);
    connect(f.EditAttachBtn, &QPushButton::clicked, this, &TMultiAttachDlg::EditAttachBtnClick);
    connect(f.AddPersonBtn, &QPushButton::clicked, this, &TMultiAttachDlg::AddPersonBtnClick);
    connect(f.AddFamilyBtn, &QPushButton::clicked, this, &TMultiAttachDlg::AddFamilyBtnClick);
    connect(f.RemoveDestBtn, &QPushButton::clicked, this, &TMultiAttachDlg::RemoveDestBtnClick);
    // The work grows with files times targets: 30 files and 40 targets make 1200 attachments. This
    // is the one button whose handler runs inside RunCatchingOutOfMemory.
    connect(f.AttachBtn, &QPushButton::clicked, this,
            [this] { RunCatchingOutOfMemory(database_, [this] { AttachBtnClick(); }); });
    connect(f.DoneBtn, &QPushButton::clicked, this, &QDialog::reject);
    f.PreviewImage->installEventFilter(this);
    setAcceptDrops(true);
    // Must follow setModel and setMinimumSize: column widths take effect only once the models have
    // given the headers their sections, and the stored width is held to the minimum.
    ReadSettings();
    WindowMade(*this);
}

TMultiAttachDlg::~TMultiAttachDlg()
{
    // Members are destroyed after this body, so the views are still there to be asked for their
    // column widths.
    WriteSettings();
}

void TMultiAttachDlg::ReadSettings()
{
    const IniFile settings = OpenSettingsFile();
    const QRect owner = OwnerArea(parentWidget());
    // The default centres the window on its owner: an owner at 100 that is 1000 wide and a window
    // 480 wide give 100 + 520 / 2 = 360. width() is the width before the resize below; the local
    // variable of that name hides the method further down.
    const int left = settings.ReadInteger(MultiAttachSection, "Left",
                                          owner.left() + (owner.width() - width()) / 2);
    const int top = settings.ReadInteger(MultiAttachSection, "Top",
                                         owner.top() + (owner.height() - height()) / 2);
    const int width = settings.ReadInteger(MultiAttachSection, "Width",
                                           ScaleToWidget(*this, MultiAttachDefaultWidth));
    // Only the width is remembered, and a stored value under the minimum is raised to it. The
    // height stays as it was.
    resize(std::max(width, minimumWidth()), height());
    move(ClampLeftToScreen(left), ClampTopToScreen(top));
    // Left alone decides whether a position counts as stored; without it CentreWhenShown takes
    // over the placing.
    if (!settings.ValueExists(MultiAttachSection, "Left"))
        CentreWhenShown(*this);
    ui_->AttachmentLV->setColumnWidth(0,
                                      settings.ReadInteger(MultiAttachSection, "FileColW0", 110));
    ui_->AttachmentLV->setColumnWidth(1,
                                      settings.ReadInteger(MultiAttachSection, "FileColW1", 200));
    ui_->TargetLV->setColumnWidth(0, settings.ReadInteger(MultiAttachSection, "TrgtColW0", 60));
    ui_->TargetLV->setColumnWidth(1, settings.ReadInteger(MultiAttachSection, "TrgtColW1", 250));
}

void TMultiAttachDlg::WriteSettings()
{
    // The keys have to match those in ReadSettings, where a missing one falls back to its default.
    IniFile settings = OpenSettingsFile();
    settings.WriteInteger(MultiAttachSection, "Left", x());
    settings.WriteInteger(MultiAttachSection, "Top", y());
    settings.WriteInteger(MultiAttachSection, "Width", width());
    settings.WriteInteger(MultiAttachSection, "FileColW0", ui_->AttachmentLV->columnWidth(0));
    settings.WriteInteger(MultiAttachSection, "FileColW1", ui_->AttachmentLV->columnWidth(1));
    settings.WriteInteger(MultiAttachSection, "TrgtColW0", ui_->TargetLV->columnWidth(0));
    settings.WriteInteger(MultiAttachSection, "TrgtColW1", ui_->TargetLV->columnWidth(1));
    UpdateSettingsFile(settings);
}

void TMultiAttachDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ClearPreview();
}

void TMultiAttachDlg::closeEvent(QCloseEvent* event)
{
    // For a visible window QDialog::closeEvent goes on to reject and so to done, which clears
    // again; on empty lists that changes nothing.
    ClearLists();
    QDialog::closeEvent(event);
}

void TMultiAttachDlg::done(int result)
{
    // Every way out empties both lists.
    ClearLists();
    QDialog::done(result);
}

void TMultiAttachDlg::ClearLists()
{
    // The vectors are emptied before the resets because the models read them by reference. A model
    // reset drops the selection without a selectionChanged signal, so both select handlers are
    // called by hand to disable the buttons.
    files_.clear();
    targets_.clear();
    filesModel_->Reset();
    targetsModel_->Reset();
    ClearPreview();
    AttachmentLVSelectItem();
    TargetLVSelectItem();
}

void TMultiAttachDlg::AddPendingFile(const std::string& fileName)
{
    GenAttach pending = MakePendingFile(fileName);
    // The rows stay in the order of their captions; a new row goes after
    // those with the same caption.
    const std::string caption = FileNamePart(pending.Filename);
    // upper_bound finds the first row whose caption sorts after the new one: with a.jpg, b.jpg,
    // b.jpg and c.jpg, another b.jpg goes in at index 3, before c.jpg. This relies on the rows
    // being in CompareText order already.
    const auto at = std::upper_bound(files_.begin(), files_.end(), caption,
                                     [](const std::string& name, const GenAttach& file) {
                                         return CompareText(name, FileNamePart(file.Filename)) < 0;
                                     });
    files_.insert(at, std::move(pending));
    // The reset drops the selection, so adding a file also disables the file buttons and empties
    // the preview.
    filesModel_->Reset();
    AttachmentLVSelectItem();
}

void TMultiAttachDlg::AddResolvedFiles(const std::vector<std::string>& names)
{
    // Names that fail are set aside and reported after the rest are in, one message each: three
    // names with one dead shortcut give two new rows, then one warning.
    std::vector<std::string> skipped;
    for (const std::string& name : names) {
        const std::string resolved = ResolveFileName(name);
        if (resolved.empty()) {
            skipped.push_back(FileNamePart(name));
            continue;
        }
        AddPendingFile(resolved);
    }
    // A shortcut that cannot be read or names no file is not attached.
    for (const std::string& name : skipped)
        database_.Services().Messages().ShowMessageBox(
            FormatStr(TextTable::Msg, "MSG_LINKNOTARGET", name), MkWarning);
}

void TMultiAttachDlg::AddFileBtnClick()
{
    // Cancelling gives an empty list, which passes through AddResolvedFiles without effect.
    const QStringList chosen =
        QFileDialog::getOpenFileNames(this, QString(), QString(), tr("All files (*)"));
    std::vector<std::string> names;
    for (const QString& name : chosen)
        names.push_back(name.toStdString());
    AddResolvedFiles(names);
}

void TMultiAttachDlg::DropFiles(const QMimeData& data)
{
    std::vector<std::string> names;
    // URLs that are not local files are passed over without a message. dragEnterEvent accepts a
    // drag with any URLs, so dropping only web links adds nothing.
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile())
            names.push_back(url.toLocalFile().toStdString());
    }
    AddResolvedFiles(names);
}

void TMultiAttachDlg::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TMultiAttachDlg::dropEvent(QDropEvent* event)
{
    DropFiles(*event->mimeData());
    event->acceptProposedAction();
}

int TMultiAttachDlg::SelectedFile() const
{
    // selectedRows counts a row only when all its columns are selected. The result is -1 without
    // one, and callers must test for that before casting to size_t, where -1 would become a huge
    // index.
    const QModelIndexList rows = ui_->AttachmentLV->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

int TMultiAttachDlg::SelectedTarget() const
{
    const QModelIndexList rows = ui_->TargetLV->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TMultiAttachDlg::AttachmentLVSelectItem()
{
    const int row = SelectedFile();
    const bool selected = row >= 0;
    for (QPushButton* button : {ui_->RemoveAttachBtn, ui_->OpenAttachBtn, ui_->EditAttachBtn})
        button->setEnabled(selected);
    // The name is resolved against the folder of the database file, as it is when the file is
    // opened. An entry with an empty name gets an empty preview.
    if (selected && !files_[static_cast<size_t>(row)].Filename.empty())
        ShowPreview(ResolveAttachmentName(files_[static_cast<size_t>(row)].Filename,
                                          database_.FilePath().parent_path())
                        .string());
    else
        ClearPreview();
}

void TMultiAttachDlg::ShowPreview(const std::string& fileName)
{
    // Cleared first, so a file that yields no image leaves the preview blank and picture_ null
    // instead of keeping the former picture.
    ClearPreview();
    picture_ = LoadPictureImage(ToQString(fileName), ui_->PreviewImage->size());
    if (!picture_.isNull())
        ui_->PreviewImage->setPixmap(QPixmap::fromImage(picture_));
}

void TMultiAttachDlg::ClearPreview()
{
    ui_->PreviewImage->clear();
    picture_ = QImage();
}

void TMultiAttachDlg::AttachmentLVDblClick()
{
    const int row = SelectedFile();
    if (row >= 0) {
        const Services& services = database_.Services();
        const std::filesystem::path path = ResolveAttachmentName(
            files_[static_cast<size_t>(row)].Filename, database_.FilePath().parent_path());
        // Open goes ahead at once and Runnable only after a Yes; with another result nothing is
        // opened and no message appears here.
        const OpenCheck check = CheckFileToOpen(path);
        const bool open =
            check == OpenCheck::Open ||
            (check == OpenCheck::Runnable &&
             services.Messages().ShowMessageBox(
                 FormatStr(TextTable::Msg, "MUN_QRYOPENRUNNABLE", path.filename().string()),
                 MkConfirm) == MrYes);
        if (open)
            services.Launcher().OpenFile(path);
    }
    ui_->AttachmentLV->setFocus();
}

void TMultiAttachDlg::EditAttachBtnClick()
{
    const int row = SelectedFile();
    // EditPendingFile is an empty function until somebody sets it, and calling it then would
    // throw, so the button does nothing but return the focus.
    if (row >= 0 && EditPendingFile) {
        // The hook works on a copy, so a cancelled edit leaves the pending file as it was.
        GenAttach copy = files_[static_cast<size_t>(row)];
        if (EditPendingFile(copy)) {
            files_[static_cast<size_t>(row)] = copy;
            // Columns 0 to 1 cover the whole row. Unlike a reset, dataChanged keeps the row
            // selected.
            emit filesModel_->dataChanged(filesModel_->index(row, 0), filesModel_->index(row, 1));
            ui_->AttachmentLV->scrollTo(filesModel_->index(row, 0));
        }
    }
    ui_->AttachmentLV->setFocus();
}

void TMultiAttachDlg::RemoveAttachBtnClick()
{
    const int row = SelectedFile();
    if (row < 0)
        return;
    // The question is put before anything changes; after a No the row, its selection and the
    // preview stay as they are.
    const std::string question = RemoveFileQuestion(&files_[static_cast<size_t>(row)]);
    if (database_.Services().Messages().ShowMessageBox(question, MkConfirm) != MrYes) {
        ui_->AttachmentLV->setFocus();
        return;
    }
    files_.erase(files_.begin() + row);
    filesModel_->Reset();
    ClearPreview();
    AttachmentLVSelectItem();
}

void TMultiAttachDlg::AddTargets(const std::vector<AttachTarget>& targets)
{
    if (targets.empty())
        return; // the picker was cancelled
    // New targets go behind the existing rows in the order they were picked, whatever column was
    // sorted last, and with no check for a record already listed.
    targets_.insert(targets_.end(), targets.begin(), targets.end());
    targetsModel_->Reset();
    TargetLVSelectItem();
}

void TMultiAttachDlg::AddPersonBtnClick()
{
    TPickListOfPeopleDlg picker(database_, this);
    AddTargets(PickTargets(picker, PeopleSelectionMode, database_.Store(), MakePersonTarget));
}

void TMultiAttachDlg::AddFamilyBtnClick()
{
    TPickListOfFamiliesDlg picker(database_, this);
    AddTargets(PickTargets(picker, FamiliesSelectionMode, database_.Store(), MakeFamilyTarget));
}

void TMultiAttachDlg::TargetLVSelectItem()
{
    ui_->RemoveDestBtn->setEnabled(SelectedTarget() >= 0);
}

void TMultiAttachDlg::TargetLVColumnClick(int column)
{
    // Updates the sort column and direction first, since the comparison below reads both from
    // targetSort_.
    targetSort_.Click(column);
    const int selected = SelectedTarget();
    // Sorts row numbers instead of the targets, so the selected row can be followed. With Smith,
    // Adams and Smith selected at 0, order becomes 1, 0; the loop below meets 0 at position 1 and
    // selects row 1. Rows that compare equal keep their former order.
    std::vector<size_t> order(targets_.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    {
        WaitCursorGuard wait(database_.Services().Cursor());
        std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
            return CompareTargets(targets_[a], targets_[b], targetSort_.SortColumnIndex,
                                  targetSort_.SortAscending) < 0;
        });
    }
    std::vector<AttachTarget> sorted;
    int newSelected = -1;
    for (size_t i = 0; i < order.size(); ++i) {
        if (static_cast<int>(order[i]) == selected)
            newSelected = static_cast<int>(i);
        sorted.push_back(targets_[order[i]]);
    }
    targets_ = std::move(sorted);
    targetsModel_->Reset();
    // The reset has dropped the selection, so it is set again at the new position; with nothing
    // selected before, newSelected is still -1.
    if (newSelected >= 0) {
        ui_->TargetLV->selectRow(newSelected);
        ui_->TargetLV->scrollTo(targetsModel_->index(newSelected, 0));
    }
    TargetLVSelectItem();
}

void TMultiAttachDlg::RemoveDestBtnClick()
{
    const int row = SelectedTarget();
    if (row < 0)
        return;
    if (database_.Services().Messages().ShowMessageBox(
            RemoveTargetQuestion(targets_[static_cast<size_t>(row)]), MkConfirm) != MrYes) {
        ui_->TargetLV->setFocus();
        return;
    }
    targets_.erase(targets_.begin() + row);
    targetsModel_->Reset();
    TargetLVSelectItem();
}

void TMultiAttachDlg::AttachBtnClick()
{
    // With either list empty there are no pairs to make, so not even the question is asked.
    if (files_.empty() || targets_.empty())
        return;
    if (database_.Services().Messages().ShowMessageBox(
            AttachQuestion(files_.size(), targets_.size()), MkConfirm) != MrYes)
        return;
    // When AttachFiles returns false both lists are kept, so the choice need not be made again.
    // After success they are emptied, but the window stays open for another round.
    if (!AttachFiles(database_, files_, targets_))
        return;
    ClearLists();
}

void TMultiAttachDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        ShowContextHelp(MultiAttachHelpTopic, database_.Services());
        return;
    }
    // The remaining keys go to QDialog, where Escape rejects the dialog and so empties the lists
    // through done.
    QDialog::keyPressEvent(event);
}

bool TMultiAttachDlg::eventFilter(QObject* watched, QEvent* event)
{
    // A label has no double-click signal, so the constructor installs this filter on it. Returning
    // true ends the event here; everything else passes on to QDialog.
    if (watched == ui_->PreviewImage && event->type() == QEvent::MouseButtonDblClick) {
        AttachmentLVDblClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kestrin
