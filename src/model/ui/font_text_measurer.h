#pragma once

// Measures texts for FitTextToWidth in a widget's font.

#include "text/str_utils.h"

#include <QFontMetrics>

namespace kestrin {

class FontTextMeasurer final : public TextMeasurer
{
  public:
    explicit FontTextMeasurer(const QFontMetrics& metrics) : metrics_(metrics) {}
    int TextWidth(std::string_view text) const override;

  private:
    QFontMetrics metrics_;
};

} // namespace kestrin
