/*
 * Gives the pages' buttons, labels, lists and status bars their common look, and passes page
 * requests on to optional callbacks. SetFittedCaption keeps a button's whole text in a dynamic
 * property; FitCaption reads it and sets the shortened text, at once and again from
 * CaptionFitter's event filter on a resize. The evidence helpers set both the marked and the plain
 * look, so a widget reused for another record loses the former one. AddStatusPanels must run
 * before SetStatusPanels, which writes through the pointers it fills in.
 */
#include "mainwindow/ui/page_widgets.h"

#include "mainwindow/ui/page_models.h"
#include "model/ui/font_text_measurer.h"
#include "model/ui/list_view_setup.h"
#include "text/str_utils.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>

namespace kestrin {

namespace {

constexpr const char* FullCaptionProperty = "kestrinFullCaption";

// Works from the stored whole text, not from what the button shows, so a widened button gets back
// what was cut. A 120 pixel button leaves 112 for the caption; at 8 pixels or fewer the whole text
// is set unshortened.
void FitCaption(QAbstractButton* button)
{
    const std::string text = button->property(FullCaptionProperty).toString().toStdString();
    const int width = button->width() - 8;
    if (width <= 0) {
        button->setText(ToQString(text));
        return;
    }
    const FontTextMeasurer measurer(button->fontMetrics());
    button->setText(ToQString(FitTextToWidth(text, measurer, width)));
}

// Fits the caption again when the button's size changes.
class CaptionFitter final : public QObject
{
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            FitCaption(static_cast<QAbstractButton*>(watched));
        return false;
    }
};

} // namespace

void PageContext::RefreshBookmarksMenu()
{
    // Calling an empty std::function throws, so a hook left unset is skipped.
    if (hooks_.RefreshBookmarksMenu)
        hooks_.RefreshBookmarksMenu();
}

void PageContext::ResetSortAndBookmark()
{
    ResetListSortState(*sortState_);
    RefreshBookmarksMenu();
    if (settings_.AutoBookmarks && hooks_.AddAutoBookmark)
        hooks_.AddAutoBookmark();
}

void PageContext::ShowAttachments(RecordId id)
{
    if (hooks_.ShowAttachments)
        hooks_.ShowAttachments(id);
}

void SetFittedCaption(QAbstractButton* button, const std::string& text)
{
    // The property doubles as the mark that a filter is installed, so this test must come before
    // setProperty; the other way round the filter would never be added. The button owns the
    // filter.
    if (!button->property(FullCaptionProperty).isValid())
        button->installEventFilter(new CaptionFitter(button));
    button->setProperty(FullCaptionProperty, ToQString(text));
    FitCaption(button);
}

void SetTextColour(QWidget* widget, const std::optional<Rgb>& colour)
{
    if (!colour)
        return;
    QPalette palette = widget->palette();
    const QColor c = ToQColor(*colour);
    palette.setColor(QPalette::ButtonText, c);
    palette.setColor(QPalette::Text, c);
    palette.setColor(QPalette::WindowText, c);
    widget->setPalette(palette);
}

void SetEvidenceLook(QAbstractButton* button, const EvidenceLook& look)
{
    QFont font = button->font();
    font.setBold(look.Marked);
    button->setFont(font);
    QPalette palette = button->palette();
    // The plain colour comes from the style, since the button's own palette may still hold the
    // evidence colour.
    palette.setColor(QPalette::ButtonText,
                     look.Marked ? ToQColor(EvidenceColour)
                                 : button->style()->standardPalette().color(QPalette::WindowText));
    button->setPalette(palette);
    button->setIcon(look.Bullet ? EvidenceBulletIcon() : QIcon());
}

void SetLabelEvidence(QLabel* label, const std::string& text, bool marked, RecordId heldId)
{
    label->setText(ToQString(text));
    QFont font = label->font();
    font.setBold(marked);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText,
                     marked ? ToQColor(EvidenceColour)
                            : label->style()->standardPalette().color(QPalette::WindowText));
    label->setPalette(palette);
    SetHeldId(label, heldId);
}

void SetupPageList(QTableView* view, QAbstractItemModel* model, std::initializer_list<int> widths,
                   std::vector<int> roomColumns)
{
    // The model goes in first: the widths below need its columns, and setModel gives the view a
    // new selection model.
    view->setModel(model);
    view->verticalHeader()->hide();
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setShowGrid(true);
    int column = 0;
    for (int width : widths)
        view->setColumnWidth(column++, width);
    FitListColumns(*view);
    ShareListWidth(*view, std::move(roomColumns));
}

int SelectedRowCount(const QAbstractItemView* view)
{
    // A view has no selection model until it is given a model.
    return view->selectionModel() != nullptr
               ? static_cast<int>(view->selectionModel()->selectedRows().size())
               : 0;
}

void AddStatusPanels(QStatusBar* bar, QLabel* panels[5])
{
    for (int i = 0; i < 5; ++i) {
        // The bar owns the labels; the caller's array only points at them.
        panels[i] = new QLabel(bar);
        panels[i]->setObjectName(QString("Panel%1").arg(i));
        panels[i]->setAlignment(i < 4 ? Qt::AlignCenter : (Qt::AlignRight | Qt::AlignVCenter));
        if (i < 4)
            bar->addWidget(panels[i], 1);
        else
            bar->addPermanentWidget(panels[i]);
    }
}

void SetStatusPanels(QLabel* const panels[5], const StatusTexts& texts)
{
    for (int i = 0; i < 5; ++i)
        panels[i]->setText(ToQString(texts[i]));
}

} // namespace kestrin
