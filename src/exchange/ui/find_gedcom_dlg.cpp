/*
 * Searches a folder for GEDCOM files, lists them by name and folder, and turns the selected row
 * into a full path. SearchFolder and IncludeSubfolders feed the search, and both are set anew at
 * every show and changed by the browse button and the check box. The path shown is a shortened
 * copy, so the search never reads it back from the edit. Selecting a row fills SelectedFile and
 * enables Import, which merely accepts the dialog.
 */
#include "exchange/ui/find_gedcom_dlg.h"

#include "exchange/find_gedcom_files.h"
#include "model/file_utils.h"
#include "model/services.h"
#include "model/ui/qt_text.h"
#include "model/ui/window_made.h"
#include "ui_find_gedcom_dlg.h"

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QStandardPaths>

#include <filesystem>

namespace kestrin {

namespace {

constexpr int FindHelpTopic = 5001;

// Adds the slash only where it is missing: "/docs" and "/docs/" both give "/docs/". An empty
// folder stays empty, as a slash alone would mean the root.
std::string WithTrailingSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

} // namespace

TFindGEDCOMDlg::TFindGEDCOMDlg(Database& database, QWidget* parent)
    : QDialog(parent), database(database), ui(std::make_unique<Ui::TFindGEDCOMDlg>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    ui->FindFilesListView->setHeaderLabels({tr("Filename"), tr("In Folder")});
    ui->FindFilesListView->setColumnWidth(0, 150);
    ui->FindFilesListView->setColumnWidth(1, 300);
    ui->FindFilesListView->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(ui->FindBtn, &QPushButton::clicked, this, &TFindGEDCOMDlg::FindBtnClick);
    connect(ui->StopBtn, &QPushButton::clicked, this, &TFindGEDCOMDlg::StopBtnClick);
    connect(ui->LocnBrowseButton, &QPushButton::clicked, this,
            &TFindGEDCOMDlg::LocnBrowseButtonClick);
    connect(ui->ExclSubsCheckBox, &QCheckBox::toggled, this,
            &TFindGEDCOMDlg::ExclSubsCheckBoxClick);
    connect(ui->FindFilesListView, &QTreeWidget::itemSelectionChanged, this,
            &TFindGEDCOMDlg::FindFilesListViewSelectItem);
    connect(ui->ImportBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &TFindGEDCOMDlg::CancelBtnClick);
    WindowMade(*this);
}

TFindGEDCOMDlg::~TFindGEDCOMDlg() = default;

void TFindGEDCOMDlg::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TFindGEDCOMDlg::FormShow()
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    // If neither place is known, the folder from before is kept; otherwise a value set ahead of
    // the show is replaced.
    if (!documents.isEmpty())
        SearchFolder = documents.toStdString();
    // Shown before the slash is added, so the edit has the path without it.
    ShowFolder(SearchFolder);
    SearchFolder = WithTrailingSlash(SearchFolder);
    IncludeSubfolders = !ui->ExclSubsCheckBox->isChecked();
    // Rows of an earlier search stay listed. If one was selected, the change signal empties
    // SelectedFile and disables Import.
    ui->FindFilesListView->clearSelection();
}

void TFindGEDCOMDlg::ShowFolder(const std::string& folder)
{
    // Keeps the full path, because resizeEvent has to shorten it afresh; starting from text
    // already cut, a wider window could not bring the middle back.
    shownFolder = folder;
    QLineEdit* edit = ui->LocnToSearchEdit;
    edit->setText(edit->fontMetrics().elidedText(ToQString(folder), Qt::ElideMiddle,
                                                 std::max(0, edit->width() - 8)));
}

void TFindGEDCOMDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    ShowFolder(shownFolder);
}

void TFindGEDCOMDlg::ExclSubsCheckBoxClick()
{
    IncludeSubfolders = !ui->ExclSubsCheckBox->isChecked();
}

void TFindGEDCOMDlg::FindBtnClick()
{
    // List and count are emptied first, so no old result stands beside the new search.
    ui->FindFilesListView->clear();
    ui->FileCountNumber->setText("0");
    std::vector<GedcomFileRow> rows;
    {
        QApplication::setOverrideCursor(Qt::BusyCursor);
        // Must come before the search, so that a stop asked for earlier does not carry over into
        // this one.
        ResetFileSearchAbort();
        rows = FindGedcomFiles(SearchFolder, IncludeSubfolders);
        QApplication::restoreOverrideCursor();
    }
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    // The column order matters: FindFilesListViewSelectItem reads the name from column 0 and the
    // folder from column 1. The items have no parent until addTopLevelItems hands them to the
    // list, which then owns them.
    for (const GedcomFileRow& row : rows)
        items.append(new QTreeWidgetItem({ToQString(row.FileName), ToQString(row.Folder)}));
    ui->FindFilesListView->addTopLevelItems(items);
    ui->FileCountNumber->setText(QString::number(rows.size()));
}

void TFindGEDCOMDlg::StopBtnClick()
{
    AbortFileSearch();
}

void TFindGEDCOMDlg::LocnBrowseButtonClick()
{
    std::error_code error;
    const QString start =
        std::filesystem::is_directory(SearchFolder, error) ? ToQString(SearchFolder) : QString();
    const QString chosen = QFileDialog::getExistingDirectory(this, tr("Look in"), start);
    if (chosen.isEmpty())
        return;
    // Reached only when a folder was chosen; cancelling leaves both the shown and the searched
    // folder alone.
    ShowFolder(chosen.toStdString());
    SearchFolder = WithTrailingSlash(chosen.toStdString());
}

void TFindGEDCOMDlg::FindFilesListViewSelectItem()
{
    // Disabled first, so the early return for an empty selection leaves Import off.
    ui->ImportBtn->setEnabled(false);
    const QList<QTreeWidgetItem*> selected = ui->FindFilesListView->selectedItems();
    if (selected.isEmpty()) {
        SelectedFile.clear();
        return;
    }
    const QTreeWidgetItem* item = selected.front();
    // Folder "/docs" and name "a.ged" give "/docs/a.ged", with or without a slash at the end of
    // the folder cell.
    SelectedFile = WithTrailingSlash(item->text(1).toStdString()) + item->text(0).toStdString();
    ui->ImportBtn->setEnabled(true);
}

void TFindGEDCOMDlg::CancelBtnClick()
{
    // Cleared before closing, so a row selected earlier is not left behind as the answer.
    SelectedFile.clear();
    reject();
}

void TFindGEDCOMDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        // Falls back to this dialog's topic only while none is set.
        if (helpContext == 0)
            helpContext = FindHelpTopic;
        ShowContextHelp(helpContext, database.Services());
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace kestrin
