// DATE lines of an import: the calendar escape is taken off the value and the
// date parser reads the rest. Every caller goes through ReadDate.

#include "exchange/gedcom_import_reader.h"
#include "exchange/gedcom_log.h"

#include <string>
#include <vector>

#include "model/gedcom_date.h"

namespace kestrin {

GedcomImporter::DateRead GedcomImporter::ReadDate(TagNode dateLine, GenDate& date,
                                                  const ImportContext& context)
{
    std::string_view value = TrimValue(dateLine.Value());
    std::string escape;
    if (value.size() > 3 && value.substr(0, 2) == "@#") {
        const size_t end = value.find('@', 2);
        if (end != std::string_view::npos) {
            escape.assign(value.substr(0, end + 1));
            for (char& c : escape)
                c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
            value = TrimValue(value.substr(end + 1));
        }
    }
    date = GenDate{};
    GedcomDateReading reading;
    if (!ParseGedcomDate(date, value, escape, &reading)) {
        date = GenDate{};
        return DateRead::Rejected;
    }
    if (reading.Incomplete) {
        date = GenDate{};
        return DateRead::Incomplete;
    }
    // An old-style dual year was turned into its new-style year; say so
    // wherever it happens, so that no dual date changes in silence.
    if (reading.OldStyleYear) {
        Log(GedcomAnnunciationDate, dateLine, context);
        return DateRead::OldStyle;
    }
    return DateRead::Recognised;
}

} // namespace kestrin
