/*
 * Sees key presses before the widget does: returning true swallows the key, returning false lets
 * the widget have it.
 */
#include "reports/framework/ui/digit_only_filter.h"

#include "reports/framework/report_options.h"

#include <QApplication>
#include <QKeyEvent>

namespace kestrin {

void DigitOnlyFilter::Install(QObject* widget)
{
    widget->installEventFilter(new DigitOnlyFilter(widget));
}

bool DigitOnlyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Arrows and similar keys carry no text and pass here. Backspace does carry a character, so it
    // is recognised by its key code.
    if (text.isEmpty() || key->key() == Qt::Key_Backspace)
        return false;
    if (text.size() == 1 && DigitOnlyKey(text.front().unicode()))
        return false;
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false; // shortcuts such as copy and paste
    QApplication::beep();
    return true;
}

} // namespace kestrin
