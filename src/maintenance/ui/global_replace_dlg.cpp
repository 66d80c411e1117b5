/*
 * Replaces text across the database from a dialog with two linked check lists, one of record kinds
 * and one of the current kind's fields. Field ticks go into a mask per kind as they change, so the
 * one field list can be refilled for another kind without losing choices. The first show, and the
 * first after LanguageChanged is set, fills the lists and applies the defaults; other shows only
 * drop the selection and reset the bar. The button gathers the controls and masks into one
 * ReplaceOptions and passes it to PerformGlobalReplace. While filling_ is set, the list handlers
 * ignore changes made by the code itself.
 */
#include "maintenance/ui/global_replace_dlg.h"
#include "maintenance/ui/kind_field_lists.h"

#include "model/command_result.h"
#include "model/file_utils.h"
#include "model/opener.h"
#include "model/progress.h"
#include "model/ui/qt_text.h"
#include "model/ui/window_made.h"
#include "text/str_utils.h"
#include "text/text_tables.h"
#include "ui_global_replace_dlg.h"

#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace kestrin {

namespace {

constexpr int GlobalReplaceHelpTopic = 3016;

// The caution in bold red, the rest plain: there is no undo.
constexpr std::string_view CautionRtf =
    "{\\cf1\\b CAUTION:}\\b0  Replacements happen without confirmation. Make sure the fields "
    "to replace in and the options are set correctly. There is no undo.";

std::span<const KindFields> ReplaceKinds()
{
    return KindFieldList(FieldList::Edit);
}

// The index is not checked here: FillAttributeList tests it against ReplaceKindCount before
// calling.
const KindFields& ReplaceKindFields(int kindIndex)
{
    return ReplaceKinds()[static_cast<size_t>(kindIndex)];
}

// The dialog's progress bar as the run's progress; it returns to 0 at the
// end.
class BarProgress final : public Progress
{
  public:
    explicit BarProgress(QProgressBar& bar) : bar_(bar) {}
    void Start(std::string_view, int maximum, bool) override
    {
        // A QProgressBar whose minimum and maximum are both 0 shows an endless busy animation, so
        // a maximum of 0 becomes 1.
        bar_.setRange(0, std::max(1, maximum));
        bar_.setValue(0);
    }
    void SetText(std::string_view) override {}
    void SetPosition(int position) override { bar_.setValue(position); }
    // The bar offers no way to stop, so a run that asks is told to go on.
    bool Aborted() const override { return false; }
    void Finish() override { bar_.setValue(0); }

  private:
    QProgressBar& bar_;
};

} // namespace

TGlobalReplaceDlg::TGlobalReplaceDlg(Database& database, QWidget* parent)
    : QDialog(parent), database_(database), ui_(std::make_unique<Ui::GlobalReplaceDlg>())
{
    ui_->setupUi(this);
    Ui::GlobalReplaceDlg& f = *ui_;
    // The form's sizes are for 96 pixels per inch.
    const qreal scale = logicalDpiX() / 96.0;
    // Equal minimum and maximum heights leave only the width to the user. At 120 pixels per inch
    // the scale is 1.25: width 600 to 937, height 342. FitCaution may later raise the height.
    setMinimumSize(static_cast<int>(480 * scale), static_cast<int>(274 * scale));
    setMaximumSize(static_cast<int>(750 * scale), static_cast<int>(274 * scale));
    f.CautionLabel->ShowRtf(CautionRtf);
    f.DoneBtn->setAutoDefault(false);

    connect(f.ReplaceBtn, &QPushButton::clicked, this, &TGlobalReplaceDlg::ReplaceBtnClick);
    connect(f.DoneBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(f.ObjectsCheckListBox, &QListWidget::currentRowChanged, this,
            &TGlobalReplaceDlg::ObjectsCheckListBoxClick);
    connect(f.ObjectsCheckListBox, &QListWidget::itemChanged, this,
            &TGlobalReplaceDlg::ObjectsCheckListBoxClickCheck);
    // Changes made under Filling are skipped: a list only partly set from its mask would be read
    // with the remaining rows as unchecked.
    connect(f.AttributesCheckListBox, &QListWidget::itemChanged, this, [this] {
        if (!filling_)
            StoreAttributeMask(currentKindIndex_);
    });
    WindowMade(*this);
}

TGlobalReplaceDlg::~TGlobalReplaceDlg() = default;

std::vector<QWidget*> TGlobalReplaceDlg::AutotextFields() const
{
    return {ui_->FindComboBox, ui_->ReplaceComboBox};
}

ReplaceOptions TGlobalReplaceDlg::Options() const
{
    const Ui::GlobalReplaceDlg& f = *ui_;
    ReplaceOptions options;
    options.Search = f.FindComboBox->currentText().toStdString();
    options.Replacement = f.ReplaceComboBox->currentText().toStdString();
    options.MatchCase = f.CaseCheckBox->isChecked();
    options.WholeWords = f.WholeCheckBox->isChecked();
    options.LogChanges = f.LogCheckBox->isChecked();
    // Cleared first because the loop only sets bits, so a default bit would outlive an unticked
    // box. Rows 0 and 2 ticked give 1 | 4 = 5.
    options.Kinds = 0;
    for (int k = 0; k < f.ObjectsCheckListBox->count() && k < ReplaceKindCount; ++k)
        if (f.ObjectsCheckListBox->item(k)->checkState() == Qt::Checked)
            options.Kinds |= 1 << k;
    // The masks of unticked kinds go along too; Kinds tells which kinds were ticked.
    options.Masks = masks_;
    return options;
}

// ---- Showing ----------------------------------------------------------------

void TGlobalReplaceDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (LanguageChanged)
        ApplyDefaults();
    Ui::GlobalReplaceDlg& f = *ui_;
    f.ABExtProgressBar1->setRange(0, 1);
    f.ABExtProgressBar1->setValue(0);
    {
        // Only the selection is dropped. currentKindIndex_ and the fields listed stay as they
        // were, so a tick in the field list still reaches the right mask.
        Filling filling(filling_);
        // No item is current either, so that choosing any kind shows its
        // fields.
        f.ObjectsCheckListBox->setCurrentRow(-1);
        f.AttributesCheckListBox->setCurrentRow(-1);
        f.ObjectsCheckListBox->clearSelection();
        f.AttributesCheckListBox->clearSelection();
    }
    // Cleared on show and not on closing, so the caller can still ask ReplacedAnything() once the
    // dialog is gone from the screen.
    replacedAnything_ = false;
    f.FindComboBox->setFocus();
}

void TGlobalReplaceDlg::ApplyDefaults()
{
    Ui::GlobalReplaceDlg& f = *ui_;
    {
        Filling filling(filling_);
        FillKindList(*f.ObjectsCheckListBox, ReplaceKinds());
    }
    // The kinds are few and short: the list is as wide as they are, never
    // cut or scrolled sideways.
    QListWidget& kinds = *f.ObjectsCheckListBox;
    kinds.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Room for the vertical scroll bar is added even while it is hidden, so that its appearance
    // does not cover the names.
    kinds.setMinimumWidth(kinds.sizeHintForColumn(0) + 2 * kinds.frameWidth() +
                          kinds.verticalScrollBar()->sizeHint().width());
    const ReplaceOptions defaults;
    CheckObjectsFromMask(defaults.Kinds);
    currentKindIndex_ = ReplaceFacts;
    // The masks have to be in place before ShowAttributeMask reads them, and FillAttributeList has
    // to create the rows before they can be ticked.
    masks_ = defaults.Masks;
    FillAttributeList(currentKindIndex_, true);
    ShowAttributeMask(currentKindIndex_);
    f.CaseCheckBox->setChecked(defaults.MatchCase);
    f.WholeCheckBox->setChecked(defaults.WholeWords);
    f.LogCheckBox->setChecked(defaults.LogChanges);
    f.MatchCountLabel->setText(ToQString(ReplaceCountText(0)));
    LanguageChanged = false;
}

void TGlobalReplaceDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        ShowContextHelp(GlobalReplaceHelpTopic, database_.Services());
        return;
    }
    QDialog::keyPressEvent(event);
}

void TGlobalReplaceDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // A new width wraps the caution differently, so its height is measured again after each
    // resize.
    FitCaution();
}

void TGlobalReplaceDlg::FitCaution()
{
    // The caution is read whole: its pane is as high as its text at its
    // width, and the window's fixed height grows beyond the designed one
    // when a larger font or a narrower window needs it.
    RtfPane& caution = *ui_->CautionLabel;
    // Rounded up so that the last line is not cut: a text 41.2 pixels high gets 42, plus the frame
    // above and below.
    const int text = static_cast<int>(std::ceil(caution.document()->size().height()));
    const int pane = text + 2 * caution.frameWidth();
    if (caution.minimumHeight() != pane || caution.maximumHeight() != pane) {
        caution.setFixedHeight(pane);
        // The nested layouts keep their sizes until told.
        for (QLayout* inner : findChildren<QLayout*>())
            inner->invalidate();
    }
    const int designed = static_cast<int>(274 * logicalDpiY() / 96.0);
    const int height = std::max(designed, layout()->totalMinimumSize().height());
    // Heights are set only when they differ. Setting them can bring another resize event and so
    // another call here, which then finds nothing to change. With a designed height of 274 and a
    // layout that needs 300, both limits become 300.
    if (minimumHeight() != height || maximumHeight() != height) {
        setMinimumHeight(height);
        setMaximumHeight(height);
    }
}

// ---- Kinds and fields -------------------------------------------------------

void TGlobalReplaceDlg::FillAttributeList(int kindIndex, bool enabled)
{
    Filling filling(filling_);
    QListWidget* list = ui_->AttributesCheckListBox;
    // FillFieldList appends, so the previous kind's rows have to go first.
    list->clear();
    if (kindIndex >= 0 && kindIndex < ReplaceKindCount) {
        FillFieldList(*list, ReplaceKindFields(kindIndex));
    }
    list->setEnabled(enabled);
}

void TGlobalReplaceDlg::ShowAttributeMask(int kindIndex)
{
    if (kindIndex < 0 || kindIndex >= ReplaceKindCount)
        return;
    Filling filling(filling_);
    // Row 0 is the header line, hence the first box is row 1. A mask of 5 ticks rows 1 and 3.
    CheckListFromMask(*ui_->AttributesCheckListBox,
                      static_cast<uint32_t>(masks_[static_cast<size_t>(kindIndex)]), 1);
}

// Call this only while the list shows the fields of kindIndex, since the rows carry no mark of
// their kind. The old mask is passed in so that bits without a row survive.
void TGlobalReplaceDlg::StoreAttributeMask(int kindIndex)
{
    if (kindIndex < 0 || kindIndex >= ReplaceKindCount)
        return;
    int& mask = masks_[static_cast<size_t>(kindIndex)];
    mask = static_cast<int>(
        MaskFromCheckList(*ui_->AttributesCheckListBox, static_cast<uint32_t>(mask), 1));
}

void TGlobalReplaceDlg::CheckObjectsFromMask(int mask)
{
    Filling filling(filling_);
    // This list has no header, so row 0 is bit 0.
    CheckListFromMask(*ui_->ObjectsCheckListBox, static_cast<uint32_t>(mask), 0);
}

void TGlobalReplaceDlg::ObjectsCheckListBoxClick()
{
    if (filling_)
        return;
    const int row = ui_->ObjectsCheckListBox->currentRow();
    if (row < 0)
        return;
    // The previous kind needs no saving here: its ticks were stored as they were made.
    currentKindIndex_ = row;
    FillAttributeList(row, ui_->ObjectsCheckListBox->item(row)->checkState() == Qt::Checked);
    ShowAttributeMask(row);
}

void TGlobalReplaceDlg::ObjectsCheckListBoxClickCheck()
{
    if (filling_)
        return;
    // The list shows the kind last selected; a disabled list keeps its
    // ticks and its mask.
    const QListWidgetItem* shown = ui_->ObjectsCheckListBox->item(currentKindIndex_);
    // The box just changed may belong to another row than the kind shown, so the state is taken
    // from the kind shown and not from the changed item.
    ui_->AttributesCheckListBox->setEnabled(shown != nullptr && shown->checkState() == Qt::Checked);
}

// ---- The run ----------------------------------------------------------------

void TGlobalReplaceDlg::RememberText(QWidget* widget)
{
    // Newest first, for as long as the program runs.
    auto* combo = static_cast<QComboBox*>(widget);
    const QString text = combo->currentText();
    if (text.isEmpty())
        return;
    const QSignalBlocker block(combo);
    // Case counts, so "Smith" and "smith" are kept as two entries, while a repeated text moves to
    // the top instead of appearing twice.
    const int old = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (old >= 0)
        combo->removeItem(old);
    combo->insertItem(0, text);
    combo->setCurrentIndex(0);
}

void TGlobalReplaceDlg::ReplaceBtnClick()
{
    // Taken before RememberText rearranges the combo boxes. An empty search text ends the click,
    // but an empty replacement is accepted and deletes what is found.
    const ReplaceOptions options = Options();
    if (options.Search.empty())
        return;
    RememberText(ui_->FindComboBox);
    RememberText(ui_->ReplaceComboBox);
    BarProgress progress(*ui_->ABExtProgressBar1);
    ReplaceResult result;
    if (!RunCatchingOutOfMemory(database_, [&] {
            result = PerformGlobalReplace(database_, options, database_.Services().Launcher(),
                                          &progress);
        }))
        return;
    // A run that went through leaves the bar full until the next show: back
    // at 0 it would read as if nothing had run.
    ui_->ABExtProgressBar1->setValue(ui_->ABExtProgressBar1->maximum());
    ui_->MatchCountLabel->setText(ToQString(ReplaceCountText(result)));
    // Only set here, not cleared, so a second run without matches does not hide what an earlier
    // one changed during the same show.
    if (result.Replacements > 0)
        replacedAnything_ = true;
}

} // namespace kestrin
