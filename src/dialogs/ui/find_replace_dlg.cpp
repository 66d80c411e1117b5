/*
 * Provides a modeless dialog for either finding or replacing, along with the search functions that
 * work on a text control. The dialog only hands out its texts and options and passes on its button
 * presses; the functions take the control, the start position and the flags from their caller.
 * Both functions search forward from that position to the end of the document without wrapping
 * round.
 */
#include "dialogs/ui/find_replace_dlg.h"

#include "model/ui/window_made.h"
#include "ui_find_replace_dlg.h"

#include <QTextCursor>
#include <QTextEdit>

namespace kestrin {

TFindReplaceDlg::TFindReplaceDlg(bool replace, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TFindReplaceDlg>())
{
    ui_->setupUi(this);
    setModal(false);
    setObjectName(replace ? "ReplaceDialog" : "FindDialog");
    setWindowTitle(replace ? tr("Replace") : tr("Find"));
    Ui::TFindReplaceDlg& f = *ui_;
    // Both forms share one layout, and the plain Find dialog hides the four controls used for
    // replacing.
    for (QWidget* control :
         {static_cast<QWidget*>(f.ReplaceLabel), static_cast<QWidget*>(f.ReplaceEdit),
          static_cast<QWidget*>(f.ReplaceBtn), static_cast<QWidget*>(f.ReplaceAllBtn)})
        control->setVisible(replace);
    connect(f.FindNextBtn, &QPushButton::clicked, this, &TFindReplaceDlg::FindNext);
    connect(f.ReplaceBtn, &QPushButton::clicked, this, &TFindReplaceDlg::Replace);
    connect(f.ReplaceAllBtn, &QPushButton::clicked, this, &TFindReplaceDlg::ReplaceAll);
    connect(f.CloseBtn, &QPushButton::clicked, this, &QDialog::close);
    WindowMade(*this);
}

TFindReplaceDlg::~TFindReplaceDlg() = default;

QString TFindReplaceDlg::FindText() const
{
    return ui_->FindEdit->text();
}

QString TFindReplaceDlg::ReplaceText() const
{
    return ui_->ReplaceEdit->text();
}

// With neither box checked the flags are empty, which finds text in any case and inside longer
// words.
QTextDocument::FindFlags TFindReplaceDlg::Options() const
{
    QTextDocument::FindFlags options;
    if (ui_->WholeWordCheck->isChecked())
        options |= QTextDocument::FindWholeWords;
    if (ui_->MatchCaseCheck->isChecked())
        options |= QTextDocument::FindCaseSensitively;
    return options;
}

QTextCursor FindForward(const QTextEdit& control, const QString& text, int position,
                        QTextDocument::FindFlags options)
{
    // A null cursor stands for both an empty search text and no match, so callers test isNull.
    if (text.isEmpty())
        return {};
    return control.document()->find(text, position, options);
}

int ReplaceAllForward(QTextEdit& control, const QString& text, const QString& replacement,
                      int position, QTextDocument::FindFlags options)
{
    if (text.isEmpty())
        return 0;
    QTextDocument& document = *control.document();
    QTextCursor block(&document);
    // The edit block joins all the replacements into a single undo step.
    block.beginEditBlock();
    int count = 0;
    for (QTextCursor match = document.find(text, position, options); !match.isNull();
         match = document.find(text, position, options)) {
        match.insertText(replacement);
        // The search goes on behind the inserted text, so a replacement that contains the search
        // text is not matched again and the loop ends. Replacing "a" by "aa" in "aba" from 0 gives
        // "aaba" with position 2, then "aabaa" with position 5, and a count of 2.
        position = match.position();
        ++count;
    }
    block.endEditBlock();
    // The caret moves behind the last replacement, dropping any selection. With no match, caret
    // and view stay where they were.
    if (count > 0) {
        QTextCursor caret = control.textCursor();
        caret.setPosition(position);
        control.setTextCursor(caret);
        control.ensureCursorVisible();
    }
    return count;
}

} // namespace kestrin
