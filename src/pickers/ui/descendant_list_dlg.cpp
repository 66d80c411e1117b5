/*
 * Shows a person's descendants as a tree, with a rich-text summary of the current node, and lets
 * one of them be chosen. FormShow builds the tree from the store and moves it into the model,
 * which answers the view straight from the node vector. The node number kept in each index's
 * internal id leads from the view's current row back to the node, its person id and its summary.
 * Moving through the tree refreshes the summary and the OK button; OK and a double-click hand the
 * person id to Choose. BasePerson and the working callbacks must be set before the window is
 * shown, because showing it runs the build.
 */
#include "pickers/ui/descendant_list_dlg.h"

#include "model/progress.h"
#include "model/ui/qt_text.h"
#include "richtext/ui/rich_edit.h"
#include "text/text_tables.h"

#include "model/ui/window_made.h"
#include "ui_descendant_list_dlg.h"

#include <QFont>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include <array>

namespace kestrin {

namespace {

// Above this many people the working animation is shown while the tree is
// built.
constexpr size_t WorkingThreshold = 500;

// The 13 state images: one or two sex-coloured squares.
QIcon NodeIcon(int image)
{
    // Each icon is drawn on first use and then reused. Slot 0 stays empty, since numbers outside 1
    // to 13 become 3 before the lookup.
    static std::array<QIcon, 14> icons;
    if (image < 1 || image > 13)
        image = 3;
    if (!icons[image].isNull())
        return icons[image];
    const QColor male(0, 0, 255), female(255, 0, 0), unknown(153, 102, 0), intersex(0, 176, 0);
    // Left and right colour of each image (a single person: both the same).
    const std::array<std::pair<QColor, QColor>, 14> colours = {{
        {unknown, unknown},
        {male, male},
        {female, female},
        {unknown, unknown},
        {intersex, intersex},
        {intersex, unknown},
        {male, female},
        {female, male},
        {male, male},
        {female, female},
        {male, unknown},
        {female, unknown},
        {unknown, male},
        {unknown, female},
    }};
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // Images 1 to 4 are one centred square; from 5 up there are two, with a gap of two pixels.
    // Image 6, for example, is blue on the left and red on the right.
    const bool couple = image >= 5;
    if (couple) {
        painter.fillRect(1, 4, 6, 8, colours[image].first);
        painter.fillRect(9, 4, 6, 8, colours[image].second);
    } else {
        painter.fillRect(4, 4, 8, 8, colours[image].first);
    }
    // Painting has to end before the pixmap is copied into the icon, as a pixmap should not be
    // shared while a painter is active on it.
    painter.end();
    icons[image] = QIcon(pixmap);
    return icons[image];
}

} // namespace

// ---- The model ----------------------------------------------------------------

DescendantTreeModel::DescendantTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

// The reset makes the view drop its old indexes, whose node numbers would otherwise be looked up
// in the new tree. The tree is moved in, so a caller must take what it needs from it first.
void DescendantTreeModel::SetTree(DescendantTree tree)
{
    beginResetModel();
    tree_ = std::move(tree);
    endResetModel();
}

// A negative node stands for the invisible root, so index and rowCount need no separate case for
// the top level. The reference points into tree_ and holds only until the next SetTree.
const std::vector<int>& DescendantTreeModel::ChildrenOf(int node) const
{
    return node < 0 ? tree_.Roots : tree_.Nodes[node].Children;
}

int DescendantTreeModel::NodeOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<int>(index.internalId()) : -1;
}

// Each node stores its own row, so finding a parent's index needs no search among siblings. A
// negative node gives an invalid index, which is how parent reports a top-level node.
QModelIndex DescendantTreeModel::IndexOf(int node) const
{
    if (node < 0 || static_cast<size_t>(node) >= tree_.Nodes.size())
        return {};
    return createIndex(tree_.Nodes[node].Row, 0, static_cast<quintptr>(node));
}

// The internal id is the child's node number, not its row: row 1 under a node with children {4, 7}
// gives id 7.
QModelIndex DescendantTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    const std::vector<int>& children = ChildrenOf(NodeOf(parent));
    if (static_cast<size_t>(row) >= children.size())
        return {};
    return createIndex(row, 0, static_cast<quintptr>(children[row]));
}

QModelIndex DescendantTreeModel::parent(const QModelIndex& child) const
{
    const int node = NodeOf(child);
    if (node < 0)
        return {};
    return IndexOf(tree_.Nodes[node].Parent);
}

int DescendantTreeModel::rowCount(const QModelIndex& parent) const
{
    // By Qt's convention only column 0 of a tree model has children.
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return static_cast<int>(ChildrenOf(NodeOf(parent)).size());
}

int DescendantTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant DescendantTreeModel::data(const QModelIndex& index, int role) const
{
    const int node = NodeOf(index);
    if (node < 0)
        return {};
    const DescendantNode& entry = tree_.Nodes[node];
    switch (role) {
    case Qt::DisplayRole:
        return ToQString(entry.Text);
    case Qt::DecorationRole:
        return NodeIcon(entry.Image);
    case Qt::FontRole:
        if (entry.Italic) {
            // Only the italic attribute is set; the view's delegate fills in the rest from its own
            // font.
            QFont font;
            font.setItalic(true);
            return font;
        }
        return {};
    case Qt::UserRole:
        return QVariant::fromValue<quint32>(entry.PersonId);
    default:
        return {};
    }
}

// ---- The window ---------------------------------------------------------------

TDescendantListDlg::TDescendantListDlg(Database& db, QWidget* parent)
    : RelativeBrowser(db, parent, "DescendantListDlg", "PickDescForm",
                      BrowserDefaults{520, 461, 460, true}, 2003),
      ui_(std::make_unique<Ui::TDescendantListDlg>()), model_(new DescendantTreeModel(this))
{
    // setupUi resizes the window to the form's design size, so the size and position it had before
    // are saved here and put back within the limits. A width of 900 comes back as 750, a width of
    // 300 as 460.
    const QSize placed = size();
    const QPoint at = pos();
    ui_->setupUi(this);
    setMinimumSize(460, 180);
    setMaximumWidth(750);
    resize(std::clamp(placed.width(), 460, 750), std::max(placed.height(), 180));
    move(at);
    ApplyModeToBox(ui_->BrowseModeCheckBox);
    ui_->DescTreeView->setModel(model_);
    // The filter sees "+" and "-" before the tree view does, which would otherwise open or close
    // just the one node.
    ui_->DescTreeView->installEventFilter(this);
    // This must follow setModel, which creates the selection model connected here.
    connect(ui_->DescTreeView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TDescendantListDlg::DescTreeViewChange);
    connect(ui_->DescTreeView, &QAbstractItemView::doubleClicked, this,
            &TDescendantListDlg::DescTreeViewDblClick);
    connect(ui_->OKBtn, &QPushButton::clicked, this, &TDescendantListDlg::OKBtnClick);
    connect(ui_->CancelBtn, &QPushButton::clicked, this, &TDescendantListDlg::CancelBtnClick);
    connect(ui_->BrowseModeCheckBox, &QCheckBox::clicked, this,
            &TDescendantListDlg::BrowseModeCheckBoxClick);
    // The selected node stays in view when the panes are resized.
    connect(ui_->Splitter1, &QSplitter::splitterMoved, this,
            [this] { ui_->DescTreeView->scrollTo(ui_->DescTreeView->currentIndex()); });
    WindowMade(*this);
}

TDescendantListDlg::~TDescendantListDlg() = default;

void TDescendantListDlg::showEvent(QShowEvent* event)
{
    FormShow();
    RelativeBrowser::showEvent(event);
}

void TDescendantListDlg::FormShow()
{
    // The whole store is counted, since the number of descendants is not known until the tree is
    // built. Exactly 500 people show no animation; 501 do.
    const bool working = db_.Store().People.size() > WorkingThreshold;
    if (working && ShowWorking)
        ShowWorking();
    // Going back to the bare caption on every show keeps the suffix added below from piling up.
    ui_->DescGroupBox->setTitle(ToQString(GetMsgStr("MSG_DESCCHARTCAPTION")));
    DescendantTree tree;
    {
        WaitCursorGuard wait(db_.Services().Cursor());
        tree = BuildDescendantTree(db_.Store(), db_.Display(), BasePerson, db_.Services());
    }
    // The suffix is taken before the tree is moved into the model.
    const std::string suffix = DescendantCaptionSuffix(tree);
    model_->SetTree(std::move(tree));
    ui_->DescGroupBox->setTitle(ui_->DescGroupBox->title() + ToQString(suffix));
    ui_->SummaryRichEdit->clear();
    ChosenPerson = nullptr;
    const QModelIndex first = model_->index(0, 0);
    if (first.isValid()) {
        ui_->DescTreeView->setCurrentIndex(first);
        ui_->DescTreeView->expand(first);
    }
    // An empty tree sets no current index and so sends no change signal; this direct call still
    // clears the summary and disables OK.
    DescTreeViewChange();
    ui_->DescTreeView->setFocus();
    if (working && HideWorking)
        HideWorking();
}

int TDescendantListDlg::SelectedNode() const
{
    return model_->NodeOf(ui_->DescTreeView->currentIndex());
}

void TDescendantListDlg::DescTreeViewChange()
{
    ChosenPerson = nullptr;
    const int node = SelectedNode();
    if (node < 0) {
        ui_->SummaryRichEdit->clear();
        ui_->OKBtn->setEnabled(false);
        return;
    }
    // A node may have person id 0. Its summary is still shown, but OK stays disabled, as it does
    // when the store has no person with that id.
    const RecordId personId = model_->Tree().Nodes[node].PersonId;
    const GenPerson* person = personId ? db_.Store().People.Find(personId) : nullptr;
    ShowRtfInRichEdit(ui_->SummaryRichEdit,
                      DescendantNodeSummary(db_.Store(), model_->Tree(), node));
    ui_->SummaryRichEdit->moveCursor(QTextCursor::Start);
    ui_->OKBtn->setEnabled(person != nullptr);
}

void TDescendantListDlg::DescTreeViewDblClick()
{
    const int node = SelectedNode();
    if (node < 0)
        return;
    const RecordId personId = model_->Tree().Nodes[node].PersonId;
    if (personId != 0)
        Choose(personId);
}

void TDescendantListDlg::OKBtnClick()
{
    const int node = SelectedNode();
    const RecordId personId = node < 0 ? 0 : model_->Tree().Nodes[node].PersonId;
    // In browse mode a node without a person does nothing and the window stays open. Otherwise it
    // accepts the dialog with ChosenPerson null, so a caller must allow for no choice.
    if (BrowseMode) {
        if (personId != 0)
            Choose(personId);
        return;
    }
    ChosenPerson = nullptr;
    if (personId != 0) {
        Choose(personId);
        return;
    }
    accept();
}

void TDescendantListDlg::CancelBtnClick()
{
    reject();
}

void TDescendantListDlg::BrowseModeCheckBoxClick()
{
    SwitchMode(ui_->BrowseModeCheckBox, "MSG_DESCMODECHNG");
}

void TDescendantListDlg::ExpandOrCollapse(bool expand)
{
    WaitCursorGuard wait(db_.Services().Cursor());
    QTreeView* view = ui_->DescTreeView;
    const QModelIndex selected = view->currentIndex();
    if (!selected.isValid()) {
        if (expand)
            view->expandAll();
        else
            view->collapseAll();
        return;
    }
    if (expand) {
        view->expandRecursively(selected);
        return;
    }
    // Everything below the node, then the node itself.
    std::vector<QModelIndex> pending{selected};
    // A stack takes the place of recursion. The waiting indexes stay valid because collapsing
    // changes only the view, not the model.
    while (!pending.empty()) {
        const QModelIndex index = pending.back();
        pending.pop_back();
        if (!view->isExpanded(index))
            continue;
        view->collapse(index);
        for (int row = 0; row < model_->rowCount(index); ++row)
            pending.push_back(model_->index(row, 0, index));
    }
}

bool TDescendantListDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui_->DescTreeView && event->type() == QEvent::KeyPress) {
        // Comparing the typed text instead of the key code accepts the signs from any keyboard
        // layout and from the number pad. Returning true keeps the tree view from acting on the
        // same key again.
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (text == QLatin1String("+") || text == QLatin1String("-")) {
            ExpandOrCollapse(text == QLatin1String("+"));
            return true;
        }
    }
    return RelativeBrowser::eventFilter(watched, event);
}

} // namespace kestrin
