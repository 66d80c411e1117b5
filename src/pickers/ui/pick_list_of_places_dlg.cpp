#include "pickers/ui/pick_list_of_places_dlg.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrin {

TPickListOfPlacesDlg::TPickListOfPlacesDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName("PickListOfPlacesDlg");
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("CancelBtn");
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TPickListOfPlacesDlg::showEvent(QShowEvent* event)
{
    ChosenPlace.clear();
    QDialog::showEvent(event);
}

} // namespace kestrin
