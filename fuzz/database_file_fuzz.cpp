// Feeds arbitrary documents to the database file reader: from memory, and
// from a file read through a small moving window, with a small bound on one
// item (both chosen by the input's first byte). Seed it with saved
// databases, plain and compressed (tests/model/data holds one).

#include "model/database_file.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        kestrin::RecordStore store;
        kestrin::GenHeader header;
        kestrin::LoadDatabaseDocument(bytes, store, header);
    }
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("kestrin-fuzz-" + std::to_string(::getpid()) + ".kvx");
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
        std::fclose(file);
        if (written) {
            kestrin::RecordStore store;
            kestrin::GenHeader header;
            const size_t chunk = size == 0 ? 1 : 1 + data[0] % 64;
            const size_t maxItem = size_t{1} << (size == 0 ? 10 : 10 + (data[0] >> 6) * 3);
            kestrin::LoadDatabaseXml(path, store, header, nullptr,
                                     {.ReadChunk = chunk, .MaxItemSize = maxItem});
        }
    }
    return 0;
}
