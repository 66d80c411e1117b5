#pragma once

// While a long operation runs on the window thread it lets the windows
// process their events, which would also hand clicks and keys to the main
// window. This application-wide filter drops mouse and keyboard input meant
// for the main window while a busy window (progress, working) is visible,
// once the main window is ready; everything else passes, so the busy window
// itself keeps its input and its Abort button works.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QEvent;

namespace kestrin {

class BusyInputFilter final : public QObject
{
    Q_OBJECT

  public:
    // Installs itself on the application for its lifetime. mainWindowReady
    // tells whether the main window has been shown once.
    BusyInputFilter(QWidget* mainWindow, std::function<bool()> mainWindowReady);
    ~BusyInputFilter() override;

    // A window whose visibility means that an operation is under way. Windows
    // shown without modality (the working window) count as well.
    void AddBusyWindow(QWidget* window);

    // True when the event is dropped.
    bool ApplicationEvents1Message(QObject* receiver, QEvent* event);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool BusyWindowVisible() const;

    QPointer<QWidget> mainWindow_;
    std::function<bool()> mainWindowReady_;
    std::vector<QPointer<QWidget>> busyWindows_;
};

} // namespace kestrin
