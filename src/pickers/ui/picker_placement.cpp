/*
 * Carries a list window's size, position and column widths between the live widgets and
 * PickerSettings, and gathers the screen measures for placing a window. Both directions match
 * column widths by index and accept a null list, in which case only the window itself is handled.
 */
#include "pickers/ui/picker_placement.h"

#include "model/ui/list_view_setup.h"
#include "model/ui/screen_clamp.h"
#include "model/ui/screen_scale.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTableView>
#include <QWidget>

namespace kestrin {

PlacementContext PlacementFor(const QWidget* window)
{
    return PlacementUnder(window->parentWidget());
}

PlacementContext PlacementUnder(const QWidget* parent)
{
    PlacementContext context;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = OwnerArea(parent);
    context.MainLeft = area.left();
    context.MainTop = area.top();
    context.MainWidth = area.width();
    context.MainHeight = area.height();
    // The fraction of the screen's resolution is dropped, and 96 stands in when there is no
    // primary screen.
    context.PixelsPerInch = screen ? static_cast<int>(screen->logicalDotsPerInch()) : 96;
    context.ClampLeft = ClampLeftToScreen;
    context.ClampTop = ClampTopToScreen;
    return context;
}

void ApplyListPlacement(QWidget& window, QTableView* list, const PickerSettings& settings)
{
    // Never smaller than the contents ask for (a larger font than the
    // design's, a long status text).
    window.resize(QSize(settings.Width, settings.Height).expandedTo(window.minimumSizeHint()));
    window.move(settings.Left, settings.Top);
    if (list == nullptr)
        return;
    for (size_t i = 0; i < settings.ColumnWidths.size(); ++i) {
        const int width = settings.ColumnWidths[i];
        if (width != 0)
            list->setColumnWidth(static_cast<int>(i), width);
    }
    // The widths are saved as the user leaves them: they are not stretched.
    KeepRowsToOneLine(*list);
}

void KeepListPlacement(const QWidget& window, const QTableView* list, int columnCount,
                       PickerSettings& settings)
{
    // Height and width leave out the window frame while x and y include it, which is also how
    // resize and move take them.
    settings.Height = window.height();
    settings.Width = window.width();
    settings.Left = window.x();
    settings.Top = window.y();
    // Sized before the null check, so the vector has columnCount entries even without a list.
    // Columns of 80, hidden and 120 pixels are kept as 80, 0, 120.
    settings.ColumnWidths.assign(static_cast<size_t>(columnCount), 0);
    if (list == nullptr)
        return;
    for (int i = 0; i < columnCount; ++i)
        settings.ColumnWidths[static_cast<size_t>(i)] =
            list->isColumnHidden(i) ? 0 : list->columnWidth(i);
}

} // namespace kestrin
