#pragma once

// The Attachments tab of a page (the person and family pages have twins,
// told apart by the prefix of their controls' names): the list of the shown
// owner's attachments, the buttons' states, the picture preview and the
// thumbnail in the navigation panel. The main window's commands act on it.

#include "model/database.h"
#include "model/progress.h"
#include "model/records.h"

#include <QAbstractTableModel>
#include <QImage>

#include <filesystem>
#include <functional>
#include <vector>

class QAbstractButton;
class QTimer;
class QGroupBox;
class QLabel;
class QTabWidget;
class QTableView;
class QWidget;

namespace kestrin {

class RecordStore;

// The rows of an attachment list: pointers into the store, refilled
// whenever a record may have gone.
class AttachmentsModel final : public QAbstractTableModel
{
    Q_OBJECT
  public:
    explicit AttachmentsModel(QObject* parent = nullptr);

    void Reset(std::vector<const GenAttach*> rows);
    void Append(const GenAttach* attachment);
    void Remove(const GenAttach* attachment);
    // The row's texts and marker again after its record changed.
    void Refresh(const GenAttach* attachment);
    void RefreshAll();

    const GenAttach* At(int row) const;
    int RowOf(const GenAttach* attachment) const; // -1 when not listed
    const std::vector<const GenAttach*>& Rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The open database's folder, against which stored names are resolved.
    using FolderSource = std::function<std::filesystem::path()>;
    void SetDatabaseFolder(FolderSource folder) { databaseFolder_ = std::move(folder); }
    std::filesystem::path DatabaseFolder() const;
    // The file of the attachment (ResolveAttachmentName).
    std::filesystem::path FileOf(const GenAttach& attachment) const;

  private:
    std::vector<const GenAttach*> rows_;
    FolderSource databaseFolder_;
};

// The hover tip of a row: the path and, when the file's type can be read
// now, "File type: <type>" on a second line. The type is read from file.
QString AttachmentHoverTip(const GenAttach& attachment, const std::filesystem::path& file);

class AttachmentsTab final : public QObject
{
    Q_OBJECT
  public:
    // page: the page's widget holding the controls; family: the family
    // page's twin (controls "F_…", thumbnail FamThumbImage).
    AttachmentsTab(QWidget* page, bool family);

    bool IsFamily() const { return family_; }
    // Where stored names are resolved; see AttachmentsModel.
    void SetDatabaseFolder(AttachmentsModel::FolderSource folder)
    {
        model_->SetDatabaseFolder(std::move(folder));
    }
    // The wait cursor shown while a picture is read: the open database's,
    // looked up each time (none until it is set).
    using CursorSource = std::function<WaitCursor&()>;
    void SetWaitCursor(CursorSource cursor) { cursor_ = std::move(cursor); }
    AttachmentsModel& Model() { return *model_; }
    QTableView* List() const { return list_; }
    // The page shows its Attachments tab.
    bool TabActive() const;

    // Refills the list with the owner's attachments; with selectTagged the
    // tagged row is selected and scrolled into view.
    void Fill(const Database& database, RecordId ownerId, bool selectTagged);
    const GenAttach* Selected() const;
    // Selects the attachment's row (row 0 when it is not listed).
    void Select(const GenAttach* attachment);

    // Preview and thumbnail of the selected row; thumbnails is false while
    // the user hides them.
    void ShowPicture(bool thumbnails);
    void ClearPicture();
    // Detach, Open, Edit and Tag by the selection.
    void UpdateButtons();

    QAbstractButton* Button(const char* role) const; // "Cleanup", "Detach", …
    QLabel* PreviewImage() const { return image_; }
    QLabel* Thumbnail() const { return thumb_; }

  signals:
    // A row was selected or deselected (by the user or by a fill).
    void SelectionChanged();
    // Double-click on the list, the preview or the thumbnail.
    void OpenRequested();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ShowImage(QLabel* label, const QImage& image);

    QWidget* page_;
    bool family_;
    CursorSource cursor_;
    QString prefix_;
    AttachmentsModel* model_;
    QTableView* list_;
    QGroupBox* group_;
    QTabWidget* tabs_;
    QWidget* sheet_;
    QLabel* image_;
    QLabel* previewLabel_;
    QLabel* thumb_;
    QWidget* thumbPanel_;
    QImage picture_; // the loaded preview picture
    bool thumbnails_ = true;
    // Reads the preview again at the new size once resizing pauses.
    QTimer* resizeTimer_ = nullptr;
};

} // namespace kestrin
