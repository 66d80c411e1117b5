#pragma once

// Modeless Find and Find-and-Replace boxes for a text control: the search
// always runs forwards from the caret and never wraps; whole-word and
// match-case options. The text and options stay between shows.

#include <QDialog>
#include <QTextDocument>

#include <memory>

class QTextEdit;

namespace Ui {
class TFindReplaceDlg;
}

namespace kestrin {

class TFindReplaceDlg : public QDialog
{
    Q_OBJECT
  public:
    // With replace false, the replace field and buttons are hidden.
    TFindReplaceDlg(bool replace, QWidget* parent);
    ~TFindReplaceDlg() override;

    Ui::TFindReplaceDlg& Form() { return *ui_; }
    QString FindText() const;
    QString ReplaceText() const;
    QTextDocument::FindFlags Options() const;

  signals:
    void FindNext();
    void Replace();
    void ReplaceAll();

  private:
    std::unique_ptr<Ui::TFindReplaceDlg> ui_;
};

// The next match of text in the control from position on, or a null cursor.
QTextCursor FindForward(const QTextEdit& control, const QString& text, int position,
                        QTextDocument::FindFlags options);

// Replaces every match from position on, the search resuming after each
// inserted text (so a replacement holding the find text is not matched
// again); one undo step. Returns the count; an empty find text replaces
// nothing.
int ReplaceAllForward(QTextEdit& control, const QString& text, const QString& replacement,
                      int position, QTextDocument::FindFlags options);

} // namespace kestrin
