// Feeds arbitrary bytes to the readers of stored report settings: a scheme
// value is applied to settings, rebuilt for writing and applied again; a
// comma text is split; a custom report definition is read. Whatever is read
// must survive its own write-back.

#include "reports/framework/custom_report_definition.h"
#include "reports/framework/report_schemes.h"
#include "reports/framework/rtf_writer.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> fonts = {"Arial", "Verdana"};

    kestrin::ReportSettings first;
    first.ReportFontName = "Verdana";
    const int applied = kestrin::ApplySchemeValue(bytes, first, fonts);
    if (applied < 0 || applied > 10)
        std::abort();

    // The value as the settings file gets it reads back to the same settings,
    // unless an item held what the rebuilt value cannot carry (a quote in
    // the font, blanks or commas in a later item).
    const std::string rebuilt = kestrin::RebuildSchemeValue(bytes);
    const std::vector<std::string> items = kestrin::SplitCommaText(bytes);
    bool plainItems = !items.empty() && items[0].find('"') == std::string::npos;
    for (size_t i = 1; i < items.size() && plainItems; ++i) {
        for (const char c : items[i])
            plainItems = plainItems && static_cast<unsigned char>(c) > ' ' && c != ',' && c != '"';
    }
    if (plainItems) {
        kestrin::ReportSettings second;
        second.ReportFontName = "Verdana";
        kestrin::ApplySchemeValue(rebuilt, second, fonts);
        if (second.ReportFontName != first.ReportFontName || second.SchemeRgb != first.SchemeRgb ||
            second.ReportOptions != first.ReportOptions)
            std::abort();
    }

    std::set<std::string> set = {"kept"};
    kestrin::CommaTextToSet(set, bytes);
    if (items.empty() ? set.count("kept") != 1 : set.size() > items.size())
        std::abort();

    // The settings written as a scheme value read back the same.
    kestrin::ReportSettings again;
    kestrin::ApplySchemeValue(kestrin::BuildSchemeValue(first), again, fonts);
    if (again.SchemeRgb != first.SchemeRgb || again.ReportFontName != first.ReportFontName)
        std::abort();
    // A definition read whole writes out and reads back the same.
    const kestrin::CustomReportValue definition = kestrin::ReadCustomReportValue(bytes);
    if (definition.BadField == -1) {
        const kestrin::CustomReportValue again =
            kestrin::ReadCustomReportValue(kestrin::WriteCustomReportValue(definition.Definition));
        if (again.BadField != -1 || !(again.Definition == definition.Definition))
            std::abort();
    }
    return 0;
}
