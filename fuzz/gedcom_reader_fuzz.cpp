// Feeds arbitrary bytes to the GEDCOM line reader and walks the tree the way
// the record parsers do; also writes each joined value and each date back
// and reads them again.

#include "exchange/gedcom_line_writer.h"
#include "exchange/gedcom_name.h"
#include "exchange/gedcom_tag_tree.h"
#include "model/gedcom_date.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace kestrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    GedcomReadResult result = ReadGedcomTagTree(std::string(bytes));
    if (!result.Tree)
        return 0;
    size_t visited = 0;
    for (TagNode record = result.Tree->First(); record && visited < 2000;
         record = record.NextSibling()) {
        ++visited;
        (void)FindTagInTree(record.FirstChild(), "DATE");
        for (TagNode child = record.FirstChild(); child && visited < 2000;
             child = child.NextSibling()) {
            ++visited;
            const std::string joined = JoinContinuedValue(child, "\n");
            (void)SplitGedcomName(child.Value());
            // A date the reader accepts, once written, is accepted again.
            GenDate date;
            if (ParseGedcomDate(date, child.Value(), "") && date.IsSet()) {
                std::string warnings;
                const std::string text = FormatGedcomDate(date, warnings);
                GenDate again;
                if (!text.empty() && !ParseGedcomDate(again, text, ""))
                    abort();
            }
            const std::string lines = FormatGedcomValueLines(true, 1, "", "NOTE", joined);
            GedcomReadResult again = ReadGedcomTagTree("0 @N1@ NOTE\r\n1 CHAR UTF-8\r\n" + lines);
            if (!again.Tree)
                abort();
        }
    }
    FreeTagTree(result.Tree);
    return 0;
}
