#pragma once

// "Edit/replace place name" and "Confirm place name merge": asks for the
// new text of one place (edit mode, the chain of the places list's selected
// row) or of several (merge mode, the merge list's selected rows) and
// writes it into every fact of their chains. An empty text is refused with
// a message; without a place to edit Replace is disabled, so OK always means
// the facts were rewritten.

#include "pickers/place_list.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace kestrin {

class Database;

class TReplacePlaceDlg : public QDialog
{
    Q_OBJECT

  public:
    enum Mode : int { MergeMode = 1, EditMode = 2 };

    explicit TReplacePlaceDlg(Database& database, QWidget* parent = nullptr);

    int ReplaceMode = EditMode;
    // Edit mode: the selected place's facts; null without a selection.
    const std::vector<const GenFact*>* EditChain = nullptr;
    // Merge mode: the selected rows in list order.
    std::vector<const PlaceRow*> MergeSelection;

    QComboBox* ReplaceComboBox() const { return combo; }
    QPushButton* ReplaceButton() const { return replaceButton; }
    void ReplaceButtonClick();

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    Database& database;
    QLabel* comboLabel = nullptr;
    QComboBox* combo = nullptr;
    QPushButton* replaceButton = nullptr;
};

} // namespace kestrin
