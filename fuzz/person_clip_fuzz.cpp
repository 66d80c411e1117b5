// Feeds arbitrary texts to the person clip reader.

#include "model/person_clip.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kestrin::RecordStore store;
    kestrin::ReadPersonClip(store, std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
