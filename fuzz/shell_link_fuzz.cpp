// Shortcut files are outside input: any bytes must read or fail cleanly.

#include "pickers/shell_link.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kestrin::TLinkInfo info;
    kestrin::ParseShellLink(std::string_view(reinterpret_cast<const char*>(data), size), info);
    return 0;
}
