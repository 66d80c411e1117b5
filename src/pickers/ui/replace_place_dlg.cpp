/*
 * Asks for one place text and writes it into the facts of one place or of several. The caller sets
 * ReplaceMode and either EditChain or MergeSelection before the dialog is shown, because showEvent
 * reads them to fill the captions and the combo box. ReplaceButtonClick reads them again to gather
 * the chains, so the rows and chains pointed to must stay alive until then. Cancel closes the
 * dialog without writing.
 */
#include "pickers/ui/replace_place_dlg.h"

#include "model/command_result.h"
#include "model/database.h"
#include "model/file_utils.h"
#include "model/message_box.h"
#include "model/ui/window_made.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrin {

namespace {

QString Msg(std::string_view key)
{
    return QString::fromStdString(GetMsgStr(key));
}

} // namespace

TReplacePlaceDlg::TReplacePlaceDlg(Database& database, QWidget* parent)
    : QDialog(parent), database(database)
{
    setObjectName("ReplacePlaceDlg");
    auto* layout = new QVBoxLayout(this);
    comboLabel = new QLabel(this);
    comboLabel->setObjectName("ComboLabel");
    combo = new QComboBox(this);
    combo->setObjectName("ReplaceComboBox");
    combo->setEditable(true);
    // Without this, pressing Enter in the editable box would add the typed text to the list of
    // offers.
    combo->setInsertPolicy(QComboBox::NoInsert);
    auto* caution = new QLabel(tr("CAUTION: There is no \"un-do\""), this);
    caution->setObjectName("CautionLabel");
    caution->setStyleSheet("color: rgb(136,0,0); font-weight: bold");
    layout->addWidget(comboLabel);
    layout->addWidget(combo);
    layout->addWidget(caution);
    auto* buttons = new QHBoxLayout;
    replaceButton = new QPushButton(tr("&Replace..."), this);
    replaceButton->setObjectName("ReplaceButton");
    replaceButton->setDefault(true);
    auto* cancel = new QPushButton(tr("&Cancel"), this);
    cancel->setObjectName("CancelBtn");
    // Buttons in a dialog are auto-default unless told otherwise; Enter would then press Cancel
    // whenever it had the focus.
    cancel->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(replaceButton);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // The out-of-memory guard wraps the click only; a direct call of ReplaceButtonClick runs
    // without it. The lambda writes this->database because the plain name would mean the
    // constructor's parameter, which is not captured.
    connect(replaceButton, &QPushButton::clicked, this,
            [this] { RunCatchingOutOfMemory(this->database, [this] { ReplaceButtonClick(); }); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumWidth(380);
    setMaximumWidth(1024);
    WindowMade(*this);
}

void TReplacePlaceDlg::showEvent(QShowEvent* event)
{
    // The dialog can be shown more than once, and without clearing, the offers of an earlier
    // showing would pile up.
    combo->clear();
    if (ReplaceMode == MergeMode) {
        setWindowTitle(Msg("CAP_DOREP_MRG"));
        comboLabel->setText(Msg("CAP_DOREP_REPS"));
        replaceButton->setToolTip(Msg("HINT_DOREP_REPS"));
        const std::vector<std::string> offers = MergeOffers(MergeSelection);
        for (const std::string& offer : offers)
            combo->addItem(QString::fromStdString(offer));
        // Must follow the loop: adding the first item to an empty combo box selects it and puts
        // its text in the edit field.
        combo->setEditText(QString::fromStdString(LongestOffer(offers)));
        replaceButton->setEnabled(!offers.empty());
    } else {
        setWindowTitle(Msg("CAP_DOREP_EDIT"));
        comboLabel->setText(Msg("CAP_DOREP_REP1"));
        replaceButton->setToolTip(Msg("HINT_DOREP_REP1"));
        // The first fact's place speaks for the whole chain. A null or empty chain leaves the
        // field blank and Replace disabled.
        const bool selected = EditChain != nullptr && !EditChain->empty();
        combo->setEditText(selected ? QString::fromStdString(Trim(EditChain->front()->Place))
                                    : QString());
        replaceButton->setEnabled(selected);
    }
    combo->setFocus();
    QDialog::showEvent(event);
}

void TReplacePlaceDlg::ReplaceButtonClick()
{
    const std::string text = combo->currentText().toStdString();
    MessageSink& messages = database.Services().Messages();
    // Spaces alone count as empty. Trimming serves this test only; the text passed on below is as
    // typed.
    if (Trim(text).empty()) {
        messages.ShowMessageBox(GetMsgStr("MSG_EMPTYPLACE"), MkWarning);
        combo->setFocus();
        return;
    }
    // Any answer but Yes returns to the open dialog with the typed text still in place.
    const bool merge = ReplaceMode == MergeMode;
    if (messages.ShowMessageBox(GetMsgStr(merge ? "MSG_DOREPLACE" : "MSG_DOREPLACE_1"),
                                MkConfirm) != MrYes)
        return;
    // Holds the addresses of the chains, not copies of them; null rows in the merge selection are
    // skipped.
    std::vector<const std::vector<const GenFact*>*> chains;
    if (merge) {
        for (const PlaceRow* row : MergeSelection)
            if (row != nullptr)
                chains.push_back(&row->Chain);
    } else if (EditChain != nullptr) {
        chains.push_back(EditChain);
    }
    ApplyPlaceText(database, chains, text);
    accept();
}

void TReplacePlaceDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        ShowContextHelp(ReplaceMode == MergeMode ? 3027 : 2014, database.Services());
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace kestrin
