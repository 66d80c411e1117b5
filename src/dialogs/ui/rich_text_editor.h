#pragma once

// What the note and source editors share around their text control: the
// style toolbar and its context menu, Find and Replace, spelling and
// opening a link, with the text tools enabled while the text has the focus.

#include <QObject>
#include <QTextDocument>

#include <functional>

class QAction;
class QBoxLayout;
class QMenu;
class QTextEdit;
class QToolBar;
class QToolButton;
class QWidget;

namespace kestrin {

class Opener;
class TFindReplaceDlg;

// The spelling check and its options, registered by the program once the
// spelling windows exist; until then their buttons stay disabled.
class SpellingTools
{
  public:
    virtual ~SpellingTools() = default;
    // Checks the whole text, correcting words in place.
    virtual void CheckText(QTextEdit& control) = 0;
    // The options dialog, with its messages about the dictionary.
    virtual void EditOptions(QWidget* parent) = 0;
};
void RegisterSpellingTools(SpellingTools* tools);
SpellingTools* RegisteredSpellingTools();

class RichTextEditor : public QObject
{
    Q_OBJECT
  public:
    // Puts the toolbar into toolBarPlace and takes over the control's
    // context menu. Links are opened with the opener.
    RichTextEditor(QWidget& owner, QTextEdit& control, QBoxLayout& toolBarPlace, Opener& opener);
    ~RichTextEditor() override;

    QToolBar& EditToolBar() { return *toolBar_; }
    QMenu& PopupMenu1() { return *popup_; }
    TFindReplaceDlg* FindDialog() const { return findDialog_; }
    TFindReplaceDlg* ReplaceDialog() const { return replaceDialog_; }
    // The control the link button opens the word of (the text control when
    // not set).
    std::function<QWidget*()> LinkTarget;

    // The tool buttons for the text having the focus: clear styles, find,
    // replace, spelling and link.
    void EnableTextTools(bool enabled);
    // Only the link button (a single-line field of the editor has the focus).
    void EnableLinkOnly();

    void Clear1Click();
    void FindToolButtonClick();
    void ReplaceToolButtonClick();
    void FindDialogFind(const TFindReplaceDlg& dialog);
    void ReplaceDialogReplace(bool all);
    void SpellToolButtonClick();
    void SpellOptionToolButtonClick();
    void LinkToolButtonClick();
    // Closes the find boxes (at the close of the editor).
    void CloseTools();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QAction* AddTool(const char* name, const QString& text, const QString& hint,
                     const QKeySequence& key);
    void ShowStyles();

    QWidget& owner_;
    QTextEdit& control_;
    Opener& opener_;
    QToolBar* toolBar_ = nullptr;
    QMenu* popup_ = nullptr;
    QAction* bold_ = nullptr;
    QAction* italic_ = nullptr;
    QAction* underline_ = nullptr;
    QAction* clear_ = nullptr;
    QAction* find_ = nullptr;
    QAction* replace_ = nullptr;
    QAction* spell_ = nullptr;
    QAction* spellOptions_ = nullptr;
    QAction* link_ = nullptr;
    TFindReplaceDlg* findDialog_ = nullptr;
    TFindReplaceDlg* replaceDialog_ = nullptr;
};

} // namespace kestrin
