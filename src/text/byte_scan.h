#pragma once

// The byte scans that whole files pass through: line ends, runs of ASCII,
// bytes that may start a character XML cannot hold, and the blank after a
// GEDCOM tag. Each fast form looks at several bytes at once; its plain twin
// beside it says what it answers, and a test holds the two equal on random
// input.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kestrin {

// The first CR or LF in text at or after pos, or text.size().
size_t FindLineEnd(std::string_view text, size_t pos);
size_t FindLineEndPlain(std::string_view text, size_t pos);

// The same for a reader that goes from the front of a text to its back: it
// marks the line ends of 64 bytes at a time (where SSE2 is at hand), which
// costs less than a search from each line's start. pos never goes back.
class LineEndScanner
{
  public:
    LineEndScanner() = default;
    explicit LineEndScanner(std::string_view text) : text_(text) {}
    size_t Next(size_t pos)
    {
        // Inline: the tree builder asks once per line of a file of millions.
        while (pos < text_.size()) {
            if (!loaded_ || pos >= blockBegin_ + 64)
                Load(pos & ~size_t(63));
            const uint64_t ends = marks_ >> (pos - blockBegin_); // pos is within the block
            if (ends != 0)
                return pos + size_t(std::countr_zero(ends));
            pos = blockBegin_ + 64;
        }
        return text_.size();
    }

  private:
    void Load(size_t begin);

    std::string_view text_;
    size_t blockBegin_ = 0;
    uint64_t marks_ = 0; // the line ends of text[blockBegin_, blockBegin_ + 64)
    bool loaded_ = false;
};

// The first byte at or after pos that is not ASCII, or text.size().
size_t SkipAscii(std::string_view text, size_t pos);
size_t SkipAsciiPlain(std::string_view text, size_t pos);

// The first byte at or after pos that may start a character XML cannot
// hold, or text.size(): a control byte other than tab, line feed and
// carriage return, or 0xED or 0xEF (which lead the surrogates and U+FFFE,
// U+FFFF, as well as characters XML takes).
size_t FindNonXmlLead(std::string_view text, size_t pos);
size_t FindNonXmlLeadPlain(std::string_view text, size_t pos);

namespace byte_scan_detail {
inline constexpr uint64_t LowBits = 0x0101010101010101;
inline constexpr uint64_t HighBits = 0x8080808080808080;

// The high bit of every byte of word equal to c. Exact (no carry runs
// between the bytes), so the lowest bit set marks the first such byte.
inline uint64_t BytesEqualTo(uint64_t word, unsigned char c)
{
    const uint64_t x = word ^ (LowBits * c);
    return ~(((x & ~HighBits) + ~HighBits) | x) & HighBits;
}
} // namespace byte_scan_detail

// For eight bytes read as one little-endian word (the first byte lowest):
// how many come before the first blank or tab (8 when none) ...
inline size_t BytesBeforeBlank(uint64_t word)
{
    using namespace byte_scan_detail;
    const uint64_t blanks = BytesEqualTo(word, ' ') | BytesEqualTo(word, '\t');
    return blanks != 0 ? size_t(std::countr_zero(blanks)) / 8 : 8;
}
size_t BytesBeforeBlankPlain(uint64_t word);

// ... and the word with every byte from 'a' to 'z' upper-cased.
inline uint64_t UpperAsciiBytes(uint64_t word)
{
    using namespace byte_scan_detail;
    // A byte from 'a' to 'z' gets its high bit set by the first sum and not
    // by the second; bytes of 0x80 and above are left out by ~word. Each
    // such byte then loses 0x20.
    const uint64_t low7 = word & ~HighBits;
    const uint64_t lower =
        (low7 + LowBits * (0x80 - 'a')) & ~(low7 + LowBits * (0x80 - 'z' - 1)) & ~word & HighBits;
    return word - (lower >> 2);
}
uint64_t UpperAsciiBytesPlain(uint64_t word);

} // namespace kestrin
