// Reads arbitrary bytes as an INI file. Whatever is read must write out and
// read back to the same content.

#include "model/ini_file.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    kestrin::IniFile ini;
    ini.LoadFromText(bytes);
    const std::string written = ini.ToText();

    kestrin::IniFile reread;
    reread.LoadFromText(written);
    if (reread.ToText() != written) {
        std::abort();
    }
    for (const auto& section : ini.ReadSections()) {
        for (const auto& key : ini.ReadSection(section)) {
            if (reread.ReadString(section, key, "\x01missing") !=
                ini.ReadString(section, key, "")) {
                std::abort();
            }
        }
    }
    return 0;
}
