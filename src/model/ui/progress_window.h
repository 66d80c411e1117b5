#pragma once

// A Progress shown as an application-modal progress window, so no command
// can start while a long operation changes the data.

#include "model/progress.h"

#include <QElapsedTimer>
#include <QPointer>

#include <memory>

class QProgressDialog;
class QWidget;

namespace kestrin {

class ProgressWindow final : public Progress {
public:
    explicit ProgressWindow(QWidget* parent = nullptr);
    ~ProgressWindow() override;

    void Start(std::string_view text, int maximum, bool canAbort) override;
    void SetText(std::string_view text) override;
    void SetPosition(int position) override;
    bool Aborted() const override;
    void Finish() override;

    // The window while a run is on, for tests; null otherwise.
    QProgressDialog* Dialog() const { return dialog_.get(); }

private:
    // Lets the window repaint and take the Abort click, at most every 50 ms:
    // more often would slow the operation more than it helps the window.
    void KeepAlive(bool force);

    QPointer<QWidget> parent_;
    std::unique_ptr<QProgressDialog> dialog_;
    QElapsedTimer sinceEvents_;
    bool aborted_ = false;
};

} // namespace kestrin
