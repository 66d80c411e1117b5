#include "model/xml_scanner.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kestrin {

namespace {

// The bytes that shape a tag, as bits of a mask.
enum TagByte : unsigned { Open = 1, Close = 2, Quote = 4, Apostrophe = 8 };

// Bit i of each mask is set where byte i of 64 is of that kind.
struct TagBytes
{
    uint64_t Open = 0;
    uint64_t Close = 0;
    uint64_t Quote = 0;
    uint64_t Apostrophe = 0;

    template <unsigned Kinds> uint64_t Of() const
    {
        return ((Kinds & TagByte::Open) != 0 ? Open : 0) |
               ((Kinds & TagByte::Close) != 0 ? Close : 0) |
               ((Kinds & TagByte::Quote) != 0 ? Quote : 0) |
               ((Kinds & TagByte::Apostrophe) != 0 ? Apostrophe : 0);
    }
};

// The marks of the count (at most 64) bytes at p, one at a time.
TagBytes MarkBytes(const char* p, size_t count)
{
    TagBytes marks;
    for (size_t i = 0; i < count; ++i) {
        const uint64_t bit = uint64_t{1} << i;
        switch (p[i]) {
        case '<':
            marks.Open |= bit;
            break;
        case '>':
            marks.Close |= bit;
            break;
        case '"':
            marks.Quote |= bit;
            break;
        case '\'':
            marks.Apostrophe |= bit;
            break;
        default:
            break;
        }
    }
    return marks;
}

// The same for 64 bytes, sixteen at a time where the processor can: most of
// a file's bytes lie between the few that shape its tags, and looking at
// them one by one made finding items the slowest step of a load.
TagBytes MarkBlock(const char* p)
{
#if defined(__SSE2__)
    TagBytes marks;
    for (int i = 0; i < 4; ++i) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        auto mask = [&](char c) {
            return static_cast<uint64_t>(static_cast<uint16_t>(
                       _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)))))
                   << (16 * i);
        };
        marks.Open |= mask('<');
        marks.Close |= mask('>');
        marks.Quote |= mask('"');
        marks.Apostrophe |= mask('\'');
    }
    return marks;
#else
    return MarkBytes(p, 64);
#endif
}

// The text from a place on, marked 64 bytes at a time as it is read.
class MarkedText
{
  public:
    MarkedText(const char* from, const char* end) : block_(from), end_(end) { Mark(); }

    // The first byte at or after p (not before the last one found) of one
    // of Kinds, or end.
    template <unsigned Kinds> const char* Next(const char* p)
    {
        while (true) {
            const auto offset = static_cast<unsigned>(p - block_);
            if (offset < 64) {
                if (const uint64_t bits = marks_.Of<Kinds>() & (~uint64_t{0} << offset);
                    bits != 0) {
                    return block_ + __builtin_ctzll(bits);
                }
            }
            if (end_ - block_ <= 64) {
                return end_;
            }
            block_ += 64;
            Mark();
            if (p < block_) {
                p = block_;
            }
        }
    }

  private:
    void Mark()
    {
        marks_ =
            end_ - block_ >= 64
                ? MarkBlock(block_)
                : MarkBytes(block_, static_cast<size_t>(std::max<ptrdiff_t>(end_ - block_, 0)));
    }

    const char* block_;
    const char* end_;
    TagBytes marks_;
};

} // namespace

size_t QuickElementEnd(std::string_view text, size_t from, std::string_view name)
{
    constexpr size_t none = std::string_view::npos;
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    MarkedText marked(begin + from, end);
    const char* p = begin + from;
    // The open elements' names, left unset beyond depth.
    const char* openName[MaxDocumentDepth];
    size_t openSize[MaxDocumentDepth];
    openName[0] = name.data();
    openSize[0] = name.size();
    size_t depth = 1;
    while (true) {
        p = marked.Next<TagByte::Open>(p);
        if (end - p < 2) {
            return none;
        }
        if (p[1] == '/') {
            const size_t size = openSize[depth - 1];
            const char* n = p + 2;
            if (static_cast<size_t>(end - n) <= size || n[size] != '>' ||
                std::memcmp(n, openName[depth - 1], size) != 0) {
                return none;
            }
            p = n + size + 1;
            if (--depth == 0) {
                return static_cast<size_t>(p - begin);
            }
            continue;
        }
        if (p[1] == '!' || p[1] == '?') {
            return none;
        }
        // A start tag: its name, then its attributes up to the '>' outside
        // quotes; a '<' anywhere in it is for the careful pass to report.
        const char* const tagName = p + 1;
        const char* q = tagName;
        while (q < end && !DocumentScanner::IsNameEnd(*q)) {
            ++q;
        }
        if (q == end || q == tagName) {
            return none;
        }
        const size_t tagSize = static_cast<size_t>(q - tagName);
        while (true) {
            q = marked.Next<TagByte::Open | TagByte::Close | TagByte::Quote | TagByte::Apostrophe>(
                q);
            if (q == end || *q == '<') {
                return none;
            }
            if (*q == '>') {
                break;
            }
            q = *q == '"' ? marked.Next<TagByte::Open | TagByte::Quote>(q + 1)
                          : marked.Next<TagByte::Open | TagByte::Apostrophe>(q + 1);
            if (q == end || *q == '<') {
                return none;
            }
            ++q;
        }
        const bool empty = q[-1] == '/';
        p = q + 1;
        if (!empty) {
            if (depth >= MaxDocumentDepth) {
                return none;
            }
            openName[depth] = tagName;
            openSize[depth] = tagSize;
            ++depth;
        }
    }
}

} // namespace kestrin
