/*
 * Puts a proxy over the application's style that raises only the button margin, to at least one
 * average character of the widget's font.
 */
#include "model/ui/button_style.h"

#include <QApplication>
#include <QProxyStyle>
#include <QWidget>

#include <algorithm>

namespace kestrin {

namespace {

class ButtonMarginStyle final : public QProxyStyle
{
  public:
    using QProxyStyle::QProxyStyle;

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override
    {
        const int base = QProxyStyle::pixelMetric(metric, option, widget);
        if (metric != PM_ButtonMargin)
            return base;
        // The margin is shared by both sides.
        const QFontMetrics font =
            widget != nullptr ? widget->fontMetrics() : QFontMetrics(QApplication::font());
        // With a base of 6 and an average width of 9 the result is 9, about 4 pixels a side; a
        // width of 5 leaves 6.
        return std::max(base, font.averageCharWidth());
    }
};

} // namespace

// Passing the name makes the proxy build its own base style, since setStyle may delete the current
// one.
void InstallButtonMargins(QApplication& app)
{
    // The application takes ownership of the style.
    app.setStyle(new ButtonMarginStyle(app.style()->name()));
}

} // namespace kestrin
