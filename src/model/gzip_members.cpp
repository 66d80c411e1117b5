#include "model/gzip_members.h"

#include "model/ordered_jobs.h"

#include <libdeflate.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace kestrin {

namespace {

// libdeflate's fastest level compresses faster than zlib's level 3 (used
// before) into a file a tenth smaller, and inflates nearly twice as fast.
constexpr int CompressionLevel = 1;
// The trailer: CRC-32 and the text's size.
constexpr size_t TrailerSize = 8;
// A member never takes more room than this (deflate's worst case for the
// largest text is a little more than the text).
constexpr size_t MaxMemberBytes = GzipMemberMaxText + (GzipMemberMaxText >> 4) + 4096;

uint32_t LoadLittle32(const char* at)
{
    const auto* b = reinterpret_cast<const unsigned char*>(at);
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
           (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

void StoreLittle32(char* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// Every thread keeps its own compressor and decompressor for all its
// members.
struct CompressorDeleter
{
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};
struct DecompressorDeleter
{
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

libdeflate_compressor* ThreadCompressor()
{
    thread_local std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
        libdeflate_alloc_compressor(CompressionLevel));
    if (compressor == nullptr) {
        throw std::bad_alloc();
    }
    return compressor.get();
}

libdeflate_decompressor* ThreadDecompressor()
{
    thread_local std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(
        libdeflate_alloc_decompressor());
    if (decompressor == nullptr) {
        throw std::bad_alloc();
    }
    return decompressor.get();
}

} // namespace

std::optional<uint32_t> GzipMemberSize(std::string_view head)
{
    // ID1 ID2 CM FLG (only FEXTRA), MTIME, XFL, OS; XLEN 8; one subfield
    // "KC" of four bytes: the member's size.
    static constexpr unsigned char Signature[] = {0x1F, 0x8B, 8, 4};
    static constexpr unsigned char Extra[] = {8, 0, 'K', 'C', 4, 0};
    if (head.size() < GzipMemberHeadSize ||
        std::memcmp(head.data(), Signature, sizeof Signature) != 0 ||
        std::memcmp(head.data() + 10, Extra, sizeof Extra) != 0) {
        return std::nullopt;
    }
    return LoadLittle32(head.data() + 16);
}

void CompressGzipMember(std::string_view text, std::string& out)
{
    libdeflate_compressor* compressor = ThreadCompressor();
    const size_t start = out.size();
    const size_t bound = libdeflate_deflate_compress_bound(compressor, text.size());
    out.resize(start + GzipMemberHeadSize + bound + TrailerSize);
    char* member = out.data() + start;
    static constexpr unsigned char Head[GzipMemberHeadSize] = {
        0x1F, 0x8B, 8, 4, 0, 0, 0, 0, 0, 3, 8, 0, 'K', 'C', 4, 0, 0, 0, 0, 0};
    std::memcpy(member, Head, sizeof Head);
    const size_t packed = libdeflate_deflate_compress(compressor, text.data(), text.size(),
                                                      member + GzipMemberHeadSize, bound);
    char* trailer = member + GzipMemberHeadSize + packed;
    StoreLittle32(trailer, libdeflate_crc32(0, text.data(), text.size()));
    StoreLittle32(trailer + 4, static_cast<uint32_t>(text.size()));
    const size_t size = GzipMemberHeadSize + packed + TrailerSize;
    StoreLittle32(member + 16, static_cast<uint32_t>(size));
    out.resize(start + size);
}

bool InflateGzipMember(std::string_view member, std::string& text)
{
    if (member.size() < GzipMemberHeadSize + TrailerSize ||
        GzipMemberSize(member) != member.size()) {
        return false;
    }
    const char* trailer = member.data() + member.size() - TrailerSize;
    const uint32_t size = LoadLittle32(trailer + 4);
    if (size > GzipMemberMaxText) {
        return false;
    }
    text.resize(size);
    const size_t packed = member.size() - GzipMemberHeadSize - TrailerSize;
    size_t used = 0;
    // The text must fill exactly the size the trailer gives.
    if (libdeflate_deflate_decompress_ex(ThreadDecompressor(), member.data() + GzipMemberHeadSize,
                                         packed, text.data(), size, &used,
                                         nullptr) != LIBDEFLATE_SUCCESS) {
        return false;
    }
    return used == packed && libdeflate_crc32(0, text.data(), size) == LoadLittle32(trailer);
}

// Compressing takes about seven times as long as inflating: a save uses
// every processor but one, a load two threads, which inflate faster than the
// items are parsed.
size_t GzipCompressWorkers()
{
    const unsigned processors = std::thread::hardware_concurrency();
    return std::clamp<size_t>(processors > 1 ? processors - 1 : 1, 1, 7);
}

size_t GzipInflateWorkers()
{
    return 2;
}

// Writing.

namespace {

struct PendingMember
{
    std::string Text;
    std::string Bytes;
    std::exception_ptr Failure;
};

void CompressPending(PendingMember& member)
{
    member.Bytes.clear();
    CompressGzipMember(member.Text, member.Bytes);
}

} // namespace

class GzipMemberWriter::Pool : public OrderedJobs<PendingMember>
{
  public:
    explicit Pool(size_t workers) : OrderedJobs(workers, CompressPending) {}
};

GzipMemberWriter::GzipMemberWriter(Sink sink, size_t workers)
    : sink_(std::move(sink)), workers_(workers)
{
}

GzipMemberWriter::~GzipMemberWriter() = default;

bool GzipMemberWriter::Write(std::string_view text)
{
    while (!text.empty() && !failed_) {
        const size_t take = std::min(GzipMemberText - block_.size(), text.size());
        block_.append(text.substr(0, take));
        text.remove_prefix(take);
        if (block_.size() == GzipMemberText) {
            Submit();
        }
    }
    return !failed_;
}

// Hands the block on: compressed here when there are no workers, else to
// the workers, writing out the oldest members first when all are taken.
bool GzipMemberWriter::Submit()
{
    auto emit = [this](std::string_view bytes) {
        wroteAny_ = true;
        if (!sink_(bytes)) {
            failed_ = true;
        }
    };
    if (workers_ == 0) {
        compressed_.clear();
        CompressGzipMember(block_, compressed_);
        block_.clear();
        emit(compressed_);
        return !failed_;
    }
    if (pool_ == nullptr) {
        pool_ = std::make_unique<Pool>(workers_);
    }
    PendingMember* member = nullptr;
    while ((member = pool_->Free()) == nullptr) {
        PendingMember* oldest = pool_->Oldest();
        if (oldest->Failure) {
            std::rethrow_exception(oldest->Failure);
        }
        emit(oldest->Bytes);
        pool_->Release();
        if (failed_) {
            return false;
        }
    }
    member->Text.swap(block_);
    block_.clear();
    pool_->Submit();
    wroteAny_ = true;
    return true;
}

bool GzipMemberWriter::Finish()
{
    if (failed_) {
        return false;
    }
    // A text of one member, or an empty one (which still makes a gzip
    // file), is compressed here.
    if (pool_ == nullptr) {
        if (!block_.empty() || !wroteAny_) {
            const size_t workers = workers_;
            workers_ = 0;
            Submit();
            workers_ = workers;
        }
        return !failed_;
    }
    if (!block_.empty() && !Submit()) {
        return false;
    }
    while (PendingMember* oldest = pool_->Oldest()) {
        if (oldest->Failure) {
            std::rethrow_exception(oldest->Failure);
        }
        if (!sink_(oldest->Bytes)) {
            failed_ = true;
        }
        pool_->Release();
        if (failed_) {
            return false;
        }
    }
    return true;
}

// Reading.

struct GzipMemberReader::Member
{
    std::string Bytes;
    std::string Text;
    uint64_t FileOffset = 0;
    bool Damaged = false;
    std::exception_ptr Failure;
};

namespace {

template <class Member> void InflatePending(Member& member)
{
    member.Damaged = !InflateGzipMember(member.Bytes, member.Text);
}

} // namespace

class GzipMemberReader::Pool : public OrderedJobs<Member>
{
  public:
    explicit Pool(size_t workers) : OrderedJobs(workers, InflatePending<Member>) {}
};

GzipMemberReader::GzipMemberReader(Source source, size_t workers)
    : source_(std::move(source)), pool_(std::make_unique<Pool>(workers))
{
}

GzipMemberReader::~GzipMemberReader() = default;

long GzipMemberReader::Read(char* out, size_t max)
{
    size_t filled = 0;
    while (filled < max && error_.empty()) {
        if (current_ != nullptr && served_ < current_->Text.size()) {
            const size_t take = std::min(max - filled, current_->Text.size() - served_);
            std::memcpy(out + filled, current_->Text.data() + served_, take);
            served_ += take;
            filled += take;
            continue;
        }
        if (!NextMember()) {
            break;
        }
    }
    // What was read before an error is handed on first, so that the error
    // is placed after it.
    if (filled == 0 && !error_.empty()) {
        return -1;
    }
    return static_cast<long>(filled);
}

bool GzipMemberReader::NextMember()
{
    if (current_ != nullptr) {
        current_ = nullptr;
        pool_->Release();
    }
    // The file is read here, in order; members are inflated meanwhile.
    while (sourceError_.empty() && !sourceDone_) {
        Member* member = pool_->Free();
        if (member == nullptr || !ReadMember(*member)) {
            break;
        }
        pool_->Submit();
    }
    Member* member = pool_->Oldest();
    if (member == nullptr) {
        // Every member before a failure to read the file was taken.
        error_ = sourceError_;
        return false;
    }
    if (member->Failure) {
        std::rethrow_exception(member->Failure);
    }
    current_ = member;
    served_ = 0;
    if (member->Damaged) {
        error_ = "the compressed data is damaged in the part that starts at byte " +
                 std::to_string(member->FileOffset) + " of the file";
        return false;
    }
    return true;
}

bool GzipMemberReader::ReadFully(char* out, size_t size, size_t& got)
{
    got = 0;
    while (got < size) {
        const long read = source_(out + got, size - got);
        if (read < 0) {
            sourceError_ = "cannot read the file";
            return false;
        }
        if (read == 0) {
            break;
        }
        got += static_cast<size_t>(read);
    }
    return true;
}

bool GzipMemberReader::ReadMember(Member& member)
{
    const uint64_t offset = fileBytes_;
    member.FileOffset = offset;
    member.Bytes.resize(GzipMemberHeadSize);
    size_t got = 0;
    if (!ReadFully(member.Bytes.data(), GzipMemberHeadSize, got)) {
        return false;
    }
    fileBytes_ += got;
    // After the last member: the end, or bytes that are not gzip data, which
    // gzip readers pass over as well.
    if (got == 0 || (got >= 2 && (member.Bytes[0] != '\x1F' || member.Bytes[1] != '\x8B')) ||
        (got == 1 && member.Bytes[0] != '\x1F')) {
        sourceDone_ = true;
        return false;
    }
    const auto at = [offset] { return " at byte " + std::to_string(offset) + " of the file"; };
    const std::optional<uint32_t> size = GzipMemberSize(std::string_view(member.Bytes.data(), got));
    if (got < GzipMemberHeadSize) {
        sourceError_ = "the compressed data is cut short" + at();
        return false;
    }
    if (!size || *size < GzipMemberHeadSize + TrailerSize || *size > MaxMemberBytes) {
        sourceError_ = "the compressed data is damaged" + at();
        return false;
    }
    member.Bytes.resize(*size);
    if (!ReadFully(member.Bytes.data() + GzipMemberHeadSize, *size - GzipMemberHeadSize, got)) {
        return false;
    }
    fileBytes_ += got;
    if (got < *size - GzipMemberHeadSize) {
        sourceError_ = "the compressed data is cut short in the part that starts" + at();
        return false;
    }
    return true;
}

} // namespace kestrin
