// Feeds arbitrary files to the on-this-day reader: the marker check, one
// day's lists with the pane's RTF (month and day chosen by the first byte),
// and the timeline facts. Seed it with a few lines in the otd.txt layout.

#include "dialogs/on_this_day.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("kestrin-fuzz-otd-" + std::to_string(::getpid()) + ".txt");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    std::fclose(file);
    if (!written)
        return 0;
    kestrin::CheckOnThisDayFile(path);
    const int32_t month = size == 0 ? 1 : data[0] % 13;
    const int32_t day = size == 0 ? 1 : data[0] / 13 % 32;
    kestrin::OnThisDayLists lists;
    kestrin::LoadOnThisDayForDay(path, month, day, lists);
    const std::string rtf = kestrin::OnThisDayRtf(lists);
    kestrin::TimelineFacts facts;
    kestrin::LoadTimelineFacts(path, &facts);
    // Escaping at most multiplies an entry by a few characters, so the pane
    // stays within a bound of its input.
    if (rtf.size() > size * 32 + 1024)
        __builtin_trap();
    return 0;
}
