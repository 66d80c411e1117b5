#pragma once

// The list of place names with their use counts, to choose one from. After
// OK, ChosenPlace is the place selected (empty when none was; emptied at
// every show). The list itself is still a placeholder: it shows no rows.

#include <QDialog>

#include <string>

namespace kestrin {

class TPickListOfPlacesDlg : public QDialog
{
    Q_OBJECT
  public:
    explicit TPickListOfPlacesDlg(QWidget* parent = nullptr);

    bool ListOnly = false;
    std::string ChosenPlace;
    bool LanguageChanged = true;

  protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace kestrin
