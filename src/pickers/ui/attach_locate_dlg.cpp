/*
 * Lists attachments whose files are missing and helps the user point them to new places. Page 0
 * shows the missing files and can replace one directly; page 1 searches a folder tree for files of
 * the same names and writes the accepted finds; page 2 swaps a folder shared by the missing files
 * for another. The missing list is a view on the vector missing_, so the model must be reset
 * whenever that vector changes. Changes made on pages 1 and 2 only set NeedsRecheck, and the Back
 * button then runs the check again.
 */
#include "pickers/ui/attach_locate_dlg.h"

#include "model/command_result.h"
#include "model/file_utils.h"
#include "model/message_box.h"
#include "model/ui/list_view_setup.h"
#include "model/ui/qt_text.h"
#include "model/ui/screen_scale.h"
#include "text/formatter.h"
#include "text/text_tables.h"

#include "model/ui/window_made.h"
#include "ui_attach_locate_dlg.h"

#include <QAbstractTableModel>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStandardItemModel>

#include <algorithm>

namespace kestrin {

namespace {

constexpr int AttachLocateHelpTopic = 2013;
constexpr int AttachLocateMinWidth = 580;
constexpr int AttachLocateMinHeight = 240;
// The relocation rows keep their attachment here.
constexpr int AttachmentRole = Qt::UserRole + 1;

enum RelocationColumn { RelocFileColumn, RelocOriginalColumn, RelocFoundColumn };

std::string WithDelimiter(std::string folder)
{
    // The delimiter follows the style of the path itself, not the system the program runs on. An
    // empty folder stays empty, so it does not turn into the root.
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += IsWindowsStylePath(folder) ? '\\' : '/';
    return folder;
}

// Strips every trailing delimiter, and a bare root comes back empty: "/a/b//" gives "/a/b" and "/"
// gives "". ChangeCommonLocation relies on this to treat a root as no location.
std::string WithoutDelimiter(std::string folder)
{
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    return folder == "/" || folder == "\\" ? std::string() : folder;
}

void SetupAttachLocateList(QTableView& list)
{
    SetOneLineRows(list, 6);
    list.horizontalHeader()->setStretchLastSection(true);
    list.horizontalHeader()->setSectionsClickable(true);
    KeepSelectionVisible(list);
}

} // namespace

// A flat table over the dialog's own vector. It keeps references, not copies, so both the vector
// and the database must stay in place while a view can ask for data, and a row number here is also
// an index into missing_.
class TAttachLocateDlg::MissingModel final : public QAbstractTableModel
{
  public:
    MissingModel(const Database& database, const std::vector<AttachmentRef>& rows, QObject* parent)
        : QAbstractTableModel(parent), database_(database), rows_(rows)
    {
    }
    // Nothing is stored here to reset; the call makes the views forget their indexes and read the
    // vector anew. It also drops the selection, so callers must deal with SelectedMissing.
    void Reset()
    {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        // Rows have no children; a table model must answer 0 for a valid parent.
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : 4;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        const AttachmentRef& row = rows_[static_cast<size_t>(index.row())];
        const GenAttach& attachment = *row.Attachment;
        const RecordStore& store = database_.Store();
        switch (role) {
        case Qt::DisplayRole:
            switch (index.column()) {
            case 0:
                return ToQString(FileNamePart(attachment.Filename));
            case 1:
                return ToQString(FolderWithDelimiter(attachment.Filename));
            case 2:
                return QString::number(attachment.ReferenceID);
            // ReferenceID names a person or a family depending on IsFamily, so the flag has to go
            // along with the id.
            default:
                return ToQString(AttachmentOwnerText(store, attachment.ReferenceID, row.IsFamily));
            }
        case Qt::TextAlignmentRole:
            return index.column() == 2 ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
        case Qt::ForegroundRole: {
            // Only the two owner columns are coloured, and only for a person who is found;
            // families and the file columns keep the view's own colour.
            if (index.column() < 2 || row.IsFamily)
                return {};
            const GenPerson* owner = store.People.Find(attachment.ReferenceID);
            if (owner == nullptr)
                return {};
            const RgbColour colour = SexColour(owner->BirthSex);
            return QColor(colour.Red, colour.Green, colour.Blue);
        }
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const char* const captions[] = {"Filename", "File Location", "P/FID",
                                               "Person/Family"};
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 3)
            return {};
        return tr(captions[section]);
    }

  private:
    const Database& database_;
    const std::vector<AttachmentRef>& rows_;
};

TAttachLocateDlg::TAttachLocateDlg(Database& database, QWidget* parent)
    : QDialog(parent), database_(database), ui_(std::make_unique<Ui::TAttachLocateDlg>())
{
    ui_->setupUi(this);
    setMinimumSize(ScaleToWidget(*this, AttachLocateMinWidth),
                   ScaleToWidget(*this, AttachLocateMinHeight));
    // missing_ is handed over by reference, so Recheck can refill it without giving the view a new
    // model.
    missingModel_ = new MissingModel(database_, missing_, this);
    relocations_ = new QStandardItemModel(0, 3, this);
    relocations_->setHorizontalHeaderLabels(
        {tr("Filename"), tr("Original File Location"), tr("Possible Relocated File")});
    ui_->MissingListView->setModel(missingModel_);
    ui_->RelocationListView->setModel(relocations_);
    SetupAttachLocateList(*ui_->MissingListView);
    SetupAttachLocateList(*ui_->RelocationListView);
    // The folders take the room; names and ids are as wide as they need.
    ShareListWidth(*ui_->MissingListView, {1});
    ShareListWidth(*ui_->RelocationListView, {1, 2});

    // The search starts in the user's home folder, never at "/".
    SearchRoot = WithDelimiter(QDir::homePath().toStdString());
    // The two choosers are replaceable function members, and the code that calls them tests for an
    // empty one first. A cancelled dialog gives nullopt, which callers take as "change nothing".
    ChooseFolder = [this](const std::string& start) -> std::optional<std::string> {
        const QString chosen = QFileDialog::getExistingDirectory(this, QString(), ToQString(start));
        if (chosen.isEmpty())
            return std::nullopt;
        return chosen.toStdString();
    };
    ChooseFile = [this](const std::string& start) -> std::optional<std::string> {
        const QString chosen = QFileDialog::getOpenFileName(
            this, tr("Select Replacement Attachment"), ToQString(start), tr("All Files (*)"));
        if (chosen.isEmpty())
            return std::nullopt;
        return chosen.toStdString();
    };

    Ui::TAttachLocateDlg& f = *ui_;
    // This must come after setModel, because the view gets a new selection model there and a
    // connection to the former one would see no selections.
    connect(f.MissingListView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TAttachLocateDlg::MissingListViewSelectItem);
    connect(f.MissingListView->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TAttachLocateDlg::MissingListViewColumnClick);
    connect(f.RelocationListView->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) {
                // The items themselves are reordered here, with their check marks and stored data,
                // while the missing list is sorted in its vector by MissingListViewColumnClick.
                relocationSort_.Click(column);
                relocations_->sort(column, relocationSort_.SortAscending ? Qt::AscendingOrder
                                                                         : Qt::DescendingOrder);
            });
    connect(f.CheckBtn, &QPushButton::clicked, this, &TAttachLocateDlg::CheckBtnClick);
    connect(f.BackBtn, &QPushButton::clicked, this, &TAttachLocateDlg::BackBtnClick);
    connect(f.ActionBtn, &QPushButton::clicked, this,
            [this] { RunCatchingOutOfMemory(database_, [this] { ActionBtnClick(); }); });
    connect(f.SearchAllBtn, &QPushButton::clicked, this, &TAttachLocateDlg::SearchAllBtnClick);
    connect(f.SelectAllBtn, &QPushButton::clicked, this, &TAttachLocateDlg::SelectAllBtnClick);
    connect(f.ClearAllBtn, &QPushButton::clicked, this, &TAttachLocateDlg::ClearAllBtnClick);
    connect(f.SearchPathBrowseBtn, &QPushButton::clicked, this,
            &TAttachLocateDlg::SearchPathBrowseBtnClick);
    connect(f.NewCommonDirBrowseBtn, &QPushButton::clicked, this,
            &TAttachLocateDlg::NewCommonDirBrowseBtnClick);
    connect(f.RelocateCommonBtn, &QPushButton::clicked, this,
            &TAttachLocateDlg::RelocateCommonBtnClick);
    connect(f.ReplaceSelectedBtn, &QPushButton::clicked, this,
            [this] { RunCatchingOutOfMemory(database_, [this] { ReplaceSelectedBtnClick(); }); });
    connect(f.DoneBtn, &QPushButton::clicked, this, &QDialog::reject);
    ShowPaths();
    WindowMade(*this);
}

TAttachLocateDlg::~TAttachLocateDlg() = default;

Progress& TAttachLocateDlg::ProgressOrNull()
{
    return ProgressWindow != nullptr ? *ProgressWindow : nullProgress_;
}

int TAttachLocateDlg::PageIndex() const
{
    return ui_->PageControl->currentIndex();
}

void TAttachLocateDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TAttachLocateDlg::FormShow()
{
    // The page comes first, since Recheck looks at it to decide whether the action button is
    // enabled.
    SetupPage(0);
    SelectedMissing = nullptr;
    Recheck();
}

// The page must be 0, 1 or 2, as it indexes the caption and hint tables. ShowPaths comes last
// because it fills the edits of page 2 only when that page is already current.
void TAttachLocateDlg::SetupPage(int page)
{
    Ui::TAttachLocateDlg& f = *ui_;
    f.PageControl->setCurrentIndex(page);
    f.BackBtn->setVisible(page != 0);
    f.ReplaceSelectedBtn->setVisible(page == 0);
    f.RelocateCommonBtn->setVisible(page == 0);
    static const char* const captions[] = {"BTN_RELOCSEL", "BTN_ACCPTSEL", "BTN_COMNLOCN"};
    static const char* const hints[] = {"HINT_RELOCSEL", "HINT_ACCPTSEL", "HINT_COMNLOCN"};
    f.ActionBtn->setText(ToQString(GetMsgStr(captions[page])));
    f.ActionBtn->setToolTip(ToQString(GetMsgStr(hints[page])));
    (page == 0 ? f.DoneBtn : f.BackBtn)->setFocus();
    ShowPaths();
}

void TAttachLocateDlg::Recheck()
{
    // Emptied before the search starts, so a repaint during it finds no rows instead of ones about
    // to be replaced.
    missing_.clear();
    missingModel_->Reset();
    {
        WaitCursorGuard wait(database_.Services().Cursor());
        missing_ =
            FindMissing(database_.Store(), ProgressOrNull(), database_.FilePath().parent_path());
    }
    {
        // The selection handler stays quiet during the reset; the selection state and the buttons
        // are set by hand below.
        const QSignalBlocker blocker(ui_->MissingListView->selectionModel());
        missingModel_->Reset();
    }
    SelectedMissing = nullptr;
    NeedsRecheck = false;
    ui_->ReplaceSelectedBtn->setEnabled(false);
    // A shared folder takes at least two files to compare; RelocateCommonBtnClick tests the same
    // limit.
    ui_->RelocateCommonBtn->setEnabled(missing_.size() >= 2);
    ui_->ActionBtn->setEnabled(PageIndex() != 0 || !missing_.empty());
    ui_->DoneBtn->setFocus();
}

void TAttachLocateDlg::BackBtnClick()
{
    SetupPage(0);
    // The check walks all attachments, so pages 1 and 2 can make several changes in a row and pay
    // for it once, on the way back.
    if (NeedsRecheck)
        Recheck();
}

void TAttachLocateDlg::ActionBtnClick()
{
    switch (PageIndex()) {
    case 0:
        StartRelocation();
        break;
    case 1:
        AcceptChecked();
        break;
    default:
        ChangeCommonLocation();
        break;
    }
}

void TAttachLocateDlg::MissingListViewSelectItem()
{
    const QModelIndexList rows = ui_->MissingListView->selectionModel()->selectedRows();
    // The row number can be used directly because sorting reorders missing_ itself and not just
    // the view.
    SelectedMissing =
        rows.isEmpty() ? nullptr : missing_[static_cast<size_t>(rows.first().row())].Attachment;
    ui_->ReplaceSelectedBtn->setEnabled(SelectedMissing != nullptr);
}

void TAttachLocateDlg::MissingListViewColumnClick(int column)
{
    missingSort_.Click(column);
    // Row numbers lose their meaning in the sort, so the selected attachment is remembered by its
    // pointer and looked up again afterwards.
    const GenAttach* kept = SelectedMissing;
    {
        WaitCursorGuard wait(database_.Services().Cursor());
        // A stable sort keeps rows that compare equal in their former order, so sorting by one
        // column and then another leaves the first as the tie-breaker.
        std::stable_sort(missing_.begin(), missing_.end(),
                         [this](const AttachmentRef& a, const AttachmentRef& b) {
                             return CompareMissing(database_.Store(), database_.Display(), a, b,
                                                   missingSort_.SortColumnIndex,
                                                   missingSort_.SortAscending) < 0;
                         });
    }
    {
        // Without the blocker the reset could report an empty selection halfway through; the new
        // one is set just below.
        const QSignalBlocker blocker(ui_->MissingListView->selectionModel());
        missingModel_->Reset();
    }
    SelectedMissing = nullptr;
    for (size_t i = 0; i < missing_.size(); ++i) {
        if (missing_[i].Attachment == kept) {
            ui_->MissingListView->selectRow(static_cast<int>(i));
            ui_->MissingListView->scrollTo(missingModel_->index(static_cast<int>(i), 0));
        }
    }
    // Called directly because selectRow does not run when nothing was selected, and the button
    // must be brought into line in that case too.
    MissingListViewSelectItem();
}

void TAttachLocateDlg::StartRelocation()
{
    SetupPage(1);
    // The selection handler runs on this and clears SelectedMissing, so no row is left chosen on
    // return to page 0.
    ui_->MissingListView->clearSelection();
    relocations_->removeRows(0, relocations_->rowCount());
    relocating_.clear();
    const QString unknown = ToQString(GetMsgStr("MSG_UNKNOWNPATH"));
    for (const AttachmentRef& ref : missing_) {
        auto* name = new QStandardItem(ToQString(FileNamePart(ref.Attachment->Filename)));
        name->setCheckable(true);
        name->setCheckState(Qt::Checked);
        // The item carries its index in relocating_, taken before the push so that it matches the
        // new entry. Row numbers would not do: after sorting or removing, row 0 may well hold
        // index 7.
        name->setData(static_cast<int>(relocating_.size()), AttachmentRole);
        relocating_.push_back(ref.Attachment);
        auto* original =
            new QStandardItem(ToQString(FolderWithDelimiter(ref.Attachment->Filename)));
        auto* found = new QStandardItem(unknown);
        for (QStandardItem* item : {name, original, found})
            item->setEditable(false);
        // The model takes ownership of the three items.
        relocations_->appendRow({name, original, found});
    }
}

void TAttachLocateDlg::SelectAllBtnClick()
{
    for (int row = 0; row < relocations_->rowCount(); ++row)
        relocations_->item(row, RelocFileColumn)->setCheckState(Qt::Checked);
}

void TAttachLocateDlg::ClearAllBtnClick()
{
    for (int row = 0; row < relocations_->rowCount(); ++row)
        relocations_->item(row, RelocFileColumn)->setCheckState(Qt::Unchecked);
}

void TAttachLocateDlg::SearchAllBtnClick()
{
    const QString unknown = ToQString(GetMsgStr("MSG_UNKNOWNPATH"));
    std::vector<int> checked;
    for (int row = 0; row < relocations_->rowCount(); ++row) {
        if (relocations_->item(row, RelocFileColumn)->checkState() == Qt::Checked) {
            // Only checked rows go back to the unknown text and are searched again; an unchecked
            // row keeps what an earlier search found.
            relocations_->item(row, RelocFoundColumn)->setText(unknown);
            checked.push_back(row);
        }
    }
    if (checked.empty())
        return;
    Progress& progress = ProgressOrNull();
    const int total = static_cast<int>(checked.size());
    ProgressRun run(progress, FormatStr(TextTable::Msg, "MSG_SRCH_ATT_TOTAL", total), total, true);
    // One walk of the tree finds every name: the files met are indexed by
    // name, the first of each name kept.
    FileNameIndex index;
    // The folder walk asks the callback whether to stop, so a long search can be cancelled before
    // the first row is looked up.
    index.Build(SearchRoot, [&progress] { return progress.Aborted(); });
    for (int k = 0; k < total; ++k) {
        progress.SetPosition(k);
        progress.SetText(FormatStr(TextTable::Msg, "MSG_SRCH_ATT_CNT", k + 1, total));
        // Rows not reached keep the unknown text they were given above, so a cancelled search
        // leaves no old finds on them.
        if (progress.Aborted())
            break;
        const int row = checked[static_cast<size_t>(k)];
        // The lookup goes by file name alone, so a hit may be a different file of the same name;
        // nothing is written until the user accepts it.
        const std::string found =
            index.Find(relocations_->item(row, RelocFileColumn)->text().toStdString());
        relocations_->item(row, RelocFoundColumn)
            ->setText(found.empty() ? unknown : ToQString(found));
    }
}

void TAttachLocateDlg::AcceptChecked()
{
    std::vector<int> checked;
    for (int row = 0; row < relocations_->rowCount(); ++row) {
        if (relocations_->item(row, RelocFileColumn)->checkState() == Qt::Checked)
            checked.push_back(row);
    }
    if (checked.empty())
        return;
    if (database_.Services().Messages().ShowMessageBox(GetMsgStr("MSG_CHNGCHCKED"), MkConfirm) !=
        MrYes)
        return;
    std::vector<std::pair<const GenAttach*, std::string>> changes;
    std::vector<int> accepted;
    for (const int row : checked) {
        // The way back from the row to its attachment is the stored index, since sorting may have
        // moved the row. An index outside relocating_ gives null and the row is passed over.
        const auto index = static_cast<size_t>(
            relocations_->item(row, RelocFileColumn)->data(AttachmentRole).toInt());
        const GenAttach* attachment = index < relocating_.size() ? relocating_[index] : nullptr;
        const std::string found = relocations_->item(row, RelocFoundColumn)->text().toStdString();
        // This test keeps the unknown placeholder from being stored as a file name, which works
        // only as long as the MSG_UNKNOWNPATH text begins with '-'. Such rows stay in the list for
        // another search.
        if (attachment == nullptr || found.empty() || found.front() == '-')
            continue;
        changes.emplace_back(attachment, found);
        accepted.push_back(row);
    }
    if (changes.empty())
        return;
    // All accepted rows are collected first and handed over in one call.
    SetAttachmentFileNames(database_, changes);
    NeedsRecheck = true;
    // Removed from the bottom up, because each removal shifts the rows below it: with rows 1 and
    // 3, taking 1 first would turn 3 into 2. relocating_ is not shortened, so the indexes held by
    // the remaining rows still fit.
    for (auto row = accepted.rbegin(); row != accepted.rend(); ++row)
        relocations_->removeRow(*row);
}

void TAttachLocateDlg::RelocateCommonBtnClick()
{
    ui_->MissingListView->clearSelection();
    ui_->OriginalLocnEdit->clear();
    CommonLocation.clear();
    if (missing_.size() < 2)
        return;
    // The qualified name is needed because the member of the same name hides the function. An
    // empty result means that no folder is shared, and the dialog then stays on page 0.
    CommonLocation = kestrin::CommonLocation(missing_);
    if (CommonLocation.empty()) {
        database_.Services().Messages().ShowMessageBox(GetMsgStr("MSG_NOSHARECOMMN"),
                                                       MkInformation);
        return;
    }
    // CommonLocation must be set by now, since SetupPage shows it in the page's edit.
    SetupPage(2);
}

void TAttachLocateDlg::ChangeCommonLocation()
{
    ui_->MissingListView->clearSelection();
    MessageSink& messages = database_.Services().Messages();
    // Comparing without delimiters refuses a bare root as well as an empty text, on either side.
    if (WithoutDelimiter(CommonLocation).empty() || WithoutDelimiter(NewCommonLocation).empty()) {
        messages.ShowMessageBox(GetMsgStr("MSG_NOLOCATION"), MkInformation);
        return;
    }
    // Both folders get a closing delimiter, so that "/a/pic/" as a prefix cannot also fit
    // "/a/pictures/x.jpg", and the rest of a path can follow the new folder directly.
    const std::string oldFolder = WithDelimiter(CommonLocation);
    const std::string newFolder = WithDelimiter(NewCommonLocation);
    if (messages.ShowMessageBox(FormatStr(TextTable::Msg, "MSG_CHNGCOMMN", oldFolder, newFolder),
                                MkConfirm) != MrYes)
        return;
    RelocateCommon(database_, missing_, oldFolder, newFolder);
    // The dialog stays on page 2 with missing_ as it was; the Back button refreshes it.
    NeedsRecheck = true;
}

void TAttachLocateDlg::ReplaceSelectedBtnClick()
{
    if (SelectedMissing == nullptr || !ChooseFile)
        return;
    // The pointer is kept locally, so the replacement goes to the attachment selected at the click
    // even if the selection changes while a dialog is open.
    const GenAttach* attachment = SelectedMissing;
    std::string start = FolderWithDelimiter(attachment->Filename);
    // The stored folder is often gone along with the file; the chooser then opens in the home
    // folder.
    if (!IsRegularFile(start) && !std::filesystem::is_directory(start))
        start = QDir::homePath().toStdString();
    const auto chosen = ChooseFile(start);
    if (!chosen)
        return;
    const std::string type = GetFileMimeType(*chosen);
    // The question is asked only when the types differ, and any answer but Yes leaves the
    // attachment as it was.
    if (ReplacementTypeDiffers(*attachment, type) &&
        database_.Services().Messages().ShowMessageBox(GetMsgStr("MSG_TYPEDIFFER"), MkConfirm) !=
            MrYes)
        return;
    ReplaceAttachmentFile(database_, *attachment, *chosen, type);
    // Unlike the other pages this one shows the missing list itself, so the check runs at once
    // instead of being left to the Back button.
    Recheck();
}

void TAttachLocateDlg::SearchPathBrowseBtnClick()
{
    std::error_code error;
    // With an error code the test answers false instead of throwing for a path that cannot be
    // examined, and the search then falls back to the home folder.
    if (!std::filesystem::is_directory(SearchRoot, error))
        SearchRoot = WithDelimiter(QDir::homePath().toStdString());
    if (!ChooseFolder)
        return;
    const auto chosen = ChooseFolder(SearchRoot);
    if (!chosen)
        return;
    SearchRoot = WithDelimiter(*chosen);
    ShowPaths();
}

void TAttachLocateDlg::NewCommonDirBrowseBtnClick()
{
    std::error_code error;
    // A folder that has since vanished is forgotten, so the chooser is given an empty start.
    if (!std::filesystem::is_directory(NewCommonLocation, error))
        NewCommonLocation.clear();
    if (!ChooseFolder)
        return;
    const auto chosen = ChooseFolder(NewCommonLocation);
    if (!chosen)
        return;
    // Kept as chosen, without a closing delimiter; ShowPaths and ChangeCommonLocation add one
    // where they need it.
    NewCommonLocation = *chosen;
    ShowPaths();
}

// The edits show a shortened text with the full path in the tooltip, so they must not be read
// back; SearchRoot, CommonLocation and NewCommonLocation hold the real values.
void TAttachLocateDlg::ShowPaths()
{
    auto fit = [](QLineEdit* edit, const std::string& path) {
        // The 8 pixels leave room for the edit's frame, and the lower bound of 0 covers an edit
        // narrower than that.
        edit->setText(edit->fontMetrics().elidedText(ToQString(path), Qt::ElideMiddle,
                                                     std::max(0, edit->width() - 8)));
        edit->setToolTip(ToQString(path));
    };
    fit(ui_->SearchPathEdit, SearchRoot);
    if (PageIndex() == 2) {
        fit(ui_->OriginalLocnEdit, WithDelimiter(CommonLocation));
        fit(ui_->NewLocnEdit,
            NewCommonLocation.empty() ? std::string() : WithDelimiter(NewCommonLocation));
    }
}

void TAttachLocateDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // How much of a path fits depends on the width, so the texts are shortened afresh from the
    // full paths.
    ShowPaths();
}

void TAttachLocateDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        ShowContextHelp(AttachLocateHelpTopic, database_.Services());
        return;
    }
    // Other keys must go on to QDialog, which closes the dialog on Escape.
    QDialog::keyPressEvent(event);
}

} // namespace kestrin
