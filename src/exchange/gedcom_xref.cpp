#include "exchange/gedcom_xref.h"

namespace kestrin {

int32_t XrefNumber(std::string_view xref)
{
    bool digits = false;
    int32_t number = 0;
    for (const char c : xref) {
        if (c < '0' || c > '9')
            continue;
        digits = true;
        // Past the limit the number only stays past it.
        if (number <= GedcomMaxXrefNumber)
            number = number * 10 + (c - '0');
    }
    if (!digits || number > GedcomMaxXrefNumber)
        return -1;
    return number;
}

} // namespace kestrin
