#pragma once

// "Spelling Options": which kinds of words the checker ignores, and the main
// dictionary. The caller passes Options and DictionaryPath in and reads them
// back after OK.

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Ui {
class TSpellOptionsDlg;
}

namespace kestrin {

class Services;

class TSpellOptionsDlg final : public QDialog
{
    Q_OBJECT

  public:
    explicit TSpellOptionsDlg(const Services& services, QWidget* parent = nullptr);
    ~TSpellOptionsDlg() override;

    uint16_t Options = 0;
    std::string DictionaryPath; // without extension
    // "Custom dictionary..."
    std::function<void()> EditCustomDictionary;

    Ui::TSpellOptionsDlg& Form() { return *ui; }

    void FormShow();
    void DictButtonClick();
    void OKBtnClick();
    // The dictionary file shown, fitted to the field.
    void ShowDictionary();

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    const Services& services;
    std::unique_ptr<Ui::TSpellOptionsDlg> ui;
    int helpContext = 0;
};

} // namespace kestrin
