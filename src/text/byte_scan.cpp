/*
 * Scans text for line ends, ASCII runs and bytes XML may not take, several bytes per step, and
 * leaves the remainder shorter than a step to the plain byte loops. Those loops also do all the
 * work where the word or SSE2 forms are not built in. The free functions keep no state.
 * LineEndScanner does: its inline Next calls Load when the position leaves the marked block, then
 * reads the answer from the saved bit mask.
 */
#include "text/byte_scan.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kestrin {

namespace {

// The word forms read a byte's place from a bit position, which holds for
// little-endian machines only; elsewhere the plain forms do all the work.
constexpr bool WordScan = std::endian::native == std::endian::little;
using byte_scan_detail::BytesEqualTo;
using byte_scan_detail::HighBits;

bool IsLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

} // namespace

size_t FindLineEndPlain(std::string_view text, size_t pos)
{
    while (pos < text.size() && !IsLineEnd(text[pos]))
        ++pos;
    return pos;
}

size_t FindLineEnd(std::string_view text, size_t pos)
{
    if constexpr (WordScan) {
        // Testing pos < size first keeps the unsigned subtraction from wrapping. Comparing what is
        // left also avoids the overflow that pos + 8 could have.
        while (pos < text.size() && text.size() - pos >= sizeof(uint64_t)) {
            uint64_t word = 0;
            // memcpy reads the eight bytes at any alignment; a cast to uint64_t* would not be
            // allowed to.
            std::memcpy(&word, text.data() + pos, sizeof word);
            // For "abc\ndefg" the line feed is byte 3, so bit 31 is the lowest bit set, and 31 / 8
            // gives 3.
            const uint64_t ends = BytesEqualTo(word, '\n') | BytesEqualTo(word, '\r');
            if (ends != 0)
                return pos + size_t(std::countr_zero(ends)) / 8;
            pos += sizeof word;
        }
    }
    return FindLineEndPlain(text, pos);
}

// Next passes a multiple of 64 below text_.size(), so the subtraction below cannot wrap and bit i
// of marks_ stands for text_[begin + i].
void LineEndScanner::Load(size_t begin)
{
    blockBegin_ = begin;
    loaded_ = true;
    marks_ = 0;
#if defined(__SSE2__)
    if (text_.size() - begin >= 64) {
        const __m128i lf = _mm_set1_epi8('\n');
        const __m128i cr = _mm_set1_epi8('\r');
        for (int part = 0; part < 4; ++part) {
            const __m128i bytes =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(text_.data() + begin + 16 * part));
            const __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr));
            // Each part gives 16 bits. They are widened to 64 before the shift because the last
            // part moves by 48, more than a 32-bit value can take.
            marks_ |= uint64_t(uint32_t(_mm_movemask_epi8(hits))) << (16 * part);
        }
        return;
    }
#endif
    // The last, shorter block leaves the bits past the text at 0. With 70 bytes the block at 64
    // fills bits 0 to 5 only, so Next can never report a place beyond the end.
    for (size_t i = 0; begin + i < text_.size() && i < 64; ++i) {
        if (IsLineEnd(text_[begin + i]))
            marks_ |= uint64_t(1) << i;
    }
}

size_t SkipAsciiPlain(std::string_view text, size_t pos)
{
    while (pos < text.size() && static_cast<unsigned char>(text[pos]) < 0x80)
        ++pos;
    return pos;
}

size_t SkipAscii(std::string_view text, size_t pos)
{
    const char* data = text.data();
    const size_t size = text.size();
    if (pos < size && static_cast<unsigned char>(data[pos]) >= 0x80)
        return pos; // text that is not mostly ASCII goes on character by character
    while (pos < size && size - pos >= 32) {
        uint64_t words[4];
        std::memcpy(words, data + pos, sizeof words);
        // One test covers 32 bytes: a high bit in any of them survives the OR. It does not tell
        // which byte, so the loop stops without moving pos and the plain form finds the exact
        // place.
        if (((words[0] | words[1] | words[2] | words[3]) & HighBits) != 0)
            break;
        pos += 32;
    }
    return SkipAsciiPlain(text, pos);
}

size_t FindNonXmlLeadPlain(std::string_view text, size_t pos)
{
    for (; pos < text.size(); ++pos) {
        const auto b = static_cast<unsigned char>(text[pos]);
        if ((b < 0x20 && b != '\t' && b != '\n' && b != '\r') || b == 0xED || b == 0xEF)
            return pos;
    }
    return pos;
}

size_t FindNonXmlLead(std::string_view text, size_t pos)
{
    // Every file read and written passes through here; a byte at a time
    // took a fifth of a second of a million-person import.
#if defined(__SSE2__)
    const __m128i lastControl = _mm_set1_epi8(0x1F);
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i ed = _mm_set1_epi8(static_cast<char>(0xED));
    const __m128i ef = _mm_set1_epi8(static_cast<char>(0xEF));
    while (pos < text.size() && text.size() - pos >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + pos));
        // SSE2 compares bytes as signed, which would take 0x80 and above for small values. The
        // unsigned maximum equals 0x1F just for bytes up to 0x1F.
        const __m128i control = _mm_cmpeq_epi8(_mm_max_epu8(bytes, lastControl), lastControl);
        const __m128i allowed =
            _mm_or_si128(_mm_cmpeq_epi8(bytes, tab),
                         _mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr)));
        const __m128i hits =
            _mm_or_si128(_mm_andnot_si128(allowed, control),
                         _mm_or_si128(_mm_cmpeq_epi8(bytes, ed), _mm_cmpeq_epi8(bytes, ef)));
        if (const auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits)); mask != 0)
            return pos + size_t(std::countr_zero(mask));
        pos += 16;
    }
#endif
    return FindNonXmlLeadPlain(text, pos);
}

size_t BytesBeforeBlankPlain(uint64_t word)
{
    for (size_t i = 0; i < 8; ++i) {
        // Shifting takes the lowest byte first, the same order the fast form counts in, whatever
        // the machine's byte order.
        const char c = static_cast<char>((word >> (8 * i)) & 0xFF);
        if (c == ' ' || c == '\t')
            return i;
    }
    return 8;
}

uint64_t UpperAsciiBytesPlain(uint64_t word)
{
    uint64_t result = 0;
    for (size_t i = 0; i < 8; ++i) {
        uint64_t byte = (word >> (8 * i)) & 0xFF;
        // Bytes outside 'a' to 'z' pass unchanged, so the bytes of a UTF-8 sequence stay whole;
        // 'a' (0x61) becomes 0x41.
        if (byte >= 'a' && byte <= 'z')
            byte -= 'a' - 'A';
        result |= byte << (8 * i);
    }
    return result;
}

} // namespace kestrin
