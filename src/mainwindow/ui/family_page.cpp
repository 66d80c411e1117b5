/*
 * Shows one family in a form and keeps it in step with the store. ShowFamilyPage does the full
 * fill: it remembers the id, rebuilds the lists, sets the controls from them and emits Shown last.
 * The children model works on lists_.Children itself, so whatever replaces or reorders that list
 * does so between BeginRefill and EndRefill and then resets the child button. Sorting and dragging
 * change only the rows on screen. A subscription fills the page again when records may have been
 * removed.
 */
#include "mainwindow/ui/family_page.h"
#include "model/ui/qt_text.h"

#include "mainwindow/list_sorting.h"
#include "mainwindow/ui/page_models.h"
#include "text/text_tables.h"
#include "ui_family_page.h"

#include <QHeaderView>

#include <QItemSelectionModel>
#include <QLineEdit>
#include <algorithm>

namespace kestrin {

// Builds the widgets and connections without showing a family; that takes a call to
// ShowFamilyPage. The database is kept by reference and must outlive the page.
FamilyPage::FamilyPage(Database& db, QWidget* parent)
    : QWidget(parent), db_(db), ui_(std::make_unique<Ui::FamilyPage>())
{
    ui_->setupUi(this);
    facts_ = new FactsModel(this);
    // The model is handed the list member itself, so later fills change that list in place and
    // need not pass it again.
    children_ = new ChildrenModel(db_.Store(), lists_.Children, this);
    SetupPageList(ui_->F_FactsListView, facts_, {100, 95, 215}, {2});
    SetupPageList(ui_->F_ChildListView, children_, {170, 90, 90, 55, 24}, {0});
    // The last column is only 24 pixels wide, which can be less than the style's default minimum.
    ui_->F_ChildListView->horizontalHeader()->setMinimumSectionSize(10);
    // Rows of a large family are made as they scroll into view: a fixed row
    // height spares the view from asking every row for its size.
    ui_->F_ChildListView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The tab is found through its widget, so reordering the tabs on the form does not hide the
    // wrong one.
    ui_->PageControl_Family->setTabVisible(ui_->PageControl_Family->indexOf(ui_->F_LDSTabSheet),
                                           false);
    for (QLineEdit* box : {ui_->F_PrimeEdit, ui_->F_PartnerEdit}) {
        QPalette palette = box->palette();
        palette.setColor(QPalette::Base, QColor(234, 233, 232));
        box->setPalette(palette);
    }
    AddStatusPanels(ui_->FamilyStatusBar, panels_);
    const int widths[] = {125, 125, 130, 85, 50};
    // AddStatusPanels must have filled panels_ before this loop, which uses all five entries.
    for (int i = 0; i < 5; ++i)
        panels_[i]->setMinimumWidth(widths[i]);

    // textEdited fires for typing but not for setText, so filling the box from the store does not
    // mark the database as modified.
    connect(ui_->F_UserIDEdit, &QLineEdit::textEdited, this, &FamilyPage::MainPageDataChanged);
    // The views must already have their models here: setting a model gives a view a new selection
    // model, and connections to the former one would no longer fire.
    connect(ui_->F_FactsListView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FamilyPage::UpdateFamilyFactButtons);
    connect(ui_->F_ChildListView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FamilyPage::F_ChildListViewSelectItem);
    connect(ui_->F_FactsListView->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &FamilyPage::F_FactsListViewColumnClick);
    connect(ui_->F_ChildListView->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &FamilyPage::F_ChildListViewColumnClick);
    ui_->F_FactsListView->setDragEnabled(true);
    ui_->F_FactsListView->setAcceptDrops(true);
    ui_->F_FactsListView->setDragDropMode(QAbstractItemView::DragDrop);
    // With a move action Qt would remove the source row itself once the drop is done. DropFactRow
    // already moves the row within the model, so the drag has to count as a copy.
    ui_->F_FactsListView->setDefaultDropAction(Qt::CopyAction);
    connect(ui_->F_FactsListView, &FactsListView::RowDropped, this, &FamilyPage::DropFactRow);

    subscription_ = db_.Subscribe([this](const ChangeNotice& notice) { DatabaseChanged(notice); });
    ownMark_ = MakeEmptyDatabaseMark(ToQString(GetGeneralStr("STR_EMPTY_DB")));
    // The page starts with a mark of its own, so mark_ is valid until SetEmptyDatabaseMark
    // replaces it.
    mark_ = &ownMark_;
}

// Defined here because unique_ptr needs the complete Ui::FamilyPage to delete it, and the header
// only declares that type.
FamilyPage::~FamilyPage() = default;

// Only the pointer is kept, so the caller's pixmap must stay alive as long as the page may show
// it.
void FamilyPage::SetEmptyDatabaseMark(const QPixmap* mark)
{
    mark_ = mark;
    ui_->F_FactsListView->SetEmptyMark(mark_, showEmptyMark_);
}

void FamilyPage::ShowFamilyPage(RecordId familyId)
{
    // DatabaseChanged uses this id to fill the page again, so it is set before anything else.
    shownId_ = familyId;
    children_->BeginRefill();
    FillFamilyPageLists(db_, lists_, familyId);
    children_->EndRefill();
    ShowFamilyIdAndEvidence(familyId);
    ShowFamilyCouple(familyId);
    // Has to be set before ShowFamilyFacts, which passes it on to the facts list.
    showEmptyMark_ = db_.Store().People.empty();
    ShowFamilyFacts(familyId);
    // The list was rebuilt, so an index from the previous family could point at another child or
    // past the end. The child button starts again at the first entry.
    CurrentChildIndex = 0;
    ShowFamilyChildButton(0);
    UpdateFamilyNavButtons(familyId);
    UpdateFamilyFactButtons();
    UpdateChildButtons();
    addBookmark_ = !db_.Store().People.empty() || !db_.Store().Families.empty();
    ResetSortAndBookmark();
    ShowAttachments(familyId);
    // Emitted last, so listeners that read the lists or the bookmark state find them already
    // filled.
    emit Shown();
}

void FamilyPage::ShowFamilyIdAndEvidence(RecordId familyId)
{
    const RecordStore& store = db_.Store();
    const GenFamily* family = FindFamilyById(store.Families, familyId);
    // An id without a family empties the box and gives both evidence buttons the default look, so
    // nothing of the family shown before remains.
    ui_->F_UserIDEdit->setText(family != nullptr ? ToQString(family->UserID) : QString());
    SetEvidenceLook(ui_->F_NoteSpeedButton,
                    family != nullptr
                        ? NoteEvidenceLook(store, family->NoteID, settings_.EvidBullets)
                        : EvidenceLook{});
    SetEvidenceLook(ui_->F_SourceSpeedButton,
                    family != nullptr
                        ? SourceEvidenceLook(store, family->SourceID, settings_.EvidBullets)
                        : EvidenceLook{});
    ShowFamilyStatusBar(familyId);
}

// Fills one half of the couple; the same code serves the prime and the partner. box must be a
// QLineEdit, as the cast does not check it. Each button holds the id of the person it stands for,
// and a parent's id of 0 disables that parent's button.
void FamilyPage::SetCoupleSide(const CoupleSide& side, QWidget* box, QAbstractButton* go,
                               QAbstractButton* father, QAbstractButton* mother)
{
    static_cast<QLineEdit*>(box)->setText(ToQString(side.Name));
    box->setEnabled(side.Enabled);
    SetFittedCaption(go, side.Name);
    go->setEnabled(side.Enabled);
    SetHeldId(go, side.PersonId);
    SetTextColour(box, side.Colour);
    SetTextColour(go, side.Colour);
    father->setEnabled(side.FatherId != 0);
    SetHeldId(father, side.FatherId);
    mother->setEnabled(side.MotherId != 0);
    SetHeldId(mother, side.MotherId);
}

void FamilyPage::ShowFamilyCouple(RecordId familyId)
{
    const FamilyCouple couple = GetFamilyCouple(db_, familyId);
    SetCoupleSide(couple.Prime, ui_->F_PrimeEdit, ui_->PrimeSpeedButton,
                  ui_->PrimeFatherSpeedButton, ui_->PrimeMotherSpeedButton);
    SetCoupleSide(couple.Partner, ui_->F_PartnerEdit, ui_->F_PartnerSpeedButton,
                  ui_->F_PartnerFatherSpeedButton, ui_->F_PartnerMotherSpeedButton);
    ui_->F_ExchangeSpeedButton->setEnabled(couple.ExchangeEnabled);
    // The status bar is refreshed here and in the other partial fills too, because each can also
    // be called without ShowFamilyPage.
    ShowFamilyStatusBar(familyId);
}

void FamilyPage::ShowFamilyFacts(RecordId familyId)
{
    facts_->SetRows(FactRows(db_.Store(), familyId, true));
    ui_->F_FactsListView->SetEmptyMark(mark_, showEmptyMark_);
    ShowFamilyStatusBar(familyId);
    // In Qt a model reset clears the selection without emitting selectionChanged, so the buttons
    // are updated directly and do not wait for that signal.
    UpdateFamilyFactButtons();
}

void FamilyPage::ShowFamilyStatusBar(RecordId familyId)
{
    SetStatusPanels(panels_, FamilyStatusTexts(db_.Store(), lists_, familyId));
}

// index is a position in lists_.Children as currently sorted. CurrentChildIndex is not changed
// here, so a caller that moves to another child must set it as well.
void FamilyPage::ShowFamilyChildButton(int index)
{
    const ChildButton button =
        GetFamilyChildButton(db_.Store(), db_.Display(), lists_.Children, index);
    SetFittedCaption(ui_->ChildSpeedButton, button.Caption);
    ui_->ChildSpeedButton->setEnabled(button.Enabled);
    SetHeldId(ui_->ChildSpeedButton, button.PersonId);
    SetTextColour(ui_->ChildSpeedButton, button.Colour);
    ui_->F_ChildNextBtn->setEnabled(button.NextEnabled);
    ui_->F_ChildPrevBtn->setEnabled(button.PrevEnabled);
}

void FamilyPage::UpdateFamilyNavButtons(RecordId familyId)
{
    const FamilyNavButtons nav = GetFamilyNavButtons(db_.Store(), lists_, familyId);
    // First and Prev share one flag, and so do Next and Last, since each pair leads in the same
    // direction. The prime and partner rows below follow the same pattern.
    ui_->FirstFamilySpeedButton->setEnabled(nav.PrevFamily);
    ui_->PrevFamilySpeedButton->setEnabled(nav.PrevFamily);
    ui_->NextFamilySpeedButton->setEnabled(nav.NextFamily);
    ui_->LastFamilySpeedButton->setEnabled(nav.NextFamily);
    ui_->FirstPrimeFamilySpeedButton->setEnabled(nav.PrevPrime);
    ui_->PrevPrimeFamilySpeedButton->setEnabled(nav.PrevPrime);
    ui_->NextPrimeFamilySpeedButton->setEnabled(nav.NextPrime);
    ui_->LastPrimeFamilySpeedButton->setEnabled(nav.NextPrime);
    ui_->FirstPartnerFamilySpeedButton->setEnabled(nav.PrevPartner);
    ui_->PrevPartnerFamilySpeedButton->setEnabled(nav.PrevPartner);
    ui_->NextPartnerFamilySpeedButton->setEnabled(nav.NextPartner);
    ui_->LastPartnerFamilySpeedButton->setEnabled(nav.NextPartner);
    QWidget* const needFamilies[] = {
        ui_->NumFamilySpeedButton,  ui_->F_NewFactSpeedButton,   ui_->F_EditFactSpeedButton,
        ui_->F_AddChildSpeedButton, ui_->F_EditChildSpeedButton, ui_->DissolveFamilySpeedButton,
        ui_->NewPartnerSpeedButton, ui_->F_UserIDEdit,           ui_->F_NoteSpeedButton,
        ui_->F_SourceSpeedButton,   ui_->F_AttachAddSpeedButton, ui_->F_AttachCleanupSpeedButton};
    for (QWidget* control : needFamilies)
        control->setEnabled(nav.HasFamilies);
}

void FamilyPage::UpdateFamilyFactButtons()
{
    // Edit and delete work on a single fact, so both no selection and several selected rows
    // disable them.
    const bool one = SelectedRowCount(ui_->F_FactsListView) == 1;
    ui_->F_DeleteFactSpeedButton->setEnabled(one);
    ui_->F_EditFactSpeedButton->setEnabled(one);
}

void FamilyPage::UpdateChildButtons()
{
    const bool one = SelectedRowCount(ui_->F_ChildListView) == 1;
    ui_->F_RemoveChildSpeedButton->setEnabled(one);
    ui_->F_EditChildSpeedButton->setEnabled(one);
}

void FamilyPage::SetFamAddFamilyEnabled(bool enabled)
{
    ui_->FamAddFamilySpeedButton->setEnabled(enabled);
}

void FamilyPage::CommitFamilyPage(RecordId familyId)
{
    // The qualifier is needed: without it the name would find this one-argument member and not the
    // free function that writes to the store.
    kestrin::CommitFamilyPage(db_, familyId, FromQString(ui_->F_UserIDEdit->text()));
}

void FamilyPage::MainPageDataChanged()
{
    // Only marks the database as changed; the text stays in the box until CommitFamilyPage carries
    // it over.
    db_.SetModified(true);
}

void FamilyPage::DatabaseChanged(const ChangeNotice& notice)
{
    // The children rows and the buttons point into the store: once a record
    // may have gone, the page is shown again before anything uses them.
    if (MayHaveRemovedRecords(notice))
        ShowFamilyPage(shownId_);
}

const GenFact* FamilyPage::SelectedFact() const
{
    return SelectedFactOf(*ui_->F_FactsListView, *facts_);
}

void FamilyPage::SelectFact(const GenFact* fact)
{
    SelectFactRow(*ui_->F_FactsListView, *facts_, fact);
}

void FamilyPage::F_FactsListViewColumnClick(int column)
{
    ListSortState& sort = SortState();
    SortColumnClick(column, sort.FamilyFactSortColumn, sort.FactListAscending);
    // Read after SortColumnClick, which is given the column and direction to update for this
    // click.
    const bool ascending = sort.FactListAscending;
    facts_->SortRows([column, ascending](const FactRow& a, const FactRow& b) {
        return CompareFactItems(a, b, column, ascending);
    });
}

void FamilyPage::F_ChildListViewColumnClick(int column)
{
    ListSortState& sort = SortState();
    SortColumnClick(column, sort.ChildSortColumn, sort.ChildListAscending);
    const bool ascending = sort.ChildListAscending;
    children_->BeginRefill();
    // This sorts the page's own list, not the store. Rows that compare equal keep their order, so
    // sorting by one column and then another leaves ties in the earlier order.
    StableSortRows(lists_.Children, [column, ascending](const ChildInfo& a, const ChildInfo& b) {
        return CompareChildItems(a, b, column, ascending);
    });
    children_->EndRefill();
    // The index is a position, not a child: after sorting, position 2 may hold someone else, so
    // the button returns to the first row.
    CurrentChildIndex = 0;
    ShowFamilyChildButton(0);
    UpdateChildButtons();
}

void FamilyPage::DropFactRow(int beforeRow)
{
    const QModelIndexList rows = ui_->F_FactsListView->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    // The fact is remembered before the move because row numbers shift: row 4 dropped before row 1
    // becomes row 1, and the old number would then select a neighbour.
    const GenFact* dragged = facts_->Row(rows.front().row())->Fact;
    facts_->MoveRowBefore(rows.front().row(), beforeRow);
    SelectFact(dragged);
}

std::vector<GenFact*> FamilyPage::ShownFactOrder() const
{
    // Gives the facts in the order of the rows, which is what the end of a drag writes to the
    // store.
    return facts_->FactOrder();
}

void FamilyPage::F_ChildListViewSelectItem()
{
    UpdateChildButtons();
    const int row = SelectedChildRow();
    // When the selection is cleared, the child button keeps the child it showed last.
    if (row < 0)
        return;
    CurrentChildIndex = row;
    ShowFamilyChildButton(row);
}

int FamilyPage::SelectedChildRow() const
{
    const QModelIndexList rows = ui_->F_ChildListView->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

const ChildInfo* FamilyPage::SelectedChild() const
{
    const int row = SelectedChildRow();
    // The bounds check covers a row number that does not fit the present list; the caller then
    // gets null.
    return row >= 0 && static_cast<size_t>(row) < lists_.Children.size() ? &lists_.Children[row]
                                                                         : nullptr;
}

void FamilyPage::SelectChildRow(int row)
{
    const int count = children_->rowCount();
    if (count == 0)
        return;
    // With four children, row 9 becomes 3 and row -2 becomes 0. The test for an empty list must
    // come first, because std::clamp needs an upper bound no lower than the lower one and count -
    // 1 would be -1.
    row = std::clamp(row, 0, count - 1);
    QTableView* view = ui_->F_ChildListView;
    const QModelIndex index = children_->index(row, 0);
    // Selecting the row triggers F_ChildListViewSelectItem when the selection changes, which moves
    // the child button along. The current index is then set with NoUpdate so that it leaves this
    // selection as it is.
    view->selectionModel()->select(index,
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    view->scrollTo(index);
}

void FamilyPage::SelectChildLink(const GenChild* link)
{
    int found = 0;
    for (size_t i = 0; i < lists_.Children.size(); ++i) {
        // Links are compared by address, so the caller must pass the stored link and not a copy of
        // it.
        if (lists_.Children[i].Link == link) {
            found = static_cast<int>(i);
            break;
        }
    }
    SelectChildRow(found);
}

// Changes only the page's list; nothing is written to the store here.
void FamilyPage::SetChildOrder(const ChildInfoList& children)
{
    children_->BeginRefill();
    lists_.Children = children;
    children_->EndRefill();
    CurrentChildIndex = 0;
    ShowFamilyChildButton(0);
    UpdateChildButtons();
}

} // namespace kestrin
