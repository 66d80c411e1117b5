#include "names/code_points.h"

namespace kestrin {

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
