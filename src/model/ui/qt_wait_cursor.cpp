#include "model/ui/qt_wait_cursor.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>

#include <memory>

namespace kestrin {

void QtWaitCursor::Begin()
{
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    ++depth_;
}

void QtWaitCursor::End()
{
    // An End without a Begin must not pop a cursor someone else set.
    if (depth_ == 0)
        return;
    --depth_;
    QApplication::restoreOverrideCursor();
}

void InstallQtPendingEventsHandler()
{
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    SetPendingEventsHandler([timer] {
        if (timer->elapsed() < 50)
            return;
        QCoreApplication::processEvents();
        timer->restart();
    });
}

} // namespace kestrin
