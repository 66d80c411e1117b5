// Feeds arbitrary documents to the database file reader.

#include "model/database_file.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    kestrin::RecordStore store;
    kestrin::GenHeader header;
    kestrin::LoadDatabaseDocument(bytes, store, header);
    return 0;
}
