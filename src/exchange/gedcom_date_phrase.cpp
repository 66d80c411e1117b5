/*
 * Both directions build the opening mark with the same function, so the text that one puts into a
 * detail is the text the other searches for.
 */
#include "exchange/gedcom_date_phrase.h"

#include "text/text_tables.h"

namespace kestrin {

namespace {

std::string Opening()
{
    return "[" + GetMsgStr("GED_FAULTYDATE") + " ";
}

} // namespace

std::string GedcomDateKeptAsText(std::string_view value)
{
    std::string piece = Opening();
    piece += value;
    piece += ']';
    return piece;
}

bool TakeGedcomDateKeptAsText(std::string& detail, std::string& value)
{
    const std::string opening = Opening();
    const size_t begin = detail.find(opening);
    if (begin == std::string::npos)
        return false;
    const size_t close = detail.find(']', begin + opening.size());
    if (close == std::string::npos)
        return false;
    value = detail.substr(begin + opening.size(), close - begin - opening.size());
    size_t from = begin;
    size_t to = close + 1;
    // At most one blank goes with the piece: "a [...] b" becomes "a b", and "[...] b" becomes "b".
    if (from > 0 && detail[from - 1] == ' ')
        --from;
    else if (to < detail.size() && detail[to] == ' ')
        ++to;
    detail.erase(from, to - from);
    return true;
}

} // namespace kestrin
