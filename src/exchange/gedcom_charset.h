#pragma once

// Character sets of GEDCOM files. Reading turns every file into UTF-8 before
// its lines are split; writing keeps Windows-1252 bytes when every character
// fits and falls back to UTF-8 otherwise, so no character is lost.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrin {

enum class GedcomCharset {
    Ansel,
    Win1252, // ANSI
    Cp437,   // IBMPC: code page 437 of DOS
    Ascii,   // read as UTF-8 when valid, otherwise as Windows-1252
    Utf8,
    Utf16Le,
    Utf16Be,
};

struct GedcomDecodedText
{
    std::string Text; // the whole file in UTF-8, byte-order mark removed
    GedcomCharset Charset = GedcomCharset::Ascii;
    std::string CharValue;         // the header's CHAR value as found, empty when none
    bool UnknownCharValue = false; // CHAR named a set we do not know; read as Windows-1252
    // A file read as UTF-8 that holds bytes that are not: how many there
    // were (each read as its Windows-1252 character), and the first line
    // (number and text) that has one.
    size_t StrayBytes = 0;
    int32_t FirstStrayLine = 0;
    std::string FirstStrayLineText;
    // Characters XML 1.0 cannot hold, replaced with U+FFFD: how many, and
    // the first line that had one.
    size_t ReplacedChars = 0;
    int32_t FirstReplacedLine = 0;
    std::string FirstReplacedLineText;
};

// The number (from 1) and the text (without leading white space) of the
// line of text that holds the byte at offset; CR, LF and CR LF end a line.
int32_t GedcomLineNumberAt(std::string_view text, size_t offset);
std::string GedcomLineTextAt(std::string_view text, size_t offset);

// ANSEL bytes to UTF-8. Combining diacritics, which ANSEL writes before their
// base letter, follow it in the result and are composed with it where Unicode
// has a precomposed character.
std::string AnselToUtf8(std::string_view bytes);

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD, an odd last byte is
// dropped.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian);

// The CHAR value of the header of an 8-bit (or UTF-8) file, or empty.
std::string FindGedcomCharValue(std::string_view bytes);

// What a look over a file's bytes found, for a caller that looked before
// decoding (a large file, on several threads): whether they are valid UTF-8,
// and whether they hold a character XML 1.0 cannot.
struct GedcomByteScan
{
    bool ValidUtf8 = false;
    bool HasNonXmlChar = true;
};

// Works out the character set from the byte-order mark, the shape of the
// first bytes (UTF-16 without a mark) and the header's CHAR line, and
// converts the file to UTF-8. A file that is UTF-8 already is taken over
// without a copy. Characters XML 1.0 cannot hold become U+FFFD. With a
// scan of the bytes, those checks are not made again.
GedcomDecodedText DecodeGedcomFile(std::string bytes, const GedcomByteScan* scan = nullptr);

// Output side: true when every character of text is a Latin-1 character
// outside 0x80-0x9F, which every reader of `1 CHAR ANSI` takes alike (some
// read it as Latin-1, Kestrin as Windows-1252), so the file can be written
// as ANSI.
bool GedcomTextFitsAnsi(std::string_view text);

// The bytes to write for UTF-8 text: Windows-1252 when asAnsi (characters
// without a byte become '?', which GedcomTextFitsAnsi rules out), otherwise
// the text unchanged.
std::string EncodeGedcomOutput(std::string_view text, bool asAnsi);

// The CHAR value that goes with the chosen output encoding.
inline std::string_view GedcomOutputCharValue(bool asAnsi)
{
    return asAnsi ? "ANSI" : "UTF-8";
}

} // namespace kestrin
