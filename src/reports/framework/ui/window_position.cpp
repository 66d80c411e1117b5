/*
 * Restores and stores a window's top left corner in a settings section.
 */
#include "reports/framework/ui/window_position.h"

#include "model/ui/screen_clamp.h"
#include "model/ui/window_placement.h"

#include <QWidget>

namespace kestrin {

void LoadWindowPosition(QWidget& window, const IniFile& file, std::string_view section)
{
    int left = 0;
    int top = 0;
    if (const QWidget* owner = window.parentWidget()) {
        const QRect frame = owner->frameGeometry();
        // An owner at 100 with width 800 and a window of width 400 give 300. Without an owner the
        // default stays 0, 0.
        left = frame.left() + (frame.width() - window.width()) / 2;
        top = frame.top() + (frame.height() - window.height()) / 2;
    }
    window.move(ClampLeftToScreen(file.ReadInteger(section, "Left", left)),
                ClampTopToScreen(file.ReadInteger(section, "Top", top)));
    if (!file.ValueExists(section, "Left"))
        CentreWhenShown(window);
}

void SaveWindowPosition(const QWidget& window, IniFile& file, std::string_view section)
{
    // x() and y() include the frame, as move() does, so saving and loading cause no drift.
    file.WriteInteger(section, "Left", window.x());
    file.WriteInteger(section, "Top", window.y());
}

} // namespace kestrin
