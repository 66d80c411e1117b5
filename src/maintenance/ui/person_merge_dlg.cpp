/*
 * Lets the user gather names and facts from two people and write them over the first of them, the
 * reference. Choosing a person fills that side's lists from the store. Copying puts ticked rows'
 * records into merged_ and shows the copies in the middle lists, where they can be edited or
 * removed, and merging hands merged_ to MergePeople inside an EditScope. Each row carries the bare
 * address of its record, in the store for the sides and in merged_ for the middle, so rows must be
 * dropped whenever those records may go. The two chosen people are kept as ids, with 0 for none,
 * and looked up again at each use.
 */
#include "maintenance/ui/person_merge_dlg.h"

#include "maintenance/ui/sex_colours.h"
#include "model/code_tables.h"
#include "model/command_result.h"
#include "model/display_names.h"
#include "model/family_lists.h"
#include "model/file_utils.h"
#include "model/ini_file.h"
#include "model/message_box.h"
#include "model/ui/qt_text.h"
#include "model/ui/window_made.h"
#include "reports/framework/name_texts.h"
#include "reports/framework/ui/window_position.h"
#include "richtext/ui/rtf_pane.h"
#include "text/formatter.h"
#include "text/markup.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrin {

namespace {

constexpr std::string_view PersonMergeSettingsSection = "MergePeopleForm";
constexpr int PersonMergeHelpTopic = 3030;
constexpr int MergeReferenceMode = 8;
constexpr int SecondaryMode = 9;
// Both roles are kept on column 0 of a row: the record's address as a quintptr, and for a fact the
// sort value of its date.
constexpr int RecordRole = Qt::UserRole;
constexpr int SortValueRole = Qt::UserRole + 1;
const QColor MergedPanelColour(204, 233, 184);
const QColor PaneColour(233, 233, 233);

// The space after a control word such as \b only ends it and is not shown, so of the two spaces
// after \b0 one appears behind the colon.
std::string Label(std::string_view key)
{
    return "\\b " + TextToRtf(GetGeneralStr(key)) + ":\\b0  ";
}

std::string DateOrDashes(const GenDate& date)
{
    const std::string text = date.GetText();
    return text.empty() ? "---" : text;
}

// Reads back the address that AddRow stored. The cast is unchecked, so R must be the type the list
// was filled with. A null row, or one without an address, gives null.
template <class R> R* RecordOf(const QTreeWidgetItem* item)
{
    if (item == nullptr)
        return nullptr;
    return reinterpret_cast<R*>(item->data(0, RecordRole).value<quintptr>());
}

// A row that sorts the Date column by the dates' sort values and any other
// column by its text without regard to case.
class MergeRow final : public QTreeWidgetItem
{
  public:
    using QTreeWidgetItem::QTreeWidgetItem;

    // Called by sortItems for each pair of rows. Only the fact lists have a heading equal to
    // STR_DATE, so the name lists compare by text. As text "10 Jan 1900" would come before "2 Mar
    // 1850", since "1" sorts before "2"; that is why dates compare by the stored number.
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const QTreeWidget* list = treeWidget();
        const int column = list != nullptr ? list->sortColumn() : 0;
        if (list != nullptr &&
            list->headerItem()->text(column) == ToQString(GetGeneralStr("STR_DATE")))
            return data(0, SortValueRole).toInt() < other.data(0, SortValueRole).toInt();
        return QString::compare(text(column), other.text(column), Qt::CaseInsensitive) < 0;
    }
};

// Each " & " of the couple's name as a line break, a parent to a line.
std::string ParentsOnLines(std::string couple)
{
    // The search resumes where the break was put in, and the break holds no " & ", so the loop
    // ends. "A & B" becomes "A", the line break and "B"; the newline ends the control word and is
    // not shown itself.
    for (size_t at = couple.find(" & "); at != std::string::npos; at = couple.find(" & ", at))
        couple.replace(at, 3, "\\line\n");
    return couple;
}

// An invalid colour, such as the empty one ClearSide passes, stands for the application's plain
// button colour. The panel must have autoFillBackground set for the colour to show.
void PaintPanel(QWidget* panel, const QColor& colour)
{
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window,
                     colour.isValid() ? colour : QApplication::palette().color(QPalette::Button));
    panel->setPalette(palette);
}

// Sets two roles because labels draw with WindowText and item views with Text; this way one
// function serves both.
void ColourText(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

} // namespace

// Builds three lines: the name, its type with the preferred mark, and its date with the surety.
// The name takes the colour of the person its PersonID leads to, and stays uncoloured when there
// is none.
std::string MergeNameDetailsRtf(const RecordStore& store, const GenName& name)
{
    std::string text = FormatNameText(name, MarkupRtf, 7);
    if (const GenPerson* owner = store.People.Find(name.PersonID))
        text = WrapInColour(text, MarkupRtf, owner->BirthSex);
    return Label("STR_FULLNAME") + text + "\\line\n" + Label("STR_TYPE") +
           TextToRtf(NameTypes().Label(name.Type)) + "\\tab " + Label("STR_NAMEPREF") +
           TextToRtf(GetGeneralStr(name.IsPreferred ? "STR_YES" : "STR_NO")) + "\\line\n" +
           Label("STR_DATE") + TextToRtf(DateOrDashes(name.Date)) + "\\tab " + Label("STR_SURETY") +
           TextToRtf(Surety().Label(name.Surety));
}

std::string MergeFactDetailsRtf(const GenFact& fact)
{
    std::string type = PersonalFacts().Label(fact.Type);
    std::string detail = fact.Detail;
    // A user-defined fact shows the user's own type name if it has one and the table's label
    // otherwise. Its detail comes from GetDetailText in both cases.
    if (fact.Type == codes::PersonalUserDefined) {
        if (const std::string user = fact.GetUserType(); !user.empty())
            type = user;
        detail = fact.GetDetailText();
    }
    std::string rtf = Label("STR_TYPE") + TextToRtf(type) + "    " + Label("STR_DATE") +
                      TextToRtf(DateOrDashes(fact.Date)) + "\\line\n";
    // Place and detail are optional. A break goes between them when both are set, and one more
    // closes the pair, so with only a place the surety follows on the next line and with neither
    // no empty line appears.
    if (!fact.Place.empty()) {
        rtf += Label("STR_PLACE") + TextToRtf(fact.Place);
        if (!detail.empty())
            rtf += "\\line\n";
    }
    if (!detail.empty())
        rtf += Label("STR_DETAIL") + TextToRtf(detail);
    if (!fact.Place.empty() || !detail.empty())
        rtf += "\\line\n";
    return rtf + Label("STR_SURETY") + TextToRtf(Surety().Label(fact.Surety));
}

// The order matters: reading the settings measures the layout and FormShow clears the lists and
// panes, so the controls must be built before either.
TPersonMergeDlg::TPersonMergeDlg(Database& database, QWidget* parent)
    : QDialog(parent), database_(database)
{
    setObjectName("PersonMergeDlg");
    setWindowTitle(tr("Merge People"));
    BuildControls();
    LoadMergeFormSettings();
    FormShow();
    WindowMade(*this);
}

// The size and position can still be read here, because the QWidget part is destroyed only after
// this body has run.
TPersonMergeDlg::~TPersonMergeDlg()
{
    SaveMergeFormSettings();
}

QTreeWidget* TPersonMergeDlg::NewList(const QString& name, const QStringList& columns,
                                      bool checkable)
{
    auto* list = new QTreeWidget(this);
    list->setObjectName(name);
    list->setHeaderLabels(columns);
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setAllColumnsShowFocus(true);
    // The list's own sorting stays off. A click on a heading sorts once through AnyLVColumnClick,
    // and rows added later go to the end unsorted until the next click.
    list->header()->setSectionsClickable(true);
    list->header()->setSortIndicatorShown(false);
    // The name or fact takes the room; the type or date is as wide as it
    // needs.
    list->header()->setStretchLastSection(false);
    list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // AddRow reads this property to decide whether a new row gets a tick box.
    list->setProperty("checkable", checkable);
    connect(list->header(), &QHeaderView::sectionClicked, this,
            [this, list](int column) { AnyLVColumnClick(list, column); });
    if (checkable) {
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint& at) {
            QMenu menu(this);
            menu.setObjectName("SelectionPopupMenu");
            menu.addAction(tr("Select all"), this, [this, list] { SetAllChecked(list, true); });
            menu.addAction(tr("Clear all"), this, [this, list] { SetAllChecked(list, false); });
            // For a scrolling widget the signal gives the position relative to the viewport, not
            // to the list with its heading, so the viewport must do the mapping.
            menu.exec(list->viewport()->mapToGlobal(at));
        });
    }
    return list;
}

// Shows the details of whichever row becomes current and empties the pane when none is. The names
// flag picks the type the row's address is cast to, so it must match what the list holds.
void TPersonMergeDlg::ConnectDetails(QTreeWidget* list, RtfPane* pane, bool names)
{
    connect(list, &QTreeWidget::currentItemChanged, this,
            [this, pane, names](QTreeWidgetItem* current) {
                if (names) {
                    if (const GenName* name = RecordOf<const GenName>(current))
                        pane->ShowRtf(MergeNameDetailsRtf(database_.Store(), *name));
                    else
                        pane->clear();
                } else if (const GenFact* fact = RecordOf<const GenFact>(current)) {
                    pane->ShowRtf(MergeFactDetailsRtf(*fact));
                } else {
                    pane->clear();
                }
            });
}

namespace {

// A label of a record id keeps room for a long one, so the window's size
// does not follow the people chosen.
void KeepPidRoom(QLabel* label)
{
    // The width is measured once, in the label's present font, for the id 9999999. Shorter ids
    // leave spare room and longer ones can still widen the label.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(
        ToQString(FormatStr(TextTable::Msg, "MSG_PIDFORMAT", int64_t{9999999}))));
}

} // namespace

// Makes one outer column and stores its widgets in side for the later fill and clear. The prefix
// starts the object names, so "Ref" gives RefNamesLV and RefPIDLabel; any prefix other than "Ref"
// names the panel DuplicatePanel.
QFrame* TPersonMergeDlg::BuildSide(Side& side, const QString& prefix, const QString& title,
                                   const QString& hint)
{
    auto* panel = new QFrame(this);
    panel->setObjectName(prefix == "Ref" ? "ReferencePanel" : "DuplicatePanel");
    panel->setFrameShape(QFrame::StyledPanel);
    // Without this a child frame does not paint its own background, and the colours set by
    // PaintPanel would not be seen.
    panel->setAutoFillBackground(true);
    panel->setToolTip(hint);
    side.Panel = panel;
    auto* layout = new QVBoxLayout(panel);
    auto* head = new QHBoxLayout;
    auto* caption = new QLabel(title, panel);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    side.SelectBtn = new QPushButton(tr("Select..."), panel);
    side.SelectBtn->setObjectName(prefix + "SelectBtn");
    side.PidLabel = new QLabel(panel);
    side.PidLabel->setObjectName(prefix + "PIDLabel");
    KeepPidRoom(side.PidLabel);
    head->addWidget(caption, 1);
    head->addWidget(side.PidLabel);
    head->addWidget(side.SelectBtn);
    layout->addLayout(head);

    auto pane = [&](const QString& name) {
        auto* p = new RtfPane(panel);
        p->setObjectName(name);
        p->setStyleSheet("QTextBrowser { background: rgb(233,233,233); }");
        return p;
    };
    side.NamesRE = pane(prefix + "NamesRE");
    // NewList makes the list a child of the dialog; adding it to the panel's layout further down
    // moves it under the panel.
    side.NamesLV = NewList(prefix + "NamesLV", {tr("Name"), tr("Type")}, true);
    side.FactsLV =
        NewList(prefix + "FactsLV", {tr("Fact"), ToQString(GetGeneralStr("STR_DATE"))}, true);
    side.FactsRE = pane(prefix + "FactsRE");
    // The signal comes for tick changes but also for each text set while a list fills, so
    // UpdateCopyButtons runs on half-filled lists too. It needs both copy buttons and both sides;
    // that holds because no row is added until BuildControls is done.
    for (QTreeWidget* list : {side.NamesLV, side.FactsLV})
        connect(list, &QTreeWidget::itemChanged, this, &TPersonMergeDlg::UpdateCopyButtons);
    side.ParentRE = pane(prefix + "ParentRE");
    side.PartnerRE = pane(prefix + "PartnerRE");
    side.KidsRE = pane(prefix + "KidsRE");
    // The panes must already exist here, as the connection captures the pointers by value.
    ConnectDetails(side.NamesLV, side.NamesRE, true);
    ConnectDetails(side.FactsLV, side.FactsRE, false);
    layout->addWidget(side.NamesRE, 1);
    // People have many more facts than names: the facts take the height.
    layout->addWidget(side.NamesLV, 1);
    layout->addWidget(side.FactsLV, 3);
    layout->addWidget(side.FactsRE, 1);
    layout->addWidget(new QLabel(tr("Birth Parents:"), panel));
    layout->addWidget(side.ParentRE, 1);
    layout->addWidget(new QLabel(tr("Partners:"), panel));
    layout->addWidget(side.PartnerRE, 1);
    layout->addWidget(new QLabel(tr("Children:"), panel));
    layout->addWidget(side.KidsRE, 1);
    return panel;
}

// Makes the middle column: the copies gathered so far, the copy buttons, the merge options and the
// closing buttons. Its lists are not checkable, because their rows are edited or removed rather
// than picked for copying.
QFrame* TPersonMergeDlg::BuildMerged()
{
    auto* panel = new QFrame(this);
    panel->setObjectName("MergedPanel");
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAutoFillBackground(true);
    panel->setToolTip(tr("Will replace Reference Person's data on merge"));
    mergedPanel_ = panel;
    auto* layout = new QVBoxLayout(panel);
    auto* head = new QHBoxLayout;
    auto* caption = new QLabel(tr("Merged Data"), panel);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    mergePidLabel_ = new QLabel(panel);
    mergePidLabel_->setObjectName("MergePIDLabel");
    KeepPidRoom(mergePidLabel_);
    head->addWidget(caption, 1, Qt::AlignHCenter);
    head->addWidget(mergePidLabel_);
    layout->addLayout(head);
    mergeNamesRE_ = new RtfPane(panel);
    mergeNamesRE_->setObjectName("MergeNamesRE");
    mergeNamesLV_ = NewList("MergeNamesLV", {tr("Name"), tr("Type")}, false);
    mergeFactsLV_ =
        NewList("MergeFactsLV", {tr("Fact"), ToQString(GetGeneralStr("STR_DATE"))}, false);
    mergeFactsRE_ = new RtfPane(panel);
    mergeFactsRE_->setObjectName("MergeFactsRE");
    for (RtfPane* pane : {mergeNamesRE_, mergeFactsRE_})
        pane->setStyleSheet("QTextBrowser { background: rgb(233,233,233); }");
    ConnectDetails(mergeNamesLV_, mergeNamesRE_, true);
    ConnectDetails(mergeFactsLV_, mergeFactsRE_, false);

    // NewList gives a menu to checkable lists only, so this is the one menu that opens on these
    // rows. Its edit and remove entries act on the current row.
    mergeNamesLV_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(mergeNamesLV_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.setObjectName("NamesPopupMenu");
        menu.addAction(tr("Edit selected name"), this, &TPersonMergeDlg::EditNameMIClick);
        menu.addAction(tr("Remove selected name"), this, &TPersonMergeDlg::RemoveNameMIClick);
        menu.addAction(tr("Remove all names"), this, &TPersonMergeDlg::RemoveallnamesMIClick);
        menu.exec(mergeNamesLV_->viewport()->mapToGlobal(at));
    });
    mergeFactsLV_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(mergeFactsLV_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.setObjectName("FactsPopupMenu");
        menu.addAction(tr("Edit selected fact"), this, &TPersonMergeDlg::EditFactMIClick);
        menu.addAction(tr("Remove selected fact"), this, &TPersonMergeDlg::RemoveFactMIClick);
        menu.addAction(tr("Remove all facts"), this, &TPersonMergeDlg::RemoveallfactsMIClick);
        menu.exec(mergeFactsLV_->viewport()->mapToGlobal(at));
    });

    layout->addWidget(mergeNamesRE_, 1);
    layout->addWidget(mergeNamesLV_, 2);
    layout->addWidget(mergeFactsLV_, 2);
    layout->addWidget(mergeFactsRE_, 1);
    auto* tip = new QLabel(tr("Right-click to edit or remove names or facts"), panel);
    tip->setObjectName("MergeTipLabel");
    layout->addWidget(tip, 0, Qt::AlignHCenter);

    auto* action = new QGroupBox(tr("Action"), panel);
    action->setObjectName("ActionGroupBox");
    auto* actions = new QVBoxLayout(action);
    auto* copies = new QHBoxLayout;
    refCopyBtn_ = new QPushButton(QStringLiteral("\u2190 ") + tr("Copy 'Reference'"), action);
    refCopyBtn_->setObjectName("RefCopyBtn");
    refCopyBtn_->setToolTip(tr("Copy \"checked\" Reference\nitems to merged data section.\n"
                               "Shift-click to copy everything."));
    dupCopyBtn_ = new QPushButton(tr("Copy 'Secondary'") + QStringLiteral(" \u2192"), action);
    dupCopyBtn_->setObjectName("DupCopyBtn");
    dupCopyBtn_->setToolTip(tr("Copy \"checked\" Secondary\nitems to merged data section"));
    copies->addWidget(refCopyBtn_);
    copies->addWidget(dupCopyBtn_);
    actions->addLayout(copies);
    auto* caution =
        new QLabel(tr("On merging, 'Merged Data' will replace 'Reference Person' data"), action);
    caution->setObjectName("CautionLabel");
    caution->setWordWrap(true);
    actions->addWidget(caution);
    // The doubled ampersand shows as one; a single one would mark a shortcut key.
    copyEvidCB_ = new QCheckBox(tr("Merge name and fact notes && sources"), action);
    copyEvidCB_->setObjectName("CopyEvidCB");
    copyEvidCB_->setChecked(true);
    deleteDupCB_ = new QCheckBox(tr("Delete 'Secondary Person' after merge"), action);
    deleteDupCB_->setObjectName("DeleteDupCB");
    actions->addWidget(copyEvidCB_);
    actions->addWidget(deleteDupCB_);
    auto* buttons = new QHBoxLayout;
    auto* mergeBtn = new QPushButton(tr("Merge..."), action);
    mergeBtn->setObjectName("MergeBtn");
    mergeBtn->setToolTip(tr("Copy \"merged data\" into database"));
    auto* doneBtn = new QPushButton(tr("Done"), action);
    doneBtn->setObjectName("DoneBtn");
    doneBtn->setToolTip(tr("Finished merging"));
    buttons->addWidget(mergeBtn);
    buttons->addWidget(doneBtn);
    actions->addLayout(buttons);
    layout->addWidget(action);

    // A direct connection would pass the button's own checked flag as copyAll. The lambda drops it
    // and reads the Shift key at the time of the click instead.
    connect(refCopyBtn_, &QPushButton::clicked, this, [this] {
        RefCopyBtnClick(QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier));
    });
    connect(dupCopyBtn_, &QPushButton::clicked, this, &TPersonMergeDlg::DupCopyBtnClick);
    connect(mergeBtn, &QPushButton::clicked, this, &TPersonMergeDlg::MergeBtnClick);
    // Done closes without merging. Copies gathered but not merged are dropped by FormShow at the
    // next showing, if not before.
    connect(doneBtn, &QPushButton::clicked, this, &QDialog::reject);
    return panel;
}

void TPersonMergeDlg::BuildControls()
{
    // The sizes are given for 96 dpi and scaled: at 144 dpi the least width of 800 becomes 800 *
    // 144 / 96 = 1200. Multiplying first keeps the integer division from losing the fraction.
    const int dpi = logicalDpiX();
    setMinimumSize(800 * dpi / 96, 570 * dpi / 96);
    setMaximumWidth(1094 * dpi / 96);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(9, 9, 9, 9);
    layout->setSpacing(9);
    // Three columns of one width, as the window grows.
    layout->addWidget(BuildSide(ref_, "Ref", tr("Reference Person"),
                                tr("Their data will be replaced by \"Merged Data\" on merge")),
                      1);
    layout->addWidget(BuildMerged(), 1);
    layout->addWidget(
        BuildSide(dup_, "Dup", tr("Secondary Person"), tr("Source of \"data-to-merge\"")), 1);
    // Connected here and not in BuildSide, which serves both columns, since each button has its
    // own handler.
    connect(ref_.SelectBtn, &QPushButton::clicked, this, &TPersonMergeDlg::RefSelectBtnClick);
    connect(dup_.SelectBtn, &QPushButton::clicked, this, &TPersonMergeDlg::DupSelectBtnClick);
}

// Resets on showing as well as on construction, so a dialog that is shown again starts with nobody
// chosen.
void TPersonMergeDlg::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TPersonMergeDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        ShowContextHelp(PersonMergeHelpTopic, database_.Services());
        return;
    }
    // Other keys go to the base class, which handles Escape and Enter for a dialog.
    QDialog::keyPressEvent(event);
}

// Gives null for 0 and for an id the store no longer has. Callers test for null each time, as a
// merge may have deleted the person since the id was set.
const GenPerson* TPersonMergeDlg::Person(RecordId id) const
{
    return id != 0 ? database_.Store().People.Find(id) : nullptr;
}

// With no person the label shows the id 0 in the window's usual text colour.
void TPersonMergeDlg::ShowPid(QLabel* label, const GenPerson* person)
{
    label->setText(ToQString(FormatStr(TextTable::Msg, "MSG_PIDFORMAT",
                                       person != nullptr ? static_cast<int64_t>(person->ID) : 0)));
    ColourText(label, person != nullptr ? SexTextColour(person->BirthSex)
                                        : palette().color(QPalette::WindowText));
}

void TPersonMergeDlg::FormShow()
{
    // The ids go first: ClearMergedData resets merged_ with the reference id and UpdateCopyButtons
    // looks both people up. The two option boxes are not touched, so they keep their state from
    // one merge to the next.
    referenceId_ = 0;
    secondaryId_ = 0;
    ClearMergedData();
    ClearSide(ref_);
    ClearSide(dup_);
    UpdateCopyButtons();
}

namespace {

bool AnyTicked(const QTreeWidget* list)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->checkState(0) == Qt::Checked)
            return true;
    return false;
}

} // namespace

// Both buttons need a reference person, because CopyToMerged takes nothing without one. The
// secondary's button needs a secondary person as well.
void TPersonMergeDlg::UpdateCopyButtons()
{
    // A copy with nothing ticked would do nothing without a word.
    const bool reference = Person(referenceId_) != nullptr;
    refCopyBtn_->setEnabled(reference && (AnyTicked(ref_.NamesLV) || AnyTicked(ref_.FactsLV)));
    dupCopyBtn_->setEnabled(reference && Person(secondaryId_) != nullptr &&
                            (AnyTicked(dup_.NamesLV) || AnyTicked(dup_.FactsLV)));
}

// Clears what is shown but not the chosen id, which the caller must set to 0 itself.
void TPersonMergeDlg::ClearSide(Side& side)
{
    for (RtfPane* pane : {side.NamesRE, side.FactsRE, side.ParentRE, side.PartnerRE, side.KidsRE})
        pane->clear();
    ShowPid(side.PidLabel, nullptr);
    side.NamesLV->clear();
    side.FactsLV->clear();
    PaintPanel(side.Panel, {});
}

void TPersonMergeDlg::ClearMergedData()
{
    // From here until the lists are cleared below, the middle rows hold addresses of copies that
    // merged_ has let go, so nothing in between may read a row's record.
    merged_.Reset(referenceId_);
    mergeNamesRE_->clear();
    mergeFactsRE_->clear();
    mergeNamesLV_->clear();
    mergeFactsLV_->clear();
    ShowPid(mergePidLabel_, nullptr);
    PaintPanel(mergedPanel_, MergedPanelColour);
}

namespace {

// Names and facts side by side: the texts of a row, the details pane and the
// question before a copy is removed.
void ShowRecord(QTreeWidgetItem* row, const GenName& name)
{
    row->setText(0, ToQString(name.GetText(0)));
    row->setText(1, ToQString(NameTypes().Label(name.Type)));
}

void ShowRecord(QTreeWidgetItem* row, const GenFact& fact)
{
    row->setText(0, ToQString(PersonalFacts().Label(fact.Type)));
    row->setText(1, ToQString(fact.Date.GetText()));
    row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    // Kept beside the shown text for MergeRow to compare. As the function also runs after an edit,
    // a changed date sorts by its new value.
    row->setData(0, SortValueRole, fact.Date.GetSortValue());
}

std::string DetailsRtf(const RecordStore& store, const GenName& name)
{
    return MergeNameDetailsRtf(store, name);
}

std::string DetailsRtf(const RecordStore&, const GenFact& fact)
{
    return MergeFactDetailsRtf(fact);
}

std::string RemoveQuestion(const GenName& name)
{
    return FormatStr(TextTable::Msg, "MSG_REMNAME", name.GetText(6));
}

std::string RemoveQuestion(const GenFact& fact)
{
    // Names the fact as the details pane does, by the user's own type name where there is one, so
    // the question can be more exact than the row.
    std::string type = PersonalFacts().Label(fact.Type);
    if (fact.Type == codes::PersonalUserDefined && !fact.GetUserType().empty())
        type = fact.GetUserType();
    return FormatStr(TextTable::Msg, "MSG_REMFACT", type);
}

// The row keeps the address of the record, not a copy. The caller must pass a record that outlives
// the row and does not move, never a temporary.
template <class R> void AddRow(QTreeWidget* list, const R& record)
{
    auto* row = new MergeRow(list);
    ShowRecord(row, record);
    row->setData(0, RecordRole, QVariant::fromValue(reinterpret_cast<quintptr>(&record)));
    // Setting any check state is what gives a row its tick box, so rows of the middle lists are
    // left without one.
    if (list->property("checkable").toBool())
        row->setCheckState(0, Qt::Unchecked);
}

template <class Records> void FillList(QTreeWidget* list, int sex, const Records& records)
{
    list->clear();
    ColourText(list, SexTextColour(sex));
    // The records are bound by reference because AddRow stores their addresses; a copy made by the
    // loop would be gone before its row was read.
    for (const auto& [id, record] : records)
        AddRow(list, record);
    // Making the first row current fires currentItemChanged, which fills the details pane without
    // a further call.
    if (list->topLevelItemCount() > 0)
        list->setCurrentItem(list->topLevelItem(0));
}

template <class R> void RefreshRows(QTreeWidget* list)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = list->topLevelItem(i);
        if (const R* record = RecordOf<const R>(row))
            ShowRecord(row, *record);
    }
}

} // namespace

void TPersonMergeDlg::ShowBirthParents(RecordId personId, RtfPane* pane)
{
    const BirthParents parents = GetBirthParents(database_.Store(), personId);
    // Someone with neither parent known gets an empty pane. With one known, the couple is still
    // formatted, with null for the other.
    if (parents.Father == nullptr && parents.Mother == nullptr) {
        pane->clear();
        return;
    }
    pane->ShowRtf(ParentsOnLines(
        FormatCoupleName(database_.Store(), parents.Father, parents.Mother, MarkupRtf, 0x80A)));
}

void TPersonMergeDlg::ShowPartners(RecordId personId, RtfPane* pane)
{
    const RecordStore& store = database_.Store();
    FamilyList families;
    ListFamiliesOfPartner(store.Families, families, personId);
    std::string rtf;
    for (const GenFamily* family : families) {
        // The person may stand on either side of a family. With PrimeID 12 and PartnerID 30,
        // person 12 gets 30 and person 30 gets 12.
        const RecordId other = family->PrimeID == personId ? family->PartnerID : family->PrimeID;
        const GenPerson* partner = Person(other);
        if (partner == nullptr)
            continue;
        // The break goes before each partner but the first, and after the check for a missing one,
        // so skipped families leave no empty lines.
        if (!rtf.empty())
            rtf += "\\line\n";
        rtf += WrapInColour(FormatPersonName(&store.Names, other, MarkupRtf, 10), MarkupRtf,
                            partner->BirthSex);
    }
    pane->ShowRtf(rtf);
}

// Runs through the families in which the person is a partner and lists the children of each in
// ordinal order, so children of different partners follow one another family by family.
void TPersonMergeDlg::ShowChildren(RecordId personId, RtfPane* pane)
{
    const RecordStore& store = database_.Store();
    FamilyList families;
    ListFamiliesOfPartner(store.Families, families, personId);
    std::string rtf;
    for (const GenFamily* family : families) {
        ChildInfoList children;
        ListFamilyChildren(store, children, family->ID, ChildSortByOrdinal);
        for (const ChildInfo& child : children) {
            if (child.Person == nullptr)
                continue;
            std::string line = FormatPersonName(&store.Names, child.Person->ID, MarkupRtf, 2);
            if (child.BirthDate.IsSet())
                line += "  - b:" + TextToRtf(child.BirthDate.GetText());
            if (!rtf.empty())
                rtf += "\\line\n";
            rtf += WrapInColour(line, MarkupRtf, child.Person->BirthSex);
        }
        // The list owns its entries, so it must be emptied once for each family. The continue
        // above skips only a child, never this call.
        ClearOwnedList(children);
    }
    pane->ShowRtf(rtf);
}

// The caller sets the side's id first, because filling the lists already triggers
// UpdateCopyButtons. The rows point straight at the store's records and must be cleared once a
// merge has changed them.
void TPersonMergeDlg::FillSide(Side& side, const GenPerson& person)
{
    ShowPid(side.PidLabel, &person);
    PaintPanel(side.Panel, SexPanelColour(person.BirthSex));
    FillList(side.NamesLV, person.BirthSex, database_.Store().Names.Range(person.ID));
    FillList(side.FactsLV, person.BirthSex, database_.Store().PersonalFacts.Range(person.ID));
    ShowBirthParents(person.ID, side.ParentRE);
    ShowPartners(person.ID, side.PartnerRE);
    ShowChildren(person.ID, side.KidsRE);
}

void TPersonMergeDlg::RefSelectBtnClick()
{
    // Emptied before the picker opens, so a cancelled or refused choice also discards the copies
    // gathered so far, while the old reference and its side stay as they were.
    ClearMergedData();
    // Without a picker set the choice is 0, which Person turns into null, the same as a cancelled
    // one.
    const RecordId chosen = PickPerson ? PickPerson(MergeReferenceMode) : 0;
    const GenPerson* person = Person(chosen);
    if (person == nullptr)
        return;
    if (chosen == secondaryId_) {
        database_.Services().Messages().ShowMessageBox(GetMsgStr("MSG_MERGESAMEPERSON"),
                                                       MkInformation);
        return;
    }
    referenceId_ = chosen;
    // The reset above still used the old reference; this one ties merged_ to the new one before
    // any copy is added.
    merged_.Reset(referenceId_);
    FillSide(ref_, *person);
    ShowPid(mergePidLabel_, person);
    UpdateCopyButtons();
}

// The merged data is left alone, so items can be gathered from several secondary people in turn.
// The merge itself knows only the one chosen last.
void TPersonMergeDlg::DupSelectBtnClick()
{
    const RecordId chosen = PickPerson ? PickPerson(SecondaryMode) : 0;
    const GenPerson* person = Person(chosen);
    if (person == nullptr)
        return;
    if (chosen == referenceId_) {
        database_.Services().Messages().ShowMessageBox(GetMsgStr("MSG_MERGESAMEPERSON"),
                                                       MkInformation);
        return;
    }
    secondaryId_ = chosen;
    FillSide(dup_, *person);
    UpdateCopyButtons();
}

// Copies rows in their shown order, all of them or just the ticked ones. Edits made later in the
// middle column change the copy and not the store's record.
template <class R>
void TPersonMergeDlg::CopyToMerged(QTreeWidget* source, QTreeWidget* target, bool copyAll)
{
    if (Person(referenceId_) == nullptr)
        return;
    for (int i = 0; i < source->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = source->topLevelItem(i);
        if (!copyAll && row->checkState(0) != Qt::Checked)
            continue;
        // Add returns the copy held by merged_, or null when it takes none, and then no row
        // appears. The new row points at that copy, so copies added earlier must not move when
        // more are added.
        if (const R* record = RecordOf<const R>(row))
            if (const R* copy = merged_.Add(*record))
                AddRow(target, *copy);
    }
}

void TPersonMergeDlg::CopySideToMerged(Side& side, bool copyAll)
{
    CopyToMerged<GenName>(side.NamesLV, mergeNamesLV_, copyAll);
    CopyToMerged<GenFact>(side.FactsLV, mergeFactsLV_, copyAll);
    // Ticks are taken off after the copy, so another click does not send the same rows again. The
    // changes also bring the copy buttons up to date.
    SetAllChecked(side.NamesLV, false);
    SetAllChecked(side.FactsLV, false);
}

void TPersonMergeDlg::RefCopyBtnClick(bool copyAll)
{
    CopySideToMerged(ref_, copyAll);
}

void TPersonMergeDlg::DupCopyBtnClick()
{
    const GenPerson* secondary = Person(secondaryId_);
    if (secondary == nullptr)
        return;
    const GenPerson* reference = Person(referenceId_);
    // People of different sex need a Yes before anything is copied. Any other answer leaves the
    // ticks in place for another try.
    if (reference != nullptr && reference->BirthSex != secondary->BirthSex &&
        database_.Services().Messages().ShowMessageBox(GetMsgStr("MSG_NOTSAMESEX"),
                                                       MkWarningQuestion) != MrYes)
        return;
    CopySideToMerged(dup_, false);
}

void TPersonMergeDlg::SetAllChecked(QTreeWidget* list, bool checked)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        list->topLevelItem(i)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void TPersonMergeDlg::AnyLVColumnClick(QTreeWidget* list, int column)
{
    // Always ascending: a second click on the same heading does not turn the order round. The
    // comparison is the one in MergeRow.
    list->sortItems(column, Qt::AscendingOrder);
}

void TPersonMergeDlg::MergeBtnClick()
{
    MessageSink& messages = database_.Services().Messages();
    setResult(0);
    const GenPerson* reference = Person(referenceId_);
    // A secondary person is not required: a reference with at least one copied name or fact is
    // enough to go on.
    if (reference == nullptr || merged_.Empty()) {
        messages.ShowMessageBox(GetMsgStr("MSG_NOTHINGMERGE"), MkInformation);
        return;
    }
    MergeOptions options;
    options.CopyEvidence = copyEvidCB_->isChecked();
    options.Secondary = secondaryId_;
    // The box alone does not delete anyone; the secondary must also still be found in the store.
    // Otherwise the question stays the short one.
    options.DeleteSecondary = deleteDupCB_->isChecked() && Person(secondaryId_) != nullptr;
    std::string question = GetMsgStr("MSG_CONFIRMMERGE");
    if (options.DeleteSecondary) {
        // The secondary's relatives move to the reference; say what still goes.
        const SecondaryRemovals removals =
            CountSecondaryRemovals(database_.Store(), referenceId_, secondaryId_);
        question +=
            "\n\n" +
            FormatStr(TextTable::Msg, "MSG_MERGEDELSECONDARY",
                      GetPersonName(&database_.Store().Names, secondaryId_, database_.Display()),
                      static_cast<int>(removals.Names), static_cast<int>(removals.Facts),
                      static_cast<int>(removals.DuplicateChildLinks));
    }
    if (messages.ShowMessageBox(question, MkConfirm) != MrYes)
        return;
    MergeResult result;
    // The scope ends with the lambda, before the outcome is examined. On this and the other early
    // returns the gathered copies stay in place, so the user can try again.
    const bool ran = RunCatchingOutOfMemory(messages, [&] {
        EditScope scope(database_);
        result = MergePeople(scope, referenceId_, merged_, options);
    });
    if (!ran)
        return;
    if (result.Status == MergeStatus::Failed) {
        ReportOutOfMemory(messages);
        return;
    }
    if (result.Status == MergeStatus::SamePerson) {
        messages.ShowMessageBox(GetMsgStr("MSG_MERGESAMEPERSON"), MkInformation);
        return;
    }
    // The side rows point at store records that the merge may have replaced or deleted, so they
    // are dropped before the message opens. The message takes the name from the result, as the
    // chosen ids are 0 by now.
    FormShow();
    if (!result.ReferenceName.empty())
        messages.ShowMessageBox(FormatStr(TextTable::Msg, "MSG_MERGESUCCESS", result.ReferenceName),
                                MkInformation);
}

// Rewrites the texts of all rows in both lists from the records they point at, not just those of
// the edited row.
void TPersonMergeDlg::RefreshMergedRows()
{
    RefreshRows<GenName>(mergeNamesLV_);
    RefreshRows<GenFact>(mergeFactsLV_);
}

// The type is deduced from the edit function, which is why the two callers need not name it.
template <class R>
void TPersonMergeDlg::EditMerged(QTreeWidget* list, RtfPane* pane,
                                 const std::function<bool(R&)>& edit)
{
    const R* record = RecordOf<const R>(list->currentItem());
    if (record == nullptr || !edit)
        return;
    // The user edits a copy, so cancelling leaves the merged record as it was.
    R edited = *record;
    if (!edit(edited))
        return;
    // Replace must put the new content at the same address, because the row still points there and
    // the record is read again just below.
    merged_.Replace(record, std::move(edited));
    RefreshMergedRows();
    pane->ShowRtf(DetailsRtf(database_.Store(), *record));
}

template <class R> void TPersonMergeDlg::RemoveMerged(QTreeWidget* list, RtfPane* pane)
{
    QTreeWidgetItem* row = list->currentItem();
    const R* record = RecordOf<const R>(row);
    if (record == nullptr)
        return;
    if (database_.Services().Messages().ShowMessageBox(RemoveQuestion(*record), MkConfirm) != MrYes)
        return;
    // The row goes before its record. Deleting it can make a neighbour current and show that one's
    // details, so every row left must still have a live record.
    delete row;
    merged_.Remove(record);
    // After the last row no neighbour is left to fill the pane, so it is emptied here.
    if (list->topLevelItemCount() == 0)
        pane->clear();
}

// Serves names and facts alike through a pointer to the member that empties one kind. An empty
// list returns without asking, and here too the rows go before their records.
void TPersonMergeDlg::RemoveAllMerged(QTreeWidget* list, RtfPane* pane,
                                      std::string_view questionKey, void (MergedData::*removeAll)())
{
    if (list->topLevelItemCount() == 0 ||
        database_.Services().Messages().ShowMessageBox(GetMsgStr(questionKey), MkConfirm) != MrYes)
        return;
    list->clear();
    (merged_.*removeAll)();
    pane->clear();
}

void TPersonMergeDlg::EditNameMIClick()
{
    EditMerged(mergeNamesLV_, mergeNamesRE_, EditName);
}

void TPersonMergeDlg::RemoveNameMIClick()
{
    RemoveMerged<GenName>(mergeNamesLV_, mergeNamesRE_);
}

void TPersonMergeDlg::RemoveallnamesMIClick()
{
    RemoveAllMerged(mergeNamesLV_, mergeNamesRE_, "MSG_REMALLNAMES", &MergedData::RemoveAllNames);
}

void TPersonMergeDlg::EditFactMIClick()
{
    EditMerged(mergeFactsLV_, mergeFactsRE_, EditFact);
}

void TPersonMergeDlg::RemoveFactMIClick()
{
    RemoveMerged<GenFact>(mergeFactsLV_, mergeFactsRE_);
}

void TPersonMergeDlg::RemoveallfactsMIClick()
{
    RemoveAllMerged(mergeFactsLV_, mergeFactsRE_, "MSG_REMALLFACTS", &MergedData::RemoveAllFacts);
}

void TPersonMergeDlg::LoadMergeFormSettings()
{
    const IniFile file = OpenSettingsFile();
    const int dpi = logicalDpiY();
    // At least as wide as the controls need in the font in use.
    const int needed = std::min(layout()->totalMinimumSize().width(), maximumWidth());
    // As high as the lists ask for, where the screen has the room.
    const QScreen* screen = this->screen();
    // Capped at nine tenths of the usable screen height: a hint of 1100 on a screen with 1000 to
    // spare gives 900. Without a screen the cap is the scaled 570.
    const int roomy = std::min(layout()->totalSizeHint().height(),
                               screen != nullptr ? screen->availableGeometry().height() * 9 / 10
                                                 : 570 * dpi / 96);
    // The computed sizes are only defaults for a missing entry, and neither falls below the scaled
    // 800 by 570. A stored size is used instead, though Qt still keeps it within the limits
    // BuildControls has set.
    resize(file.ReadInteger(PersonMergeSettingsSection, "Width", std::max(800 * dpi / 96, needed)),
           file.ReadInteger(PersonMergeSettingsSection, "Height", std::max(570 * dpi / 96, roomy)));
    LoadWindowPosition(*this, file, PersonMergeSettingsSection);
}

// Width and height are taken without the window frame, which is also how resize takes them, so the
// window does not grow from one run to the next.
void TPersonMergeDlg::SaveMergeFormSettings() const
{
    IniFile file = OpenSettingsFile();
    file.WriteInteger(PersonMergeSettingsSection, "Height", height());
    file.WriteInteger(PersonMergeSettingsSection, "Width", width());
    SaveWindowPosition(*this, file, PersonMergeSettingsSection);
    UpdateSettingsFile(file); // failures at exit are ignored
}

} // namespace kestrin
