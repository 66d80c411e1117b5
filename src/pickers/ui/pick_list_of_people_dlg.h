#pragma once

// The list of all people, to choose one or more from. After OK, Selection
// holds the ids chosen in ascending order. Still a placeholder: it shows no
// rows, so only Cancel leaves it.

#include "model/message_box.h"
#include "model/records.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

namespace kestrin {

class TPickListOfPeopleDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPickListOfPeopleDlg(QWidget* parent = nullptr) : QDialog(parent)
    {
        setObjectName("PickListOfPeopleDlg");
        auto* layout = new QVBoxLayout(this);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
        buttons->button(QDialogButtonBox::Cancel)->setObjectName("CancelBtn");
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::rejected, this, [this] { done(MrCancel); });
    }

    // 0: choose people from the whole list.
    int Mode = 0;
    std::vector<RecordId> Selection;

protected:
    void showEvent(QShowEvent* event) override
    {
        Selection.clear();
        QDialog::showEvent(event);
    }
};

} // namespace kestrin
