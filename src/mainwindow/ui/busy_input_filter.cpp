#include "mainwindow/ui/busy_input_filter.h"

#include <QCoreApplication>
#include <QEvent>

#include <utility>

namespace kestrin {

namespace {

bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

} // namespace

BusyInputFilter::BusyInputFilter(QWidget* mainWindow, std::function<bool()> mainWindowReady)
    : mainWindow_(mainWindow), mainWindowReady_(std::move(mainWindowReady))
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

BusyInputFilter::~BusyInputFilter()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

void BusyInputFilter::AddBusyWindow(QWidget* window)
{
    busyWindows_.emplace_back(window);
}

bool BusyInputFilter::BusyWindowVisible() const
{
    for (const auto& window : busyWindows_)
        if (window && window->isVisible())
            return true;
    return false;
}

bool BusyInputFilter::ApplicationEvents1Message(QObject* receiver, QEvent* event)
{
    // Every event of the program passes here: the cheapest test first.
    if (!IsUserInput(event->type()))
        return false;
    if (!mainWindow_ || !mainWindowReady_ || !mainWindowReady_() || !BusyWindowVisible())
        return false;
    // Only input for the main window is dropped: the busy window (a window
    // of its own) gets its clicks and keys.
    const auto* widget = qobject_cast<const QWidget*>(receiver);
    if (!widget || widget->window() != mainWindow_)
        return false;
    // An accepted override keeps the key from being taken as a menu
    // shortcut; the key press that follows is dropped here as well.
    if (event->type() == QEvent::ShortcutOverride)
        event->accept();
    return true;
}

bool BusyInputFilter::eventFilter(QObject* watched, QEvent* event)
{
    return ApplicationEvents1Message(watched, event);
}

} // namespace kestrin
