#pragma once

// "File Properties": the researcher's contact details and the database's
// name, copyright notice and comment, kept in the open database's header,
// with its dates and record counts. OK writes the header; the database
// counts as modified only when the user typed in a field.

#include "dialogs/ui/record_editor.h"

#include <functional>
#include <memory>
#include <string>

class QMenu;

namespace Ui {
class TFilePropertiesDlg;
}

namespace kestrin {

class TFilePropertiesDlg : public RecordEditor
{
    Q_OBJECT
  public:
    TFilePropertiesDlg(Database& database, const EditorOptions& options, QWidget* parent = nullptr);
    ~TFilePropertiesDlg() override;

    // The user changed the text of a single-line field since the show.
    bool Changed = false;
    // Where the default researcher comes from (the system's login name).
    std::function<std::string()> LoginName;

    Ui::TFilePropertiesDlg& Form() { return *ui_; }
    QMenu& LinkPopupMenu() { return *linkMenu_; }

    void OKBtnClick();
    void EditGadgetChange();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    std::unique_ptr<Ui::TFilePropertiesDlg> ui_;
    QMenu* linkMenu_ = nullptr;
    GenHeader Working;
};

} // namespace kestrin
