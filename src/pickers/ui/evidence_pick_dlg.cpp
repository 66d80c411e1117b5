#include "pickers/ui/evidence_pick_dlg.h"

#include "model/message_box.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrin {

TEvidencePickDlg::TEvidencePickDlg(const char* name, QWidget* parent) : QDialog(parent)
{
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* noUse = buttons->addButton(tr("Use None"), QDialogButtonBox::NoRole);
    noUse->setObjectName("NoUseBtn");
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName("CancelBtn");
    layout->addWidget(buttons);
    connect(noUse, &QPushButton::clicked, this, [this] { done(MrNo); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(MrCancel); });
}

} // namespace kestrin
