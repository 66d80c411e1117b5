#pragma once

// "Custom Dictionary": lists the user's own words and adds or deletes them.
// The dialog edits a copy; the caller applies Editor() after OK.

#include "names/spelling_options_logic.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TCustomDictDlg;
}

namespace kestrin {

class CustomWordsModel;
class Services;

class TCustomDictDlg final : public QDialog
{
    Q_OBJECT

  public:
    TCustomDictDlg(const CUSTOMDICTMAP& dictionary, const Services& services,
                   QWidget* parent = nullptr);
    ~TCustomDictDlg() override;

    const CustomDictEditor& Editor() const { return editor; }
    int SelectedIndex() const { return selectedIndex; }
    Ui::TCustomDictDlg& Form() { return *ui; }

    void AddButtonClick();
    void DeleteButtonClick();
    void WordListViewSelectItem();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void ReadSettings();
    void WriteSettings() const;

    const Services& services;
    std::unique_ptr<Ui::TCustomDictDlg> ui;
    CustomDictEditor editor;
    std::unique_ptr<CustomWordsModel> model;
    int selectedIndex = -1;
    int helpContext = 0;
};

} // namespace kestrin
