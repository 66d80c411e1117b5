#include "richtext/ui/rtf_pane.h"

#include "richtext/ui/rich_edit.h"

#include <QTextDocument>

namespace kestrin {

namespace {

// A document that loads no resource. QTextDocument reads local files itself
// when its widget answers nothing, so the widget's answer alone is not enough.
class ClosedDocument final : public QTextDocument
{
  public:
    using QTextDocument::QTextDocument;

  protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

} // namespace

RtfPane::RtfPane(QWidget* parent) : QTextBrowser(parent)
{
    setDocument(new ClosedDocument(this));
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setAcceptDrops(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void RtfPane::ShowRtf(std::string_view fragment)
{
    ShowRtfInRichEdit(this, fragment);
}

QVariant RtfPane::loadResource(int, const QUrl&)
{
    return {};
}

} // namespace kestrin
