/*
 * Assembles the bytes of a shortcut file in a string, from fields that a test sets beforehand.
 * Build() first derives the flag word from which fields are filled, then appends the header and
 * the parts in a fixed order, calling LinkInfo() for the block that holds its own offsets. The Put
 * helpers append little-endian numbers, and Set32 goes back to fill in a size once it is known.
 */
#pragma once

// Builds Windows shortcut files (".lnk") for tests, following the documented
// shell link layout: header, item id list, link information and the
// counted strings.

#include <cstdint>
#include <string>

namespace kestrin {

inline void Put16(std::string& out, uint32_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}
// Low half first, so 0x11223344 is appended as 44 33 22 11.
inline void Put32(std::string& out, uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}
// Overwrites four bytes that must already exist at that position; the string does not grow.
inline void Set32(std::string& out, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Builds a shortcut file as the documented layout describes it.
struct LinkBuilder
{
    bool idList = true;
    std::string localBase; // ANSI local base path
    std::string netName;   // ANSI share name ("\\server\share")
    std::string suffix;    // common path suffix
    std::string description, workingDir, arguments, icon;
    bool unicodeStrings = true;
    uint32_t showCommand = 1;
    uint16_t hotKey = 0;
    int32_t iconIndex = 0;

    std::string Build() const
    {
        // Each flag announces a part written further down under the same condition, so a flag and
        // its part must change together.
        uint32_t flags = 0;
        if (idList)
            flags |= 0x1;
        const bool linkInfo = !localBase.empty() || !netName.empty();
        if (linkInfo)
            flags |= 0x2;
        if (!description.empty())
            flags |= 0x4;
        if (!workingDir.empty())
            flags |= 0x10;
        if (!arguments.empty())
            flags |= 0x20;
        if (!icon.empty())
            flags |= 0x40;
        if (unicodeStrings)
            flags |= 0x80;

        std::string out;
        Put32(out, 0x4C);
        // The explicit length keeps the embedded zero bytes; without it the string would end at
        // the first one.
        out += std::string("\x01\x14\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46", 16);
        Put32(out, flags);
        Put32(out, 0x20);             // attributes
        out += std::string(24, '\0'); // times
        Put32(out, 1234);             // file size
        Put32(out, static_cast<uint32_t>(iconIndex));
        Put32(out, showCommand);
        Put16(out, hotKey);
        out += std::string(10, '\0');
        if (idList) {
            // One item of 20 bytes (0x14, counting its own two size bytes) and a two-byte zero
            // terminator, so the size written before the list is 22.
            const std::string items =
                std::string("\x14\x00", 2) + std::string(18, 'x') + std::string("\x00\x00", 2);
            Put16(out, static_cast<uint32_t>(items.size()));
            out += items;
        }
        if (linkInfo)
            out += LinkInfo();
        // The order must match the order of the flag bits, because nothing in the strings
        // themselves says which one is which.
        for (const std::string* text : {&description, &workingDir, &arguments, &icon}) {
            if (text->empty())
                continue;
            // The count is in characters, not bytes: "abc" writes 3, followed by six bytes when
            // unicodeStrings is set. Widening adds a zero to each byte, so the text should be
            // plain ASCII.
            Put16(out, static_cast<uint32_t>(text->size()));
            for (const char c : *text) {
                out += c;
                if (unicodeStrings)
                    out += '\0';
            }
        }
        Put32(out, 0); // terminal block
        return out;
    }

    // Offsets count from the start of the block, hence the header size added to each body
    // position. With localBase "C:\a" alone, the volume part starts at 28 and takes 17 bytes, the
    // path starts at 45 and takes 5, the suffix starts at 50, and the whole block is 51 bytes.
    // Offsets of absent parts stay 0.
    std::string LinkInfo() const
    {
        std::string body; // after the 0x1C-byte header
        const uint32_t header = 0x1C;
        uint32_t volumeOffset = 0, baseOffset = 0, netOffset = 0;
        uint32_t flags = 0;
        if (!localBase.empty()) {
            flags |= 1;
            volumeOffset = header + static_cast<uint32_t>(body.size());
            // The size of this volume part: four 4-byte numbers and one zero byte make 17.
            Put32(body, 0x11);
            Put32(body, 3);
            Put32(body, 0x1234);
            Put32(body, 0x10);
            body += '\0';
            baseOffset = header + static_cast<uint32_t>(body.size());
            body += localBase + '\0';
        }
        if (!netName.empty()) {
            flags |= 2;
            netOffset = header + static_cast<uint32_t>(body.size());
            std::string link;
            Put32(link, 0);
            Put32(link, 0);
            // The name's offset within this part, just past its five 4-byte numbers.
            Put32(link, 0x14);
            Put32(link, 0);
            Put32(link, 0);
            link += netName + '\0';
            // The size was written as 0 above, since it depends on the length of the name.
            Set32(link, 0, static_cast<uint32_t>(link.size()));
            body += link;
        }
        const uint32_t suffixOffset = header + static_cast<uint32_t>(body.size());
        // Written even when empty, so suffixOffset always points at a terminated string.
        body += suffix + '\0';
        std::string out;
        Put32(out, header + static_cast<uint32_t>(body.size()));
        Put32(out, header);
        Put32(out, flags);
        Put32(out, volumeOffset);
        Put32(out, baseOffset);
        Put32(out, netOffset);
        Put32(out, suffixOffset);
        return out + body;
    }
};

} // namespace kestrin
