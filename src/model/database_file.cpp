#include "model/database_file.h"

#include "model/atomic_file.h"
#include "model/family_lists.h"
#include "model/gzip_members.h"
#include "model/large_memory.h"
#include "model/ordered_jobs.h"
#include "model/progress.h"
#include "model/xml_elements.h"
#include "model/xml_scanner.h"
#include "model/xml_writer.h"
#include "text/text_tables.h"

#include <pugixml.hpp>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kestrin {

namespace {

constexpr unsigned ParseOptions =
    (pugi::parse_default & ~pugi::parse_escapes & ~pugi::parse_wconv_attribute) |
    pugi::parse_fragment;

// Reading the bytes.

// A gzip stream starts with these two bytes (RFC 1952).
bool StartsAsGzip(std::string_view head)
{
    return head.size() >= 2 && head[0] == '\x1F' && head[1] == '\x8B';
}

bool StartsAsGzipFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    char head[2];
    in.read(head, sizeof head);
    return StartsAsGzip(std::string_view(head, static_cast<size_t>(in.gcount())));
}

bool LooksPlain(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    char head[100];
    in.read(head, sizeof head);
    const auto got = static_cast<size_t>(in.gcount());
    // The signature first: a compressed database of a few records is
    // shorter than the 100 bytes looked at below.
    if (StartsAsGzip(std::string_view(head, got))) {
        return false;
    }
    if (got < sizeof head) {
        return true;
    }
    std::string text(head + 1, head + 100);
    text.resize(std::strlen(text.c_str()));
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; });
    return text.find("<?XML") != std::string::npos;
}

// A piece of memory that holds the bytes of a window over a file. Batches
// handed to the workers keep theirs, so that they are parsed where they were
// read and never copied; the loading thread alone takes and drops them.
struct WindowBuffer
{
    std::unique_ptr<char[]> Data;
    size_t Capacity = 0;
};

// Reads more of a file in its own words: at most max bytes into out; how
// many, 0 at the end, -1 on error (with its own message in error, or none).
// position is set to how far into the file the reading has come, which
// measures progress.
using FileReader =
    std::function<long(char* out, size_t max, std::string& error, uint64_t& position)>;

// What one read of a chunk brought.
struct ReadChunk
{
    std::shared_ptr<WindowBuffer> Buffer; // the bytes, from ReadHeadroom on
    size_t Size = 0;
    uint64_t Position = 0; // in the file, after the chunk
    bool End = false;      // nothing more comes: the file ended, or failed
    bool Failed = false;   // with Error, the reader's own message (or none)
    std::string Error;
    std::exception_ptr Failure; // what reading threw
};

// Room kept before a chunk read ahead, for the end of the window before it
// (an unfinished batch), which is copied there rather than the chunk after it.
size_t ReadHeadroom(size_t chunk)
{
    return chunk / 2;
}

// Reads a chunk of a file at most max bytes long into out, as FileReader
// says, until it is full or the file ends or fails.
void ReadInto(const FileReader& reader, char* out, size_t max, ReadChunk& chunk)
{
    while (chunk.Size < max) {
        std::string error;
        const long got = reader(out + chunk.Size, max - chunk.Size, error, chunk.Position);
        if (got < 0) {
            chunk.End = true;
            chunk.Failed = true;
            chunk.Error = std::move(error);
            return;
        }
        if (got == 0) {
            chunk.End = true;
            return;
        }
        chunk.Size += static_cast<size_t>(got);
    }
}

// The bytes of the document as the loader needs them: all of them for a
// document already in memory, or a window over a file that moves on as the
// items are read, so that a large file is never held whole.
class DocumentWindow
{
  public:
    // Told, on the window's thread, how far into the file reading has come.
    using ReachedFn = std::function<void(uint64_t position)>;

    explicit DocumentWindow(std::string& whole)
        : data_(whole.data()), size_(whole.size()), read_(whole.size())
    {
    }
    // readError is the message for a read that fails. With readAhead the
    // file is read a chunk ahead on a thread of its own.
    DocumentWindow(FileReader reader, ReachedFn reached, size_t chunk, std::string readError,
                   bool readAhead)
        : reader_(std::move(reader)), reached_(std::move(reached)),
          chunk_(std::max<size_t>(chunk, 1)), atEnd_(false), readAhead_(readAhead),
          readError_(std::move(readError))
    {
    }
    ~DocumentWindow() { StopReading(); }
    DocumentWindow(const DocumentWindow&) = delete;
    DocumentWindow& operator=(const DocumentWindow&) = delete;

    std::string_view Text() const { return {data_, size_}; }
    char* Data() { return data_; }
    // What holds the window's bytes now (null for a document in memory):
    // a batch that keeps it may be parsed after the window has moved on.
    const std::shared_ptr<WindowBuffer>& Buffer() const { return buffer_; }
    const std::string& Error() const { return error_; }
    // The bytes come out of a compressed file.
    bool Decompressed() const { return decompressed_; }
    void SetDecompressed(bool decompressed) { decompressed_ = decompressed; }
    // Where the window starts in the document.
    uint64_t Offset() const { return dropped_; }
    uint64_t BytesRead() const { return read_; }
    size_t LargestWindow() const { return std::max(largest_, size_); }

    // Drops the bytes before keep (dropped tells how many) and reads more
    // after the rest: at least a chunk, and at least as much as was kept, so
    // that a step that looks at its bytes again after each refill does so a
    // bounded number of times. False when nothing more came: the end of the
    // file, or an error. The rest moves to a buffer no batch holds, so the
    // bytes before keep stay where they are for the batches that hold them.
    bool Refill(size_t keep, size_t& dropped)
    {
        dropped = 0;
        if (atEnd_) {
            return false;
        }
        const size_t used = size_ - keep;
        dropped = keep;
        dropped_ += keep;
        const size_t want = std::max(chunk_, used);
        if (read_ + want > MaxDatabaseDocumentSize) {
            data_ += keep; // batches may still hold the bytes before
            size_ = used;
            return Stop("the file is too large");
        }
        ReadChunk last = readAhead_ ? TakeAhead(keep, used, want) : ReadHere(keep, used, want);
        if (last.Failure) {
            std::rethrow_exception(last.Failure);
        }
        const size_t filled = size_ - used;
        read_ += filled;
        largest_ = std::max(largest_, size_);
        if (last.Failed) {
            return Stop(last.Error.empty() ? readError_ : std::move(last.Error));
        }
        atEnd_ = last.End;
        return filled > 0;
    }

    // No more is read ahead: the file may be closed.
    void StopReading() { ahead_.reset(); }

    // After the document: reads what is left of the file, so that an error
    // further on (a damaged end of a compressed stream) is still found.
    bool Drain()
    {
        size_t dropped = 0;
        while (Refill(size_, dropped)) {
        }
        return error_.empty();
    }

  private:
    bool Stop(std::string error)
    {
        error_ = std::move(error);
        atEnd_ = true;
        return false;
    }

    // Reads want bytes after the used ones from keep on, on this thread.
    ReadChunk ReadHere(size_t keep, size_t used, size_t want)
    {
        if (buffer_ != nullptr && buffer_.use_count() == 2 && buffer_->Capacity >= used + want) {
            // Held by this window and the list alone: the rest moves to
            // its start.
            std::memmove(buffer_->Data.get(), data_ + keep, used);
            data_ = buffer_->Data.get();
            size_ = used;
        } else {
            MoveTo(FreeBuffer(used + want), 0, keep, used);
        }
        ReadChunk chunk;
        ReadInto(
            [&](char* out, size_t max, std::string& error, uint64_t& position) {
                const long got = reader_(out, max, error, position);
                if (reached_) {
                    reached_(position);
                }
                return got;
            },
            data_ + used, want, chunk);
        size_ = used + chunk.Size;
        return chunk;
    }

    // Has the next chunk read into buffer, from ReadHeadroom on: by a thread
    // of its own, while the loading thread goes on with the chunk before, so
    // that reading a large file (and copying the text out of a compressed
    // one's members) costs the loading thread nothing but a wait, if any.
    // (With no thread to be had, it is read at once.)
    void ReadAheadInto(std::shared_ptr<WindowBuffer> buffer)
    {
        if (ahead_ == nullptr) {
            ahead_ = std::make_unique<OrderedJobs<ReadChunk>>(1, [this](ReadChunk& chunk) {
                ReadInto(reader_, chunk.Buffer->Data.get() + ReadHeadroom(chunk_), chunk_, chunk);
            });
        }
        ReadChunk* next = ahead_->Free(); // the one before was taken back
        *next = ReadChunk{};
        next->Buffer = std::move(buffer);
        ahead_->Submit();
    }

    // The chunk read ahead, once it is read; the one after it is read
    // meanwhile.
    ReadChunk NextAhead()
    {
        if (ahead_ == nullptr) {
            ReadAheadInto(FreeBuffer(AheadCapacity()));
        }
        ReadChunk chunk = std::move(*ahead_->Oldest());
        ahead_->Release();
        chunk.End = chunk.End || chunk.Failure != nullptr;
        if (!chunk.End) {
            ReadAheadInto(FreeBuffer(AheadCapacity()));
        }
        return chunk;
    }

    size_t AheadCapacity() const { return ReadHeadroom(chunk_) + chunk_; }

    // Takes the chunks read ahead that make want bytes after the used ones
    // from keep on (one, unless more was kept than fits before it), and has
    // the next one read meanwhile.
    ReadChunk TakeAhead(size_t keep, size_t used, size_t want)
    {
        ReadChunk chunk = NextAhead();
        const size_t headroom = ReadHeadroom(chunk_);
        if (used <= headroom) {
            // The rest goes just before the chunk, in the room left for it.
            MoveTo(chunk.Buffer, headroom - used, keep, used);
            size_ = used + chunk.Size;
            TellReached(chunk);
            return chunk;
        }
        // More was kept than fits there: the rest and as many chunks as it
        // takes are copied into a buffer large enough.
        MoveTo(FreeBuffer(used + want + chunk_), 0, keep, used);
        while (true) {
            std::memcpy(data_ + size_, chunk.Buffer->Data.get() + headroom, chunk.Size);
            size_ += chunk.Size;
            TellReached(chunk);
            if (chunk.End || size_ - used >= want) {
                return chunk;
            }
            chunk = NextAhead();
        }
    }

    void TellReached(const ReadChunk& chunk) const
    {
        if (reached_) {
            reached_(chunk.Position);
        }
    }

    // Makes buffer the window's, holding the used bytes from keep on at
    // offset at.
    void MoveTo(std::shared_ptr<WindowBuffer> buffer, size_t at, size_t keep, size_t used)
    {
        if (used != 0) {
            std::memmove(buffer->Data.get() + at, data_ + keep, used);
        }
        buffer_ = std::move(buffer);
        data_ = buffer_->Data.get() + at;
        size_ = used;
    }

    // A buffer of at least bytes that neither the window, nor any batch, nor
    // the reading ahead holds: one made before, or a new one (never
    // zero-filled, as it is written before it is read). Free ones too small
    // for it go.
    std::shared_ptr<WindowBuffer> FreeBuffer(size_t bytes)
    {
        // Only the loading thread takes and drops these but for the one
        // being read ahead into, which the reading holds: a count of one
        // means only this list holds it.
        std::erase_if(buffers_, [&](const std::shared_ptr<WindowBuffer>& b) {
            return b.use_count() == 1 && b->Capacity < bytes;
        });
        for (const std::shared_ptr<WindowBuffer>& b : buffers_) {
            if (b.use_count() == 1) {
                return b;
            }
        }
        // Room to spare, so that a window that keeps a little more than the
        // last one still fits.
        const size_t capacity = std::max(bytes, chunk_ + ReadHeadroom(chunk_));
        auto made = std::make_shared<WindowBuffer>();
        made->Data = std::make_unique_for_overwrite<char[]>(capacity);
        made->Capacity = capacity;
        PrefaultLargeMemory(made->Data.get(), capacity);
        buffers_.push_back(made);
        return made;
    }

    char* data_ = nullptr;
    size_t size_ = 0;
    std::shared_ptr<WindowBuffer> buffer_;
    std::vector<std::shared_ptr<WindowBuffer>> buffers_; // made, free or not
    FileReader reader_;
    ReachedFn reached_;
    size_t chunk_ = 0;
    uint64_t read_ = 0;
    uint64_t dropped_ = 0;
    size_t largest_ = 0;
    bool atEnd_ = true;
    bool readAhead_ = false;
    bool decompressed_ = false;
    std::string readError_;
    std::string error_;
    std::unique_ptr<OrderedJobs<ReadChunk>> ahead_; // last: its thread reads through reader_
};

// The sections of the database file and what their items are.
enum class Section {
    Header,
    Names,
    PersonalFacts,
    FamilyFacts,
    People,
    Families,
    Children,
    Notes,
    Sources,
    PersonalAttachments,
    FamilyAttachments,
    Repositories,
    Unknown
};

struct SectionInfo
{
    std::string_view Name;
    const char* Item;
    Section Kind;
};

constexpr SectionInfo Sections[] = {
    {"Header", "", Section::Header},
    {"Names", "Name", Section::Names},
    {"PersonalFacts", "Fact", Section::PersonalFacts},
    {"FamilyFacts", "Fact", Section::FamilyFacts},
    {"People", "Person", Section::People},
    {"Families", "Family", Section::Families},
    {"Children", "Child", Section::Children},
    {"Notes", "Note", Section::Notes},
    {"Sources", "Source", Section::Sources},
    {"PersonalAttachments", "Attachment", Section::PersonalAttachments},
    {"FamilyAttachments", "Attachment", Section::FamilyAttachments},
    {"Repositories", "Holder", Section::Repositories},
};

const SectionInfo* FindSection(std::string_view name)
{
    for (const SectionInfo& info : Sections) {
        if (info.Name == name) {
            return &info;
        }
    }
    return nullptr;
}

// Where, within its bytes, a batch failed to parse, and why.
struct ParseFailure
{
    uint64_t At;
    const char* Why;
};

// Parses a batch in place. Throws std::bad_alloc when memory runs out.
std::optional<ParseFailure> ParseInPlace(pugi::xml_document& document, char* bytes, size_t size)
{
    const pugi::xml_parse_result parsed =
        document.load_buffer_inplace(bytes, size, ParseOptions, pugi::encoding_utf8);
    if (parsed.status == pugi::status_out_of_memory) {
        throw std::bad_alloc();
    }
    if (parsed) {
        return std::nullopt;
    }
    return ParseFailure{static_cast<uint64_t>(std::max<ptrdiff_t>(parsed.offset, 0)),
                        parsed.description()};
}

// Records of one kind made from a batch: straight into a container of the
// store's own kind while their keys come in the container's order (as in a
// file this program wrote), so that the loading thread hands the container
// over whole and no record moves again; in document order in a list from the
// first key out of order on.
template <class T, bool Unique> struct KindRecords
{
    KeyedRecords<T, Unique> Keyed;
    std::vector<T> Listed;
    RecordId LastKey = 0;

    void Add(T&& record)
    {
        const RecordId key = StoreKey(record);
        if (Listed.empty()) {
            if (Keyed.empty() || (Unique ? key > LastKey : key >= LastKey)) {
                // A record of a unique kind without an id is never inserted.
                if (!Unique || key != 0) {
                    Keyed.emplace(key, std::move(record));
                    LastKey = key;
                }
                return;
            }
            Listed.reserve(Keyed.size() + 1);
            for (auto& entry : Keyed) {
                Listed.push_back(std::move(entry.second));
            }
            Keyed.clear();
        }
        Listed.push_back(std::move(record));
    }
};

// The records made from one batch of items, of its section's kind.
struct BatchRecords
{
    KindRecords<GenName, false> Names;
    KindRecords<GenFact, false> Facts;
    KindRecords<GenPerson, true> People;
    KindRecords<GenFamily, true> Families;
    KindRecords<GenChild, false> Links;
    std::vector<GenNote> Notes;
    std::vector<GenSource> Sources;
    std::vector<GenAttach> Attachments;
    std::vector<GenHolder> Repositories;
};

template <class T> void AddRecord(std::vector<T>& records, std::optional<T> record)
{
    if (record) {
        records.push_back(std::move(*record));
    }
}

template <class T, bool Unique>
void AddRecord(KindRecords<T, Unique>& records, std::optional<T> record)
{
    if (record) {
        records.Add(std::move(*record));
    }
}

// The section, not the id's prefix, says whether a fact or attachment is a
// family's.
void SetFamilyBit(uint16_t& flags, uint16_t bit, bool family)
{
    flags = family ? static_cast<uint16_t>(flags | bit) : static_cast<uint16_t>(flags & ~bit);
}

// Room for the records of a batch of about items items, in one piece.
void ReserveRecords(BatchRecords& out, Section kind, size_t items)
{
    switch (kind) {
    case Section::Names:
        out.Names.Keyed.reserve(items);
        break;
    case Section::PersonalFacts:
    case Section::FamilyFacts:
        out.Facts.Keyed.reserve(items);
        break;
    case Section::People:
        out.People.Keyed.reserve(items);
        break;
    case Section::Families:
        out.Families.Keyed.reserve(items);
        break;
    case Section::Children:
        out.Links.Keyed.reserve(items);
        break;
    default:
        break;
    }
}

// Makes records of the items of a parsed batch (of about items items);
// items without a usable id are passed over. Touches nothing else, so it can
// run on any thread.
void ReadRecords(const pugi::xml_document& document, const SectionInfo& info, size_t items,
                 BatchRecords& out)
{
    ReserveRecords(out, info.Kind, items);
    for (pugi::xml_node item : document.children(info.Item)) {
        switch (info.Kind) {
        case Section::Names:
            AddRecord(out.Names, ReadNameElement(item));
            break;
        case Section::PersonalFacts:
        case Section::FamilyFacts:
            if (auto fact = ReadFactElement(item)) {
                SetFamilyBit(fact->Flags, GenFact::FamilyFactFlag,
                             info.Kind == Section::FamilyFacts);
                out.Facts.Add(std::move(*fact));
            }
            break;
        case Section::People:
            AddRecord(out.People, ReadPersonElement(item));
            break;
        case Section::Families:
            AddRecord(out.Families, ReadFamilyElement(item));
            break;
        case Section::Children:
            AddRecord(out.Links, ReadChildElement(item));
            break;
        case Section::Notes:
            AddRecord(out.Notes, ReadNoteElement(item));
            break;
        case Section::Sources:
            AddRecord(out.Sources, ReadSourceElement(item));
            break;
        case Section::PersonalAttachments:
        case Section::FamilyAttachments:
            if (auto attachment = ReadAttachmentElement(item)) {
                SetFamilyBit(attachment->Flags, GenAttach::FamilyAttachFlag,
                             info.Kind == Section::FamilyAttachments);
                out.Attachments.push_back(std::move(*attachment));
            }
            break;
        case Section::Repositories:
            AddRecord(out.Repositories, ReadHolderElement(item));
            break;
        default:
            break;
        }
    }
}

// Batches of items parsed and made into records on worker threads, while the
// loading thread goes on finding the next batches and takes the records back
// in document order. For a large file, finding the items, parsing them and
// making records each take a good part of the time; this way they overlap.
// Each worker makes its batches in slots of its own, so that the memory of a
// slot's document is always taken and given back on one thread.
struct Batch
{
    char* Bytes = nullptr;
    size_t Size = 0;
    std::shared_ptr<WindowBuffer> Source; // holds Bytes (none in memory)
    uint64_t Offset = 0;                  // where Bytes start in the document
    const SectionInfo* Info = nullptr;
    size_t Items = 0; // in Bytes
    pugi::xml_document Document;
    BatchRecords Records;
    Section RecordsKind = Section::Unknown; // the kind its lists have room for
    // Where the bytes did not parse, and why; or what the worker threw.
    std::optional<uint64_t> ErrorAt;
    const char* Error = "";
    std::exception_ptr Failure;
};
using BatchPool = OrderedJobs<Batch>;

void MakeBatchRecords(Batch& batch)
{
    batch.ErrorAt.reset();
    // The lists of another kind go: they would only hold on to memory.
    if (batch.RecordsKind != batch.Info->Kind) {
        batch.Records = BatchRecords{};
        batch.RecordsKind = batch.Info->Kind;
    }
    if (const auto failure = ParseInPlace(batch.Document, batch.Bytes, batch.Size)) {
        batch.ErrorAt = batch.Offset + failure->At;
        batch.Error = failure->Why;
        return;
    }
    ReadRecords(batch.Document, *batch.Info, batch.Items, batch.Records);
}

size_t WorkersFor(const DatabaseReadLimits& limits)
{
    if (limits.Workers != DatabaseReadLimits::DefaultWorkers) {
        return limits.Workers;
    }
    const unsigned processors = std::thread::hardware_concurrency();
    return std::clamp<size_t>(processors > 1 ? processors - 1 : 1, 1, 7);
}

class DocumentLoader
{
  public:
    DocumentLoader(RecordStore& store, GenHeader& header, DatabaseLoadResult& result,
                   const DatabaseReadLimits& limits)
        : store_(store), header_(header), result_(result), maxItem_(limits.MaxItemSize),
          batchSize_(std::max<size_t>(limits.BatchSize, 1)), workers_(WorkersFor(limits))
    {
    }

    bool Load(DocumentWindow& window)
    {
        bool read = ReadDocument(window);
        // Batches still with the workers come before wherever reading
        // stopped: the first of them that failed is the failure. After a
        // failure the rest are only looked at; after a batch's own failure,
        // not even that, since they come after it.
        if (pool_ != nullptr && !batchFailed_) {
            while (const std::optional<bool> taken = TakeBack(read)) {
                if (!*taken) {
                    read = false;
                    break;
                }
            }
        }
        if (read) {
            InsertHeldLinks();
        }
        return read;
    }

  private:
    bool ReadDocument(DocumentWindow& window)
    {
        window_ = &window;
        DocumentScanner scanner(window.Text());
        scanner_ = &scanner;
        keep_ = 0;
        DocumentScanner::Tag root;
        const bool rootRead = Step([&] {
            const Scan prolog = scanner.SkipProlog();
            return prolog == Scan::Done ? scanner.ReadStartTag(root) : prolog;
        });
        if (!rootRead) {
            if (window.Error().empty()) {
                result_.Error = "the file is not an XML document: reading stopped at " +
                                ByteText(result_.ErrorOffset.value_or(0));
            }
            return false;
        }
        if (root.Name != "Kestrin") {
            return Fail("the file is not a Kestrin database");
        }
        if (root.Empty) {
            return true;
        }
        while (true) {
            keep_ = scanner.Position();
            DocumentScanner::Next next = DocumentScanner::Next::StartTag;
            const bool stepped = Step([&] {
                const Scan found = scanner.Advance(next);
                if (found != Scan::Done || next == DocumentScanner::Next::StartTag) {
                    return found; // a section starts: it reads its own tag
                }
                return scanner.ReadEndTag("Kestrin");
            });
            if (!stepped) {
                return false;
            }
            if (next == DocumentScanner::Next::EndTag) {
                return true;
            }
            if (!ReadSection(scanner)) {
                return false;
            }
        }
    }

    bool Fail(std::string message)
    {
        result_.Error = std::move(message);
        return false;
    }

    // A place in the document. A compressed file's is counted in the text
    // it holds, which is many times the size of the file, and says so.
    std::string ByteText(uint64_t offset) const
    {
        return "byte " + std::to_string(offset) +
               (window_->Decompressed() ? " of its uncompressed text" : "");
    }

    // A refusal that names the place in the document where reading stopped.
    bool FailAt(uint64_t offset, std::string_view reason)
    {
        result_.ErrorOffset = offset;
        return Fail("the file is damaged at " + ByteText(offset) + ": " + std::string(reason));
    }

    // Runs attempt from the scanner's position. When it needs bytes beyond
    // the window and the file has more, the window moves on (keeping
    // everything from keep_) and it runs again from the same place. Damage
    // found inside the window fails at once; so does an attempt that spans
    // more than maxItem_ bytes, so that neither time nor memory can grow
    // with one item. An attempt only reads the window.
    template <class Attempt> bool Step(Attempt attempt)
    {
        while (true) {
            const size_t start = scanner_->Position();
            const Scan scan = attempt();
            const size_t reached =
                scan == Scan::More ? window_->Text().size() : scanner_->Position();
            result_.BytesScanned += reached - std::min(start, reached);
            if (scan == Scan::Damaged) {
                return FailAt(window_->Offset() + scanner_->DamageAt(), scanner_->Damage());
            }
            if (reached - start > maxItem_) {
                return FailAt(window_->Offset() + ItemStart(start),
                              "an item is longer than " + SizeText(maxItem_));
            }
            if (scan == Scan::Done) {
                return true;
            }
            const char* unfinished = scanner_->Unfinished();
            const uint64_t unfinishedAt =
                window_->Offset() + (unfinished != nullptr ? scanner_->UnfinishedAt() : start);
            size_t dropped = 0;
            const bool more = window_->Refill(keep_, dropped);
            keep_ -= dropped;
            if (batchStart_ != std::string::npos) {
                batchStart_ -= dropped;
                batchEnd_ -= dropped;
            }
            scanner_->Rebind(window_->Text(), start - dropped);
            if (!more) {
                if (!window_->Error().empty()) {
                    result_.ErrorOffset = window_->Offset() + window_->Text().size();
                    return Fail(window_->Error() + " (at " + ByteText(*result_.ErrorOffset) + ")");
                }
                return FailAt(unfinishedAt,
                              std::string("the file ends before ") +
                                  (unfinished != nullptr ? unfinished : "an element") +
                                  " is closed");
            }
        }
    }

    // The first byte after the line end and indentation at start.
    size_t ItemStart(size_t start)
    {
        const std::string_view text = window_->Text();
        const size_t found = text.find_first_not_of(" \t\r\n", start);
        return found == std::string_view::npos ? start : found;
    }

    static std::string SizeText(size_t bytes)
    {
        return bytes % (size_t{1} << 20) == 0 ? std::to_string(bytes >> 20) + " MB"
                                              : std::to_string(bytes) + " bytes";
    }

    bool ReadSection(DocumentScanner& scanner)
    {
        DocumentScanner::Tag tag;
        if (!Step([&] { return scanner.ReadStartTag(tag); })) {
            return false;
        }
        const SectionInfo* info = FindSection(tag.Name);
        if (info == nullptr || info->Kind == Section::Header) {
            size_t start = tag.Start;
            keep_ = start;
            // The whole section in the window at once; the tag is read
            // again on each try, since a moved window leaves its name behind.
            scanner.Rebind(window_->Text(), start);
            if (!Step([&] {
                    start = scanner.Position();
                    DocumentScanner::Tag again;
                    const Scan read = scanner.ReadStartTag(again);
                    return read == Scan::Done ? scanner.SkipElementContent(again) : read;
                })) {
                return false;
            }
            if (info != nullptr) {
                return ParseBatch(start, scanner.Position(), 1, *info, true);
            }
            return true;
        }
        if (tag.Empty) {
            return true;
        }
        // Collect consecutive items into batches and parse each in place.
        batchStart_ = std::string::npos;
        batchEnd_ = 0;
        while (true) {
            keep_ = batchStart_ != std::string::npos ? batchStart_ : scanner.Position();
            DocumentScanner::Next next = DocumentScanner::Next::StartTag;
            size_t itemStart = 0;
            const bool stepped = Step([&] {
                const Scan found = scanner.Advance(next);
                if (found != Scan::Done) {
                    return found;
                }
                if (next == DocumentScanner::Next::EndTag) {
                    return scanner.ReadEndTag(info->Name);
                }
                DocumentScanner::Tag item;
                itemStart = scanner.Position();
                const Scan read = scanner.ReadStartTag(item);
                return read == Scan::Done ? scanner.SkipItemContent(item) : read;
            });
            if (!stepped) {
                return false;
            }
            if (next == DocumentScanner::Next::EndTag) {
                break;
            }
            if (batchStart_ == std::string::npos) {
                batchStart_ = itemStart;
                batchItems_ = 0;
            }
            batchEnd_ = scanner.Position();
            ++batchItems_;
            if (batchEnd_ - batchStart_ >= batchSize_) {
                if (!ParseBatch(batchStart_, batchEnd_, batchItems_, *info, false)) {
                    return false;
                }
                batchStart_ = std::string::npos;
            }
        }
        if (batchStart_ != std::string::npos) {
            const size_t start = batchStart_;
            batchStart_ = std::string::npos;
            return ParseBatch(start, batchEnd_, batchItems_, *info, false);
        }
        return true;
    }

    bool ParseBatch(size_t start, size_t end, size_t items, const SectionInfo& info, bool whole)
    {
        // A full batch means a large file: from then on, batches are parsed
        // and made into records on worker threads.
        if (!whole && pool_ == nullptr && workers_ > 0 && end - start >= batchSize_) {
            StartPool();
        }
        if (!whole && pool_ != nullptr) {
            return HandOver(start, end, items, info);
        }
        if (const auto failure = ParseInPlace(document_, window_->Data() + start, end - start)) {
            return FailAt(window_->Offset() + start + failure->At, failure->Why);
        }
        if (whole) {
            ReadHeaderElement(document_.first_child(), header_);
            return true;
        }
        ReadRecords(document_, info, items, records_);
        InsertRecords(records_);
        return true;
    }

    void StartPool()
    {
        try {
            pool_ =
                std::make_unique<BatchPool>(workers_, MakeBatchRecords, JobTurns::WorkerOwnsSlots);
        } catch (const std::system_error&) {
            // No thread to be had: the batches are read here.
        }
    }

    // Copies the batch (the window moves on meanwhile) and hands it to the
    // workers, first taking back the records of the oldest batch when every
    // one is handed over. False when that one did not parse.
    bool HandOver(size_t start, size_t end, size_t items, const SectionInfo& info)
    {
        Batch* batch = nullptr;
        while ((batch = pool_->Free()) == nullptr) {
            if (!TakeBack(true).value_or(true)) {
                return false;
            }
        }
        // Parsed where they are: the batch keeps their buffer, and the
        // window moves on to another.
        batch->Bytes = window_->Data() + start;
        batch->Size = end - start;
        batch->Source = window_->Buffer();
        batch->Offset = window_->Offset() + start;
        batch->Info = &info;
        batch->Items = items;
        pool_->Submit();
        return true;
    }

    // Takes back the oldest batch handed over: its records go into the store
    // (only when insert is set). Nothing when none was handed over; false
    // when it did not parse. Throws what its worker threw.
    std::optional<bool> TakeBack(bool insert)
    {
        Batch* batch = pool_->Oldest();
        if (batch == nullptr) {
            return std::nullopt;
        }
        batch->Source.reset(); // its bytes are parsed: the window may reuse them
        if (batch->Failure) {
            std::rethrow_exception(batch->Failure);
        }
        if (batch->ErrorAt) {
            const uint64_t at = *batch->ErrorAt;
            pool_->Release();
            batchFailed_ = true;
            return FailAt(at, batch->Error);
        }
        if (insert) {
            InsertRecords(batch->Records);
        } else {
            batch->Records = BatchRecords{};
        }
        pool_->Release();
        return true;
    }

    // A record of a unique map that was not inserted: another of its kind
    // already had the id (the first one read stays, and the user is told),
    // or memory ran out, which fails the load.
    template <class T, class Map>
    void Inserted(const T* inserted, const Map& records, std::string_view prefix, RecordId id)
    {
        if (inserted != nullptr || id == 0) {
            return;
        }
        if (records.Find(id) == nullptr) {
            throw std::bad_alloc();
        }
        result_.DuplicateIds.push_back(std::string(prefix) + std::to_string(id));
    }

    // Records of the containers kept by owner are only refused when memory
    // runs out.
    template <class T> static void Inserted(const T* inserted)
    {
        if (inserted == nullptr) {
            throw std::bad_alloc();
        }
    }

    // Child links that come in the container's order, as in a file this
    // program wrote, are held back until the last of them and then spliced
    // in at once, which indexes them in one pass sized from their count:
    // batch by batch, each link was placed in the indexes by searching.
    // The store ends the same. False when the batch's links are not such.
    bool HoldLinks(KindRecords<GenChild, false>& links)
    {
        if (!store_.ChildLinks.empty() || !links.Listed.empty()) {
            return false;
        }
        auto& keyed = links.Keyed;
        if (!keyed.empty() && !heldLinks_.empty() &&
            keyed.begin()->first < heldLinks_.rbegin()->first) {
            return false;
        }
        heldLinks_.merge(keyed); // after the held ones: their runs move over whole
        return true;
    }

    void InsertHeldLinks()
    {
        if (!heldLinks_.empty() && !store_.SpliceChildLinks(heldLinks_)) {
            throw std::bad_alloc(); // no id can have been taken
        }
    }

    // Moves the records of a batch into the store, in order, and empties
    // the lists (keeping their room for the next batch).
    void InsertRecords(BatchRecords& records)
    {
        // Links held back go in before the records that come after them.
        if (records.Links.Keyed.empty() && records.Links.Listed.empty()) {
            InsertHeldLinks();
        }
        auto needMemory = [](bool spliced) {
            if (!spliced) {
                throw std::bad_alloc(); // no id can have been taken
            }
        };
        InsertKeyed(records.Names, store_.Names, [&](auto& keyed) { store_.SpliceNames(keyed); });
        InsertAll(records.Names.Listed, &RecordStore::InsertName);
        if (!records.Facts.Keyed.empty()) {
            const bool family = records.Facts.Keyed.begin()->second.IsFamilyFact();
            InsertKeyed(records.Facts, family ? store_.FamilyFacts : store_.PersonalFacts,
                        [&](auto& keyed) { store_.SpliceFacts(keyed, family); });
        }
        InsertAll(records.Facts.Listed, &RecordStore::InsertFact);
        InsertKeyed(records.People, store_.People,
                    [&](auto& keyed) { needMemory(store_.SplicePeople(keyed)); });
        InsertAllById(records.People.Listed, &RecordStore::InsertPerson, store_.People, "PERS");
        InsertKeyed(records.Families, store_.Families,
                    [&](auto& keyed) { needMemory(store_.SpliceFamilies(keyed)); });
        InsertAllById(records.Families.Listed, &RecordStore::InsertFamily, store_.Families, "FAMY");
        if (!HoldLinks(records.Links)) {
            InsertHeldLinks();
            InsertKeyed(records.Links, store_.ChildLinks,
                        [&](auto& keyed) { needMemory(store_.SpliceChildLinks(keyed)); });
            InsertAll(records.Links.Listed, &RecordStore::InsertChildLink);
        }
        InsertAllById(records.Notes, &RecordStore::InsertNote, store_.Notes, "NOTE");
        InsertAllById(records.Sources, &RecordStore::InsertSource, store_.Sources, "SRCE");
        InsertAll(records.Attachments, &RecordStore::InsertAttachment);
        InsertAllById(records.Repositories, &RecordStore::InsertRepository, store_.Repositories,
                      "REPO");
    }

    // Records made in a container of the store's own order: spliced in
    // whole when they all go after the store's records (as in a file this
    // program wrote), which is what inserting them one by one would give;
    // otherwise inserted one by one, in their order, which is the document's.
    template <class T, bool Unique, class Target, class Splice>
    void InsertKeyed(KindRecords<T, Unique>& records, Target& target, Splice splice)
    {
        auto& keyed = records.Keyed;
        if (keyed.empty()) {
            return;
        }
        const RecordId first = keyed.begin()->first;
        if (target.empty() || (Unique ? first > target.Items().rbegin()->first
                                      : first >= target.Items().rbegin()->first)) {
            splice(keyed);
            return;
        }
        for (auto& [key, record] : keyed) {
            if constexpr (Unique) {
                const RecordId id = record.ID;
                const std::string_view prefix = PrefixOf(record);
                Inserted(InsertOne(std::move(record)), target, prefix, id);
            } else {
                Inserted(InsertOne(std::move(record)));
            }
        }
        keyed.clear();
    }

    GenName* InsertOne(GenName record) { return store_.InsertName(std::move(record)); }
    GenFact* InsertOne(GenFact record) { return store_.InsertFact(std::move(record)); }
    GenPerson* InsertOne(GenPerson record) { return store_.InsertPerson(std::move(record)); }
    GenFamily* InsertOne(GenFamily record) { return store_.InsertFamily(std::move(record)); }
    GenChild* InsertOne(GenChild record) { return store_.InsertChildLink(std::move(record)); }
    static std::string_view PrefixOf(const GenPerson&) { return "PERS"; }
    static std::string_view PrefixOf(const GenFamily&) { return "FAMY"; }

    // Records kept by owner.
    template <class T> void InsertAll(std::vector<T>& records, T* (RecordStore::*insert)(T))
    {
        for (T& record : records) {
            Inserted((store_.*insert)(std::move(record)));
        }
        records.clear();
    }

    // Records kept by their own id, which another may have taken already.
    template <class T, class Map>
    void InsertAllById(std::vector<T>& records, T* (RecordStore::*insert)(T), const Map& map,
                       std::string_view prefix)
    {
        for (T& record : records) {
            const RecordId id = record.ID;
            Inserted((store_.*insert)(std::move(record)), map, prefix, id);
        }
        records.clear();
    }

    RecordStore& store_;
    GenHeader& header_;
    DatabaseLoadResult& result_;
    size_t maxItem_;
    size_t batchSize_;
    size_t workers_;
    pugi::xml_document document_;
    BatchRecords records_;
    DocumentWindow* window_ = nullptr;
    DocumentScanner* scanner_ = nullptr;
    // Window positions: the first byte still needed, and the items of the
    // batch being collected (npos when none).
    size_t keep_ = 0;
    size_t batchStart_ = std::string::npos;
    size_t batchEnd_ = 0;
    size_t batchItems_ = 0;
    bool batchFailed_ = false;                // a batch taken back did not parse
    KeyedRecords<GenChild, false> heldLinks_; // see HoldLinks
    // Last, so that its threads end before anything they use goes.
    std::unique_ptr<BatchPool> pool_;
};

// Writing.

// Progress of a load or save in thousandths. Saving reports once every
// ProgressStride records, loading once a read chunk, so that a large file
// keeps the window painted at no measurable cost.
constexpr int ProgressScale = 1000;
constexpr size_t ProgressStride = 4096;

class ScaledProgress
{
  public:
    ScaledProgress(Progress* progress, std::string_view textKey, uint64_t total)
        : progress_(progress), total_(std::max<uint64_t>(total, 1))
    {
        if (progress_ != nullptr) {
            progress_->Start(GetMsgStr(textKey), ProgressScale, false);
        }
    }
    ~ScaledProgress()
    {
        if (progress_ != nullptr) {
            progress_->Finish();
        }
    }
    ScaledProgress(const ScaledProgress&) = delete;
    ScaledProgress& operator=(const ScaledProgress&) = delete;

    bool Active() const { return progress_ != nullptr; }
    void At(uint64_t done) const
    {
        if (progress_ != nullptr) {
            progress_->SetPosition(
                static_cast<int>(std::min<uint64_t>(done, total_) * ProgressScale / total_));
        }
    }

  private:
    Progress* progress_;
    uint64_t total_;
};

uint64_t RecordCount(const RecordStore& store)
{
    return store.Names.size() + store.PersonalFacts.size() + store.FamilyFacts.size() +
           store.People.size() + store.Families.size() + store.ChildLinks.size() +
           store.Notes.size() + store.Sources.size() + store.PersonalAttachments.size() +
           store.FamilyAttachments.size() + store.Repositories.size();
}

size_t SaveWorkers(const DatabaseWriteLimits& limits)
{
    if (limits.Workers != DatabaseWriteLimits::DefaultWorkers) {
        return limits.Workers;
    }
    const unsigned processors = std::thread::hardware_concurrency();
    return std::clamp<size_t>(processors > 1 ? processors - 1 : 1, 1, 6);
}

// Writes count records from at on worker threads, a piece of records at a
// time into a text of its own, and hands the texts on through out in
// order: the records of a section that out has started and written one
// record of. Making the text took most of a save's time on one thread.
// False when the file refused a piece; throws what a worker threw.
template <class Iterator, class Write, class Wrote>
bool WritePieces(XmlWriter& out, Iterator at, size_t count, Write write, Wrote wrote,
                 const DatabaseWriteLimits& limits)
{
    struct Piece
    {
        Iterator First;
        size_t Count = 0;
        std::string Text;
        std::exception_ptr Failure;
    };
    // Where the pieces go on, taken once: the workers never look at out.
    const XmlWriter position([](std::string_view) { return true; }, out);
    OrderedJobs<Piece> pieces(SaveWorkers(limits), [&position, &write](Piece& piece) {
        piece.Text.clear();
        XmlWriter inside(
            [&piece](std::string_view text) {
                piece.Text.append(text);
                return true;
            },
            position);
        Iterator record = piece.First;
        for (size_t i = 0; i < piece.Count; ++i, ++record) {
            write(inside, record->second);
        }
        inside.Flush();
    });
    auto passOldest = [&] {
        Piece* oldest = pieces.Oldest();
        if (oldest->Failure) {
            std::rethrow_exception(oldest->Failure);
        }
        out.Pass(oldest->Text);
        const size_t records = oldest->Count;
        pieces.Release();
        if (out.Failed()) {
            return false;
        }
        wrote(records);
        return true;
    };
    const size_t perPiece = std::max<size_t>(limits.PieceRecords, 1);
    while (count > 0) {
        Piece* piece = nullptr;
        while ((piece = pieces.Free()) == nullptr) {
            if (!passOldest()) {
                return false;
            }
        }
        piece->First = at;
        piece->Count = std::min(count, perPiece);
        std::advance(at, piece->Count);
        count -= piece->Count;
        pieces.Submit();
    }
    while (pieces.Oldest() != nullptr) {
        if (!passOldest()) {
            return false;
        }
    }
    return true;
}

// Stops at the first piece the file refused (a full disk): the rest of a
// large document would be made for nothing.
void WriteDocument(XmlWriter& out, const RecordStore& store, const GenHeader& header,
                   const ScaledProgress& progress, const DatabaseWriteLimits& limits)
{
    out.Declaration("1.0", "UTF-8", "yes");
    out.StartElement("Kestrin");
    out.Attribute("xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
    out.Attribute("xsi:noNamespaceSchemaLocation", "KestrinSchema.xsd");

    out.StartElement("Header");
    WriteHeaderElement(out, header);
    out.EndElement();

    uint64_t written = 0;
    auto wrote = [&written, &progress](size_t records) {
        for (; records > 0; --records) {
            if ((++written % ProgressStride) == 0) {
                progress.At(written);
            }
        }
    };
    auto section = [&out, &wrote, &limits](const char* name, const auto& container, auto write) {
        if (out.Failed()) {
            return;
        }
        out.StartElement(name);
        auto at = container.begin();
        // Many records go in pieces, after the first, which closes the
        // section's start tag here.
        const size_t all = container.size();
        const bool pieces = SaveWorkers(limits) != 0 && all >= 4 * limits.PieceRecords;
        const size_t rest = pieces ? all - 1 : 0;
        for (size_t here = all - rest; here > 0; --here, ++at) {
            write(out, at->second);
            if (out.Failed()) {
                return;
            }
            wrote(1);
        }
        if (rest > 0 && !WritePieces(out, at, rest, write, wrote, limits)) {
            return;
        }
        out.EndElement();
    };
    section("Names", store.Names, [](XmlWriter& w, const GenName& r) { WriteNameElement(w, r); });
    section("PersonalFacts", store.PersonalFacts,
            [](XmlWriter& w, const GenFact& r) { WriteFactElement(w, r, false); });
    section("FamilyFacts", store.FamilyFacts,
            [](XmlWriter& w, const GenFact& r) { WriteFactElement(w, r, true); });
    section("People", store.People,
            [](XmlWriter& w, const GenPerson& r) { WritePersonElement(w, r); });
    section("Families", store.Families,
            [](XmlWriter& w, const GenFamily& r) { WriteFamilyElement(w, r); });
    section("Children", store.ChildLinks,
            [](XmlWriter& w, const GenChild& r) { WriteChildElement(w, r); });
    section("Notes", store.Notes, [](XmlWriter& w, const GenNote& r) { WriteNoteElement(w, r); });
    section("Sources", store.Sources,
            [](XmlWriter& w, const GenSource& r) { WriteSourceElement(w, r); });
    section("PersonalAttachments", store.PersonalAttachments,
            [](XmlWriter& w, const GenAttach& r) { WriteAttachmentElement(w, r, false); });
    section("FamilyAttachments", store.FamilyAttachments,
            [](XmlWriter& w, const GenAttach& r) { WriteAttachmentElement(w, r, true); });
    if (!store.Repositories.empty()) {
        section("Repositories", store.Repositories,
                [](XmlWriter& w, const GenHolder& r) { WriteHolderElement(w, r); });
    }
    if (!out.Failed()) {
        out.EndElement();
    }
}

} // namespace

bool IsCompressedDatabaseName(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; });
    return extension == ".kvc";
}

namespace {

bool ReadWindow(DocumentWindow& window, RecordStore& store, GenHeader& header,
                DatabaseLoadResult& report, const DatabaseReadLimits& limits)
{
    // Read into a store of its own, so that a file that fails half-way, or
    // for want of memory, leaves the open database untouched.
    RecordStore loaded;
    GenHeader loadedHeader = header;
    DocumentLoader loader(loaded, loadedHeader, report, limits);
    if (!loader.Load(window)) {
        return false;
    }
    // The rest of the file is read too: a damaged end of a compressed stream
    // fails the load as before.
    if (!window.Drain()) {
        report.Error = window.Error();
        return false;
    }
    store.Swap(loaded);
    header = std::move(loadedHeader);
    return true;
}

bool LoadWindow(DocumentWindow& window, RecordStore& store, GenHeader& header,
                DatabaseLoadResult& report, const DatabaseReadLimits& limits)
{
    // What the read cost, whichever way it ends; and the file may be closed.
    struct Costs
    {
        DocumentWindow& Window;
        DatabaseLoadResult& Report;
        ~Costs()
        {
            Window.StopReading();
            Report.BytesRead = Window.BytesRead();
            Report.LargestWindow = Window.LargestWindow();
        }
    } costs{window, report};
    return ReadWindow(window, store, header, report, limits);
}

// Runs a load; running out of memory anywhere in it is a failed load like
// any other, and the loaded-into store is left as it was.
template <class Load> bool GuardMemory(DatabaseLoadResult& report, Load load)
{
    try {
        return load();
    } catch (const std::bad_alloc&) {
        report.DuplicateIds.clear();
        report.OutOfMemory = true;
        try {
            report.Error = "there is not enough memory to read the file";
        } catch (const std::bad_alloc&) {
            report.Error.clear(); // OutOfMemory says it
        }
        return false;
    }
}

// Why the file could not be opened, in the system's words, from errno.
std::string CannotOpenText()
{
    const int error = errno;
    return error != 0 ? "cannot open the file: " + std::string(std::strerror(error))
                      : "cannot open the file";
}

// Reads at most max bytes of a file: how many, 0 at the end, -1 on error.
long ReadSome(int fd, char* out, size_t max)
{
    while (true) {
        const ssize_t got = ::read(fd, out, max);
        if (got >= 0 || errno != EINTR) {
            return static_cast<long>(got);
        }
    }
}

// A large file is read a chunk ahead on a thread of its own, unless the
// limits ask for no threads.
bool ReadsAhead(const DatabaseReadLimits& limits)
{
    return limits.Workers != 0;
}

// Loads a compressed file written as members that carry their sizes, with
// the members inflated on threads of their own when inflateAside is set and
// the limits ask for workers; none when the file is not one.
std::optional<bool> LoadMembers(const std::filesystem::path& path, RecordStore& store,
                                GenHeader& header, DatabaseLoadResult& report,
                                const DatabaseReadLimits& limits, bool inflateAside,
                                const ScaledProgress& scaled)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt; // told by the streamed read
    }
    const std::unique_ptr<int, void (*)(int*)> closer(new int(fd), [](int* f) {
        ::close(*f);
        delete f;
    });
    char head[GzipMemberHeadSize];
    if (::pread(fd, head, sizeof head, 0) != static_cast<ssize_t>(sizeof head) ||
        !GzipMemberSize(std::string_view(head, sizeof head))) {
        return std::nullopt;
    }
    GzipMemberReader members([fd](char* out, size_t max) { return ReadSome(fd, out, max); },
                             inflateAside && limits.Workers != 0 ? GzipInflateWorkers() : 0);
    DocumentWindow window(
        [&members](char* out, size_t max, std::string& error, uint64_t& position) -> long {
            const long got = members.Read(out, max);
            position = members.FileBytes();
            if (got < 0) {
                error = members.Error();
            }
            return got;
        },
        [&scaled](uint64_t position) { scaled.At(position); }, limits.ReadChunk,
        "the compressed data is damaged or cut short", ReadsAhead(limits));
    window.SetDecompressed(true);
    return LoadWindow(window, store, header, report, limits);
}

// A file of up to some hundreds of MB of text is read in small pieces: the
// large buffers of a larger one cost it more memory than they save time.
// (300,000 people, 405 MB of text: 0.72 s either way, with a peak of 324 MB
// against 484 MB; 1,000,000 people: 2.8 s against 2.4 s.) Up to a few MB the
// file is read on the calling thread; up to some tens of MB, by three
// workers, and the thread that reads ahead inflates a compressed file's
// members itself. (10,000 people, 13 MB of text: 106 ms and 14 MB on the
// calling thread; 46 ms and 24 MB with three workers, whose heaps each keep
// some memory; 39 ms and 36 MB with seven. Inflating on threads of their
// own took 4 MB more for no less time.) A compressed database holds 17 to
// 20 times its size in text; a gzip file from elsewhere may hold less, and
// is then counted larger than it is.
constexpr uint64_t OneThreadText = uint64_t{4} << 20;
constexpr uint64_t FewWorkersText = uint64_t{24} << 20;
constexpr uint64_t SmallPiecesText = uint64_t{512} << 20;
constexpr size_t FewWorkers = 3;
constexpr uint64_t CompressionRatio = 16;

DatabaseReadLimits SmallPiecesLimits(const DatabaseReadLimits& limits, uint64_t text)
{
    DatabaseReadLimits small = limits;
    if (text <= OneThreadText)
        small.Workers = 0;
    else if (text <= FewWorkersText)
        small.Workers = std::min(FewWorkers, WorkersFor(limits));
    small.ReadChunk = std::min<size_t>(limits.ReadChunk, size_t{1} << 20);
    small.BatchSize = std::min<size_t>(limits.BatchSize, size_t{256} << 10);
    return small;
}

bool LoadFile(const std::filesystem::path& path, RecordStore& store, GenHeader& header,
              DatabaseLoadResult& report, const DatabaseReadLimits& given, Progress* progress)
{
    // The file's own bytes (compressed ones for a compressed file) measure
    // how far the reading came.
    std::error_code sizeError;
    const uintmax_t fileSize = std::filesystem::file_size(path, sizeError);
    const ScaledProgress scaled(progress, "MSG_DB_LOADING", sizeError ? 0 : fileSize);
    // Only where the caller left the threads to the loader. (A plain file
    // whose declaration starts it takes the compressed way, which hands it
    // on as it stands.)
    const uint64_t text = fileSize * (StartsAsGzipFile(path) ? CompressionRatio : 1);
    const bool chosen = given.Workers == DatabaseReadLimits::DefaultWorkers && !sizeError;
    const DatabaseReadLimits limits =
        chosen && text <= SmallPiecesText ? SmallPiecesLimits(given, text) : given;
    const bool inflateAside = !chosen || text > FewWorkersText;
    if (LooksPlain(path)) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            report.Error = CannotOpenText();
            return false;
        }
        const std::unique_ptr<int, void (*)(int*)> closer(new int(fd), [](int* f) {
            ::close(*f);
            delete f;
        });
        struct stat st
        {
        };
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            report.Error = "not a readable file";
            return false;
        }
        DocumentWindow window(
            [fd, done = uint64_t{0}](char* out, size_t max, std::string&,
                                     uint64_t& position) mutable -> long {
                const long got = ReadSome(fd, out, max);
                done += got > 0 ? static_cast<uint64_t>(got) : 0;
                position = done;
                return got;
            },
            [&scaled](uint64_t position) { scaled.At(position); }, limits.ReadChunk,
            "cannot read the file", ReadsAhead(limits));
        return LoadWindow(window, store, header, report, limits);
    }
    if (const std::optional<bool> loaded =
            LoadMembers(path, store, header, report, limits, inflateAside, scaled)) {
        return *loaded;
    }
    // zlib reads a file that is not gzip as it stands, so a plain document
    // that arrives here still loads.
    errno = 0;
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr) {
        report.Error = CannotOpenText();
        return false;
    }
    // Closed and checked below; closed alone when the load throws.
    std::unique_ptr<gzFile_s, int (*)(gzFile)> closer(file, gzclose);
    gzbuffer(file, 1 << 17);
    DocumentWindow window(
        [file](char* out, size_t max, std::string&, uint64_t& position) -> long {
            const int got =
                gzread(file, out, static_cast<unsigned>(std::min<size_t>(max, 1u << 30)));
            position = static_cast<uint64_t>(std::max<z_off_t>(gzoffset(file), 0));
            if (got < 0) {
                return -1;
            }
            if (got == 0) {
                int errnum = Z_OK;
                gzerror(file, &errnum);
                if (errnum != Z_OK && errnum != Z_STREAM_END) {
                    return -1;
                }
            }
            return got;
        },
        [&scaled](uint64_t position) { scaled.At(position); }, limits.ReadChunk,
        "the compressed data is damaged or cut short", ReadsAhead(limits));
    // zlib hands on a file that is not gzip as it stands.
    window.SetDecompressed(gzdirect(file) == 0);
    bool ok = LoadWindow(window, store, header, report, limits);
    if (gzclose(closer.release()) != Z_OK && ok) {
        report.Error = "the compressed data is damaged or cut short";
        ok = false;
    }
    return ok;
}

} // namespace

bool LoadDatabaseXml(const std::filesystem::path& path, RecordStore& store, GenHeader& header,
                     DatabaseLoadResult* result, const DatabaseReadLimits& limits,
                     Progress* progress)
{
    DatabaseLoadResult local;
    DatabaseLoadResult& report = result != nullptr ? *result : local;
    report = DatabaseLoadResult{};
    const bool loaded = GuardMemory(
        report, [&] { return LoadFile(path, store, header, report, limits, progress); });
    // The load's passing buffers are of no more use.
    ReturnFreeMemory();
    return loaded;
}

bool LoadDatabaseDocument(std::string& bytes, RecordStore& store, GenHeader& header,
                          DatabaseLoadResult* result, const DatabaseReadLimits& limits)
{
    DatabaseLoadResult local;
    DatabaseLoadResult& report = result != nullptr ? *result : local;
    report = DatabaseLoadResult{};
    return GuardMemory(report, [&] {
        DocumentWindow window(bytes);
        return LoadWindow(window, store, header, report, limits);
    });
}

void StampHeaderForSaving(GenHeader& header, const RecordStore& store,
                          const std::filesystem::path& path, const Clock& clock)
{
    if (header.DBInfo.empty())
        header.DBInfo = path.stem().string();
    StampHeaderForSaving(header, static_cast<int32_t>(store.People.size()),
                         static_cast<int32_t>(store.Families.size()), clock);
}

bool SaveDatabaseXml(const std::filesystem::path& path, RecordStore& store, GenHeader& header,
                     bool compress, const Clock& clock, std::string* error, Progress* progress,
                     FileStamp* written, const DatabaseWriteLimits& limits, SaveOverVersion* over)
{
    AssignSequentialIds(store);
    NormaliseChildOrders(store);
    StampHeaderForSaving(header, store, path, clock);
    return WriteDatabaseXml(path, store, header, compress, error, progress, written, limits, over);
}

bool WriteDatabaseXml(const std::filesystem::path& path, const RecordStore& store,
                      const GenHeader& header, bool compress, std::string* error,
                      Progress* progress, FileStamp* written, const DatabaseWriteLimits& limits,
                      SaveOverVersion* over)
{
    AtomicFileWriter file(path);
    if (over != nullptr) {
        over->Changed = false;
        file.ReplaceOnly(over->Version);
    }
    if (!file.Open()) {
        if (error != nullptr) {
            *error = file.Error();
        }
        return false;
    }
    bool ok = false;
    const ScaledProgress scaled(progress, "MSG_DB_SAVING", RecordCount(store));
    if (compress) {
        GzipMemberWriter members([&file](std::string_view data) { return file.Write(data); });
        XmlWriter out(XmlWriter::Layout::Compact,
                      [&members](std::string_view data) { return members.Write(data); });
        WriteDocument(out, store, header, scaled, limits);
        ok = out.Finish() && members.Finish();
    } else {
        XmlWriter out(XmlWriter::Layout::Plain,
                      [&file](std::string_view data) { return file.Write(data); });
        WriteDocument(out, store, header, scaled, limits);
        ok = out.Finish();
    }
    ok = ok && file.Commit();
    if (over != nullptr) {
        over->Changed = file.TargetChanged();
    }
    if (ok && written != nullptr && file.Written()) {
        *written = *file.Written();
    }
    if (!ok && error != nullptr) {
        *error = file.Error().empty() ? "cannot write " + path.string() : file.Error();
    }
    return ok;
}

} // namespace kestrin
