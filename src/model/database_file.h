#pragma once

// Loading and saving the whole database: the XML document, plain (.kvx) or
// gzip-compressed (.kvc).

#include "model/atomic_file.h"
#include "model/record_store.h"
#include "model/records.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestrin {

class Progress;

struct DatabaseLoadResult
{
    // Why the file was refused, for the message shown with the error box.
    std::string Error;
    // Items dropped because another record of that kind already had the id,
    // as their ID attributes ("PERS12"). Their names, facts and links cannot
    // be told apart from the first record's, so the user is told.
    std::vector<std::string> DuplicateIds;
    // Where reading stopped in a damaged file, as a byte offset in the
    // document (for a compressed file, in its uncompressed bytes); Error
    // names it too.
    std::optional<uint64_t> ErrorOffset;
    // Memory ran out: the file may be sound.
    bool OutOfMemory = false;
    // What the read cost: the document's bytes taken in, the bytes the
    // scanner looked at (a look again after the window moved counts again),
    // and the most bytes held at once.
    uint64_t BytesRead = 0;
    uint64_t BytesScanned = 0;
    size_t LargestWindow = 0;
};

// Bounds on reading a database file.
struct DatabaseReadLimits
{
    // The file is read this many bytes at a time, through a window that
    // moves on as the items are read.
    size_t ReadChunk = size_t{16} << 20;
    // The longest item, or section read whole (the header, an unknown
    // section), with the text before it; a longer one is taken for damage.
    // Far above any real record.
    size_t MaxItemSize = size_t{64} << 20;
    // Items are parsed in batches of about this many bytes, so that no
    // document tree of the whole file is ever built. (Twice as large, the
    // batches that workers hold at once took 100 MB more of a
    // 1,000,000-person load, for no less time.)
    size_t BatchSize = size_t{2} << 20;
    // A file of more than one batch has its batches parsed and made into
    // records on this many threads while the calling thread finds the next
    // ones. With none, all is done on the calling thread, with the same
    // result. By default, one fewer than the processors, at most seven: the
    // workers build the records in the store's own containers, which the
    // calling thread splices in whole, so they do most of the work. With
    // workers, the file is read a chunk ahead on a thread of its own, and
    // the members of a compressed file are inflated on threads of their
    // own. By default a file of up to some hundreds of MB of text is read
    // in small pieces, whatever the sizes above; one of some tens of MB by
    // at most three workers, and one of a few MB wholly on the calling
    // thread.
    static constexpr size_t DefaultWorkers = ~size_t{0};
    size_t Workers = DefaultWorkers;
};

// Reads a database file into the store and header. The store is replaced
// only when the whole file was read: a file that cannot be opened, is not a
// database of this program, or does not parse completely leaves the store
// and header as they were and yields false. Fields of the header that the
// file does not hold keep the values the header had.
// A damaged file is refused as soon as the damage is read, in time and
// memory bounded by what was read and by limits; running out of memory is a
// failure too. Tests use small limits. A progress, when given, follows the
// bytes of the file read (without Abort).
bool LoadDatabaseXml(const std::filesystem::path& path, RecordStore& store, GenHeader& header,
                     DatabaseLoadResult* result = nullptr, const DatabaseReadLimits& limits = {},
                     Progress* progress = nullptr);

// The same for a document already in memory (the bytes are parsed in place).
bool LoadDatabaseDocument(std::string& bytes, RecordStore& store, GenHeader& header,
                          DatabaseLoadResult* result = nullptr,
                          const DatabaseReadLimits& limits = {});

// How the text of a saved database is made.
struct DatabaseWriteLimits
{
    // A section of at least four pieces of this many records has its text
    // made a piece at a time on this many threads, and the pieces written
    // in order: the same bytes as made on the calling thread (none). By
    // default, one fewer than the processors, at most six (compressing
    // takes threads of its own).
    size_t PieceRecords = 4096;
    static constexpr size_t DefaultWorkers = ~size_t{0};
    size_t Workers = DefaultWorkers;
};

// Writes the store and header as they stand, compressed (as gzip members,
// see gzip_members.h) or plain. The file is
// written beside the target and renamed over it at the end: on any failure
// the old file stays untouched and the result is false. A symbolic link is
// followed to the file it names; a read-only file is refused. A progress,
// when given, follows the records written (without Abort). On success,
// written (when given) receives the stamp of the file as it was written.
//
// With over, the new file replaces only the version of the file it names
// (or no file at all): when another program saved over that version while
// this save wrote, its file stays, nothing is written, the result is false
// and over->Changed is set.
struct SaveOverVersion
{
    FileStamp Version;
    bool Changed = false;
};
bool WriteDatabaseXml(const std::filesystem::path& path, const RecordStore& store,
                      const GenHeader& header, bool compress, std::string* error = nullptr,
                      Progress* progress = nullptr, FileStamp* written = nullptr,
                      const DatabaseWriteLimits& limits = {}, SaveOverVersion* over = nullptr);

// What a save writes into the header before the file: a default description
// (the file's name) and the creation date ending today, the counts
// (StampHeaderForSaving of xml_elements.h).
void StampHeaderForSaving(GenHeader& header, const RecordStore& store,
                          const std::filesystem::path& path, const Clock& clock);

// Saves a store no database holds: renumbers the owner-kept records and the
// children of every family (AssignSequentialIds, NormaliseChildOrders),
// stamps the header, then writes as WriteDatabaseXml. The open database
// does the same steps through a scope of its own (Database::Save).
bool SaveDatabaseXml(const std::filesystem::path& path, RecordStore& store, GenHeader& header,
                     bool compress, const Clock& clock, std::string* error = nullptr,
                     Progress* progress = nullptr, FileStamp* written = nullptr,
                     const DatabaseWriteLimits& limits = {}, SaveOverVersion* over = nullptr);

// True when the file name asks for the compressed form (.kvc in any case).
bool IsCompressedDatabaseName(const std::filesystem::path& path);

// Largest document read: far above any real database, small enough that a
// crafted compressed file cannot exhaust memory.
inline constexpr uint64_t MaxDatabaseDocumentSize = uint64_t{8} << 30;

} // namespace kestrin
