// Expands arbitrary bytes as a web template, with handlers whose values hold
// markers themselves, replaces the label markers, and reads the bytes as a
// Style value. Nothing may crash; a Style that was read whole must write out
// and read back the same.

#include "model/clock.h"
#include "model/message_box.h"
#include "model/progress.h"
#include "model/record_store.h"
#include "web/template_engine.h"
#include "web/web_settings.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

class SilentMessages final : public kestrin::MessageSink
{
  public:
    int ShowMessageBox(std::string_view, int) override { return kestrin::MrCancel; }
    int ShowMessageWithCheckBox(const kestrin::CheckBoxMessage&, bool&) override { return 0; }
    int ShowMessageWithButtons(const kestrin::ButtonsMessage&) override
    {
        return kestrin::MrCancel;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kestrin;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    static RecordStore store;
    static FixedClock clock(ClockDateTime{2024, 1, 1, 0, 0, 0, 0});
    static SilentMessages messages;
    static NullProgress progress;
    WebContext context(store, WebSettings{}, {}, clock, messages, progress);
    for (int token = 0; token < WebTokenCount; ++token) {
        const auto t = static_cast<WebToken>(token);
        context.Handlers.Set(t, [t, bytes](WebContext& run, uint32_t first, int32_t) {
            // Some values nest an expansion of another table, or of their own.
            if (t == WebToken::PERDATA)
                return ExpandNotePage(run, bytes.substr(0, 64), first);
            if (t == WebToken::NOTEDATA)
                return ExpandNotePage(run, bytes.substr(0, 64), first);
            return "<!--@" + std::string(WebTokenName(t)) + "@-->" +
                   std::string(bytes.substr(0, 8));
        });
    }
    const auto kind = static_cast<WebPageKind>(size % WebPageKindCount);
    ExpandTemplate(context, kind, bytes, static_cast<uint32_t>(size));
    ExpandPersonPage(context, bytes, 1);
    ReplaceLabelMarkers(bytes);

    WebStyle style;
    if (ParseWebStyle(bytes, style)) {
        WebStyle again;
        if (!ParseWebStyle(ComposeWebStyle(style), again) || !(again == style)) {
            std::abort();
        }
    }
    return 0;
}
