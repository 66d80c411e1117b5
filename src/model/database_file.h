#pragma once

// Loading and saving the whole database: the XML document, plain (.kvx) or
// gzip-compressed (.kvc).

#include "model/record_store.h"
#include "model/records.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kestrin {

class Progress;

struct DatabaseLoadResult {
    // Why the file was refused, for the message shown with the error box.
    std::string Error;
    // Items dropped because another record of that kind already had the id,
    // as their ID attributes ("PERS12"). Their names, facts and links cannot
    // be told apart from the first record's, so the user is told.
    std::vector<std::string> DuplicateIds;
};

// Reads a database file into the store and header. The store is replaced
// only when the whole file was read: a file that cannot be opened, is not a
// database of this program, or does not parse completely leaves the store
// and header as they were and yields false. Fields of the header that the
// file does not hold keep the values the header had.
// The file is read readChunk bytes at a time through a window that moves on
// as the items are read; tests use small chunks.
bool LoadDatabaseXml(const std::filesystem::path& path, RecordStore& store, GenHeader& header,
                     DatabaseLoadResult* result = nullptr, size_t readChunk = size_t{16} << 20);

// The same for a document already in memory (the bytes are parsed in place).
bool LoadDatabaseDocument(std::string& bytes, RecordStore& store, GenHeader& header,
                          DatabaseLoadResult* result = nullptr);

// Writes the store and header, compressed or plain. Renumbers the owner-kept
// records and the children of every family first, and updates the header
// (creation date ending today, counts, a default description). The file is
// written beside the target and renamed over it at the end: on any failure
// the old file stays untouched and the result is false.
bool SaveDatabaseXml(const std::filesystem::path& path, RecordStore& store, GenHeader& header,
                     bool compress, std::string* error = nullptr);

// True when the file name asks for the compressed form (.kvc in any case).
bool IsCompressedDatabaseName(const std::filesystem::path& path);

// Largest document read: far above any real database, small enough that a
// crafted compressed file cannot exhaust memory.
inline constexpr uint64_t MaxDatabaseDocumentSize = uint64_t{8} << 30;

} // namespace kestrin
