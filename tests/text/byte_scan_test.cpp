#include "text/byte_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace kestrin {
namespace {

// Text of bytes drawn mostly from a small alphabet that holds every byte the
// scans look for, so that hits fall at every offset within a word.
std::string RandomText(std::mt19937& random, size_t size)
{
    static const std::string alphabet =
        std::string("ab z\t\r\nAZ@09\x7f\x80\xc3\xa9\xff\x01\x1f\xed\xef", 21) + '\0';
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> mostlyPlain(0, 15);
    std::string text(size, 'x');
    for (char& c : text) {
        if (mostlyPlain(random) == 0)
            c = alphabet[pick(random)];
    }
    return text;
}

TEST(ByteScan, FastScansAnswerAsThePlainOnes)
{
    std::mt19937 random(20261216);
    for (int round = 0; round < 400; ++round) {
        const std::string text = RandomText(random, random() % 300);
        LineEndScanner scanner(text);
        size_t scanned = 0;
        for (size_t pos = 0; pos <= text.size(); ++pos) {
            ASSERT_EQ(FindLineEnd(text, pos), FindLineEndPlain(text, pos)) << round << " " << pos;
            ASSERT_EQ(SkipAscii(text, pos), SkipAsciiPlain(text, pos)) << round << " " << pos;
            ASSERT_EQ(FindNonXmlLead(text, pos), FindNonXmlLeadPlain(text, pos))
                << round << " " << pos;
            // The scanner only goes forward: ask it from each line's start.
            if (pos == scanned) {
                const size_t end = scanner.Next(pos);
                ASSERT_EQ(end, FindLineEndPlain(text, pos)) << round << " " << pos;
                scanned = end + 1;
            }
        }
    }
}

TEST(ByteScan, WordFormsAnswerAsThePlainOnes)
{
    std::mt19937_64 random(7);
    const unsigned char interesting[] = {' ', '\t', 'a',  'z',  'a' - 1, 'z' + 1, 'A',
                                         'Z', 0x80, 0xE1, 0xFA, 0xFF,    0};
    for (int round = 0; round < 200000; ++round) {
        uint64_t word = random();
        // Plant the bytes that sit on the edges of the tests.
        for (int i = 0; i < 8; ++i) {
            if ((random() & 3) == 0) {
                const uint64_t b = interesting[random() % sizeof interesting];
                word = (word & ~(uint64_t(0xFF) << (8 * i))) | (b << (8 * i));
            }
        }
        ASSERT_EQ(BytesBeforeBlank(word), BytesBeforeBlankPlain(word)) << std::hex << word;
        ASSERT_EQ(UpperAsciiBytes(word), UpperAsciiBytesPlain(word)) << std::hex << word;
    }
}

} // namespace
} // namespace kestrin
