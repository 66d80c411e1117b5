/*
 * Returns the advance width in pixels of UTF-8 text, converted to QString first.
 */
#include "model/ui/font_text_measurer.h"

namespace kestrin {

int FontTextMeasurer::TextWidth(std::string_view text) const
{
    return metrics_.horizontalAdvance(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

} // namespace kestrin
