#pragma once

// "Manage User IDs": the formats the user ids of people and families are
// made from, with a live preview of each, and whether existing ids are
// overwritten. The formats and the choice are kept in the settings section
// UserID; a format left blank keeps the one stored.

#include "maintenance/user_ids.h"
#include "model/database.h"

#include <QDialog>

#include <memory>
#include <vector>

namespace Ui {
class ManageUserIDsDlg;
}

namespace kestrin {

class TManageUserIDsDlg : public QDialog
{
    Q_OBJECT
  public:
    TManageUserIDsDlg(Database& database, QWidget* parent = nullptr);
    ~TManageUserIDsDlg() override;

    bool Overwrite() const;
    // The formats as typed and the counter width of the last show.
    UserIdFormats Formats() const;
    // The user id of one person or family from the formats as they stand.
    std::string MakeUserID(RecordId id, bool family) const;

    // The fields in which F3 expands an autotext.
    std::vector<QWidget*> AutotextFields() const;

    void ShowPersonPreview();
    void ShowFamilyPreview();
    void LoadUserIdSettings();
    void SaveUserIdSettings() const;

    Ui::ManageUserIDsDlg& Form() { return *ui_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    Database& database_;
    std::unique_ptr<Ui::ManageUserIDsDlg> ui_;
    int counterWidth_ = 2;
};

} // namespace kestrin
