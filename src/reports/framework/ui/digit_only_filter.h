#pragma once

// Lets only digits and backspace into an edit; any other typed character is
// dropped with a beep. Editing keys (arrows, delete, tab) pass.

#include <QObject>

namespace kestrin {

class DigitOnlyFilter final : public QObject
{
    Q_OBJECT

  public:
    using QObject::QObject;
    // Installs a filter owned by the widget.
    static void Install(QObject* widget);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace kestrin
