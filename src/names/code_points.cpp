#include "names/code_points.h"

#include "text/win1252.h"

namespace kestrin {

std::u32string ToCodePoints(std::string_view text)
{
    std::u32string result;
    result.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size())
        result.push_back(NextCodePoint(text, pos));
    return result;
}

std::string ToUtf8(std::u32string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (const char32_t c : text)
        AppendUtf8(result, c);
    return result;
}

std::u32string_view TrimCodePoints(std::u32string_view text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && text[begin] <= U' ')
        ++begin;
    while (end > begin && text[end - 1] <= U' ')
        --end;
    return text.substr(begin, end - begin);
}

} // namespace kestrin
