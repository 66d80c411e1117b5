#pragma once

// A read-only pane that shows an RTF fragment inside the fixed document of
// ShowRtfInRichEdit: detail panes, the wizard's rich labels, the day pane.
// Nothing outside the fragment is ever loaded: links do not open and every
// resource (picture, style sheet, page) is answered with nothing.

#include <QTextBrowser>

#include <string_view>

namespace kestrin {

class RtfPane : public QTextBrowser
{
    Q_OBJECT

  public:
    explicit RtfPane(QWidget* parent = nullptr);

    void ShowRtf(std::string_view fragment);

    QVariant loadResource(int type, const QUrl& name) override;
};

} // namespace kestrin
