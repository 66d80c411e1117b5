#pragma once

// The compressed database file as a series of gzip members (RFC 1952 lets a
// file hold several, and every gzip reader reads them as one stream). Each
// member holds about a megabyte of text and carries its own size in the
// file in an extra field of its header ("KC", four bytes, little-endian),
// so that a reader finds every member without inflating the ones before it,
// and members are compressed and inflated on several threads at once.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kestrin {

// The text of one member as written.
inline constexpr size_t GzipMemberText = size_t{1} << 20;
// The bytes of a member's header, up to its compressed data.
inline constexpr size_t GzipMemberHeadSize = 20;
// A member this program wrote never holds more text, nor takes more room,
// than this; a larger one is damage.
inline constexpr size_t GzipMemberMaxText = size_t{16} << 20;

// The size in the file of the member whose header head begins with (at
// least GzipMemberHeadSize bytes); none when it is not a member that says
// its size (a gzip file written elsewhere, or by an older version).
std::optional<uint32_t> GzipMemberSize(std::string_view head);

// One whole member holding text, appended to out.
void CompressGzipMember(std::string_view text, std::string& out);

// The text of one whole member (its bytes as GzipMemberSize measured them)
// into text; false when it is damaged.
bool InflateGzipMember(std::string_view member, std::string& text);

// The default number of threads that compress members, and that inflate
// them, besides the calling one.
size_t GzipCompressWorkers();
size_t GzipInflateWorkers();

// Writes a text as members through a sink, in order. Members are compressed
// on worker threads once the text is longer than one member; a text of one
// member never starts a thread.
class GzipMemberWriter
{
  public:
    // Receives the file's bytes; returns false to report a failed write.
    using Sink = std::function<bool(std::string_view)>;

    explicit GzipMemberWriter(Sink sink, size_t workers = GzipCompressWorkers());
    ~GzipMemberWriter();
    GzipMemberWriter(const GzipMemberWriter&) = delete;
    GzipMemberWriter& operator=(const GzipMemberWriter&) = delete;

    bool Write(std::string_view text);
    // Writes the last member. False when the sink failed at any time.
    bool Finish();

  private:
    class Pool;

    bool Submit();

    Sink sink_;
    size_t workers_;
    std::string block_;
    std::string compressed_; // of a member compressed here
    std::unique_ptr<Pool> pool_;
    bool wroteAny_ = false;
    bool failed_ = false;
};

// Reads the text of a file of members from its start, inflating members on
// worker threads (none: on the calling thread).
class GzipMemberReader
{
  public:
    // Reads at most max bytes of the file into out: how many, 0 at the end,
    // -1 on error.
    using Source = std::function<long(char* out, size_t max)>;

    GzipMemberReader(Source source, size_t workers);
    ~GzipMemberReader();
    GzipMemberReader(const GzipMemberReader&) = delete;
    GzipMemberReader& operator=(const GzipMemberReader&) = delete;

    // Reads at most max bytes of text into out: how many, 0 at the end, -1
    // when the file cannot be read or a member is damaged (Error says which,
    // and where in the file it starts).
    long Read(char* out, size_t max);
    const std::string& Error() const { return error_; }
    // The bytes of the file taken in so far.
    uint64_t FileBytes() const { return fileBytes_; }

  private:
    class Pool;
    struct Member;

    // Moves on to the next member's text; false at the end or on an error
    // (error_ set).
    bool NextMember();
    // Reads the next member's bytes into member; false at the end of the
    // file or when it cannot be read or is damaged (sourceError_ set).
    bool ReadMember(Member& member);
    bool ReadFully(char* out, size_t size, size_t& got);

    Source source_;
    std::unique_ptr<Pool> pool_;
    Member* current_ = nullptr; // the member being served, in the pool
    size_t served_ = 0;         // of its text
    uint64_t fileBytes_ = 0;
    bool sourceDone_ = false;
    // Kept until every member before it is served.
    std::string sourceError_;
    std::string error_;
};

} // namespace kestrin
