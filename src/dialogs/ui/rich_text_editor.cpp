/*
 * Ties a text control to a toolbar, a context menu and its find, replace, spelling and link
 * commands. Toolbar and menu share the same QAction objects, so enabling or checking one changes
 * both places at once. Focus events of the control, seen through an event filter, switch the text
 * tools on and off, while format changes at the caret flow back into the style buttons. The
 * spelling tools sit behind one program-wide pointer that is looked up at each use. The two find
 * boxes are made on first use, then kept, and signal back into this object.
 */
#include "dialogs/ui/rich_text_editor.h"

#include "dialogs/ui/find_replace_dlg.h"
#include "model/message_box.h"
#include "model/ui/link_at_caret.h"
#include "text/formatter.h"
#include "text/text_tables.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFocusEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

namespace kestrin {

namespace {

// Not owned: whoever registers the tools keeps them alive for as long as they stay registered
// here.
SpellingTools* registeredSpelling = nullptr;

// The usual letter of a text style button, drawn in that style.
QIcon StyleLetterIcon(const QString& letter, const QFont& base, bool bold, bool italic,
                      bool underline)
{
    QPixmap picture(16, 16);
    // A new pixmap has undefined contents, so it is cleared before the letter is drawn.
    picture.fill(::Qt::transparent);
    QFont font = base;
    font.setPixelSize(14);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    QPainter painter(&picture);
    painter.setFont(font);
    painter.drawText(picture.rect(), ::Qt::AlignCenter, letter);
    return QIcon(picture);
}

} // namespace

void RegisterSpellingTools(SpellingTools* tools)
{
    registeredSpelling = tools;
}

SpellingTools* RegisteredSpellingTools()
{
    return registeredSpelling;
}

// The toolbar, the menu, the actions and this object all belong to the owner and go with it. The
// control and the opener are kept as references and must live as long as this object. The actions
// have to exist before the connections, the menu and the closing EnableTextTools call, which all
// use them.
RichTextEditor::RichTextEditor(QWidget& owner, QTextEdit& control, QBoxLayout& toolBarPlace,
                               Opener& opener)
    : QObject(&owner), owner_(owner), control_(control), opener_(opener)
{
    toolBar_ = new QToolBar(&owner);
    toolBar_->setObjectName("EditToolBar");
    toolBar_->setIconSize(QSize(16, 16));
    toolBarPlace.addWidget(toolBar_);

    bold_ = AddTool("BoldToolButton", tr("&Bold"), tr("Bold"), QKeySequence::Bold);
    italic_ = AddTool("ItalicToolButton", tr("&Italic"), tr("Italic"), QKeySequence::Italic);
    underline_ =
        AddTool("UnderlineToolButton", tr("&Underline"), tr("Underline"), QKeySequence::Underline);
    // A checkable action hands its new state to triggered, which the lambdas below take as style
    // on or off.
    for (QAction* style : {bold_, italic_, underline_})
        style->setCheckable(true);
    // The style buttons show their letter; the others show their caption.
    const QFont font = owner.font();
    bold_->setIcon(StyleLetterIcon("B", font, true, false, false));
    italic_->setIcon(StyleLetterIcon("I", font, false, true, false));
    underline_->setIcon(StyleLetterIcon("U", font, false, false, true));
    clear_ =
        AddTool("CLRToolButton", tr("Clear styles"), tr("Clear styles from selection (Ctrl+space)"),
                QKeySequence(::Qt::CTRL | ::Qt::Key_Space));
    find_ = AddTool("FindToolButton", tr("&Find"), tr("Find (Ctrl+F)"), QKeySequence::Find);
    replace_ = AddTool("ReplaceToolButton", tr("&Replace"), tr("Find and Replace (Ctrl+R)"),
                       QKeySequence(::Qt::CTRL | ::Qt::Key_R));
    spell_ = AddTool("SpellToolButton", tr("Spell check"), tr("Check spelling (F7)"),
                     QKeySequence(::Qt::Key_F7));
    spellOptions_ =
        AddTool("SpellOptionToolButton", tr("Spell options"), tr("Set spell options"), {});
    link_ = AddTool("LinkToolButton", tr("Open link"), tr("Open link to file/website/email"), {});

    // The styles hang on triggered, which setChecked does not emit. ShowStyles can therefore
    // update the buttons without formatting the text again.
    connect(bold_, &QAction::triggered, this,
            [this](bool on) { control_.setFontWeight(on ? QFont::Bold : QFont::Normal); });
    connect(italic_, &QAction::triggered, this, [this](bool on) { control_.setFontItalic(on); });
    connect(underline_, &QAction::triggered, this,
            [this](bool on) { control_.setFontUnderline(on); });
    connect(clear_, &QAction::triggered, this, &RichTextEditor::Clear1Click);
    connect(find_, &QAction::triggered, this, &RichTextEditor::FindToolButtonClick);
    connect(replace_, &QAction::triggered, this, &RichTextEditor::ReplaceToolButtonClick);
    connect(spell_, &QAction::triggered, this, &RichTextEditor::SpellToolButtonClick);
    connect(spellOptions_, &QAction::triggered, this, &RichTextEditor::SpellOptionToolButtonClick);
    connect(link_, &QAction::triggered, this, &RichTextEditor::LinkToolButtonClick);
    connect(&control_, &QTextEdit::currentCharFormatChanged, this, &RichTextEditor::ShowStyles);

    popup_ = new QMenu(&owner);
    popup_->setObjectName("PopupMenu1");
    popup_->addAction(tr("&Copy"), QKeySequence::Copy, &control_, &QTextEdit::copy);
    popup_->addAction(tr("&Paste"), QKeySequence::Paste, &control_, &QTextEdit::paste);
    popup_->addAction(tr("Cu&t"), QKeySequence::Cut, &control_, &QTextEdit::cut);
    popup_->addSeparator();
    popup_->addActions({bold_, italic_, underline_});
    popup_->addSeparator();
    popup_->addAction(clear_);
    popup_->addSeparator();
    popup_->addActions({find_, replace_, spell_});
    popup_->addSeparator();
    popup_->addAction(link_);
    // With this policy the control emits a signal in place of showing its own menu. The position
    // comes in local coordinates, while exec wants global ones.
    control_.setContextMenuPolicy(::Qt::CustomContextMenu);
    connect(&control_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popup_->exec(control_.mapToGlobal(at)); });

    control_.installEventFilter(this);
    // Looked up once, so the tools must be registered before the editor is made for this button to
    // be enabled. The spelling button is looked up again at each change of focus.
    spellOptions_->setEnabled(RegisteredSpellingTools() != nullptr);
    EnableTextTools(false);
}

RichTextEditor::~RichTextEditor() = default;

// Makes the action as a child of the owner and gives its toolbar button the object name. The
// shortcut works wherever the focus is in the window, as long as the action is enabled.
QAction* RichTextEditor::AddTool(const char* name, const QString& text, const QString& hint,
                                 const QKeySequence& key)
{
    auto* action = new QAction(text, &owner_);
    action->setToolTip(hint);
    action->setShortcut(key);
    action->setShortcutContext(::Qt::WindowShortcut);
    toolBar_->addAction(action);
    if (QWidget* button = toolBar_->widgetForAction(action)) {
        button->setObjectName(name);
        // A button that took the focus would send the text a FocusOut, and that turns the text
        // tools off.
        button->setFocusPolicy(::Qt::NoFocus);
    }
    return action;
}

// The three style buttons and the spelling options are left as they are. Spelling needs both
// conditions: with enabled true but no tools registered it stays off.
void RichTextEditor::EnableTextTools(bool enabled)
{
    for (QAction* tool : {clear_, find_, replace_, link_})
        tool->setEnabled(enabled);
    spell_->setEnabled(enabled && RegisteredSpellingTools() != nullptr);
}

void RichTextEditor::EnableLinkOnly()
{
    // This order matters, as EnableTextTools also switches the link button off.
    EnableTextTools(false);
    link_->setEnabled(true);
}

bool RichTextEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &control_) {
        if (event->type() == QEvent::FocusIn) {
            EnableTextTools(true);
        } else if (event->type() == QEvent::FocusOut) {
            // Another window or a menu taking the focus is no leaving.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Tabbing to another field gives TabFocusReason and turns the tools off; opening the
            // context menu gives PopupFocusReason, so its entries stay usable.
            if (reason != ::Qt::ActiveWindowFocusReason && reason != ::Qt::PopupFocusReason)
                EnableTextTools(false);
        }
    }
    // The filter only watches: the event still reaches the control.
    return QObject::eventFilter(watched, event);
}

void RichTextEditor::ShowStyles()
{
    const QTextCharFormat format = control_.currentCharFormat();
    // Bold and heavier weights count as bold, so QFont::Black shows the button pressed and
    // QFont::DemiBold does not.
    bold_->setChecked(format.fontWeight() >= QFont::Bold);
    italic_->setChecked(format.fontItalic());
    underline_->setChecked(format.fontUnderline());
}

void RichTextEditor::Clear1Click()
{
    QTextCursor cursor = control_.textCursor();
    // The three styles are set to off explicitly, because a merge only touches properties present
    // in the format; an empty one would change nothing.
    QTextCharFormat plain;
    plain.setFontWeight(QFont::Normal);
    plain.setFontItalic(false);
    plain.setFontUnderline(false);
    // Merging leaves every other property of the selection alone.
    cursor.mergeCharFormat(plain);
    // Covers the caret without a selection: text typed next comes out plain too.
    control_.mergeCurrentCharFormat(plain);
}

void RichTextEditor::FindToolButtonClick()
{
    // The box is made once and belongs to the owner; a later click only shows it again or brings
    // it to the front.
    if (findDialog_ == nullptr) {
        findDialog_ = new TFindReplaceDlg(false, &owner_);
        connect(findDialog_, &TFindReplaceDlg::FindNext, this,
                [this] { FindDialogFind(*findDialog_); });
    }
    findDialog_->show();
    findDialog_->raise();
}

void RichTextEditor::ReplaceToolButtonClick()
{
    if (replaceDialog_ == nullptr) {
        replaceDialog_ = new TFindReplaceDlg(true, &owner_);
        // Each box passes itself, so a search uses the text and options of the box whose button
        // was pressed.
        connect(replaceDialog_, &TFindReplaceDlg::FindNext, this,
                [this] { FindDialogFind(*replaceDialog_); });
        connect(replaceDialog_, &TFindReplaceDlg::Replace, this,
                [this] { ReplaceDialogReplace(false); });
        connect(replaceDialog_, &TFindReplaceDlg::ReplaceAll, this,
                [this] { ReplaceDialogReplace(true); });
    }
    replaceDialog_->show();
    replaceDialog_->raise();
}

void RichTextEditor::FindDialogFind(const TFindReplaceDlg& dialog)
{
    const QString text = dialog.FindText();
    if (text.isEmpty())
        return;
    // From the end of a selection, so that repeated steps go from match to
    // match.
    QTextCursor caret = control_.textCursor();
    // The position may be the start of a selection made backwards, so the end is taken explicitly.
    // In "an an" with the first word selected (0 to 2), the search starts at 2 and finds 3 to 5.
    // If nothing is found, the selection is gone and the caret stays at its former end.
    if (caret.hasSelection()) {
        caret.setPosition(caret.selectionEnd());
        control_.setTextCursor(caret);
    }
    const QTextCursor match = FindForward(control_, text, caret.position(), dialog.Options());
    if (match.isNull()) {
        ShowMessageBox(GetMsgStr("MSG_FIND_NOTFND"), MkInformation);
        return;
    }
    control_.setTextCursor(match);
    control_.ensureCursorVisible();
    control_.setFocus();
}

// A single step replaces the current selection, normally the match FindDialogFind has just
// selected, and does nothing to the text without one. The caret then stands behind the inserted
// text, so the next search does not run into the replacement.
void RichTextEditor::ReplaceDialogReplace(bool all)
{
    if (replaceDialog_ == nullptr)
        return;
    if (!all) {
        QTextCursor caret = control_.textCursor();
        if (caret.hasSelection()) {
            caret.insertText(replaceDialog_->ReplaceText());
            // textCursor returns a copy, so the moved caret has to be handed back to the control.
            control_.setTextCursor(caret);
        }
        control_.setFocus();
        return;
    }
    const QString text = replaceDialog_->FindText();
    if (text.isEmpty())
        return;
    // Starting at the beginning of the selection includes a match that is selected at the moment;
    // its end would skip it.
    const int count =
        ReplaceAllForward(control_, text, replaceDialog_->ReplaceText(),
                          control_.textCursor().selectionStart(), replaceDialog_->Options());
    replaceDialog_->close();
    ShowMessageBox(FormatStr(TextTable::Msg, "MSG_FIND_DONE", count), MkInformation);
    control_.setFocus();
}

void RichTextEditor::SpellToolButtonClick()
{
    // The method is public, so it tests the button state itself and does not rely on being called
    // by the action.
    if (SpellingTools* tools = RegisteredSpellingTools(); tools != nullptr && spell_->isEnabled())
        tools->CheckText(control_);
}

void RichTextEditor::SpellOptionToolButtonClick()
{
    if (SpellingTools* tools = RegisteredSpellingTools())
        tools->EditOptions(&owner_);
}

void RichTextEditor::LinkToolButtonClick()
{
    // LinkTarget is asked at each click, so its answer may follow the focus.
    OpenLinkAtCaret(LinkTarget ? LinkTarget() : &control_, opener_);
}

// Boxes never opened are still null and are passed over. The pointers are not reset, and the click
// methods reuse them, so a box must survive being closed.
void RichTextEditor::CloseTools()
{
    for (TFindReplaceDlg* dialog : {findDialog_, replaceDialog_})
        if (dialog != nullptr)
            dialog->close();
}

} // namespace kestrin
