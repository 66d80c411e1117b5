/*
 * Decodes the bytes of a Windows shortcut into a TLinkInfo and answers which file a name stands
 * for. ResolveFileName passes a .lnk name through GetLinkTarget and GetLinkInfo to ParseShellLink,
 * which walks the data front to back with one running offset: fixed header, item id list, link
 * information, then counted texts. The later blocks have no fixed place, so each must be measured
 * and stepped over before the next can be read. Numbers and zero-terminated texts are read through
 * Bytes, which returns nothing for a place outside the data, and a required field that comes back
 * empty fails the whole parse.
 */
#include "pickers/shell_link.h"

#include "model/file_utils.h"
#include "text/str_utils.h"
#include "text/win1252.h"

#include <optional>

namespace kestrin {

namespace {

// Header: size 0x4C, the shell link class id, flags, attributes, three file
// times, file size, icon index, show command, hot key and reserved words.
constexpr uint32_t HeaderSize = 0x4C;
constexpr unsigned char LinkClassId[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                           0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
constexpr size_t FlagsOffset = 0x14;
constexpr size_t IconIndexOffset = 0x38;
constexpr size_t ShowCommandOffset = 0x3C;
constexpr size_t HotKeyOffset = 0x40;

// Link flags.
constexpr uint32_t HasLinkTargetIDList = 0x1;
constexpr uint32_t HasLinkInfo = 0x2;
constexpr uint32_t HasName = 0x4;
constexpr uint32_t HasRelativePath = 0x8;
constexpr uint32_t HasWorkingDir = 0x10;
constexpr uint32_t HasArguments = 0x20;
constexpr uint32_t HasIconLocation = 0x40;
constexpr uint32_t IsUnicode = 0x80;
constexpr uint32_t ForceNoLinkInfo = 0x100;

// Link information flags.
constexpr uint32_t VolumeIDAndLocalBasePath = 0x1;
constexpr uint32_t CommonNetworkRelativeLinkAndPathSuffix = 0x2;

// A bounds-checked view of the file's bytes.
class Bytes
{
  public:
    explicit Bytes(std::string_view data) : data_(data) {}

    size_t Size() const { return data_.size(); }
    std::optional<uint16_t> U16(size_t at) const
    {
        // Testing `at` first keeps the subtraction from wrapping: with 10 bytes, at 9 leaves 1 and
        // fails, and at 12 is refused before 10 - 12 could become a huge unsigned number.
        if (at > data_.size() || data_.size() - at < 2)
            return std::nullopt;
        return static_cast<uint16_t>(Byte(at) | Byte(at + 1) << 8);
    }
    std::optional<uint32_t> U32(size_t at) const
    {
        if (at > data_.size() || data_.size() - at < 4)
            return std::nullopt;
        // Little-endian: the bytes 4C 00 00 00 give 0x4C. The arithmetic is unsigned, so a top
        // byte of 0x80 or more can be shifted by 24 without running into a sign bit.
        return static_cast<uint32_t>(Byte(at) | Byte(at + 1) << 8 | Byte(at + 2) << 16 |
                                     static_cast<uint32_t>(Byte(at + 3)) << 24);
    }
    // A zero-terminated ANSI text starting at `at` within [begin, end).
    std::optional<std::string> AnsiZ(size_t at, size_t end) const
    {
        if (at >= end || end > data_.size())
            return std::nullopt;
        const size_t stop = data_.find('\0', at);
        // The zero must lie inside the block too; a text that runs on past `end` is refused, not
        // cut.
        if (stop == std::string_view::npos || stop >= end)
            return std::nullopt;
        return Win1252ToUtf8(data_.substr(at, stop - at));
    }
    // A zero-terminated UTF-16LE text starting at `at` within [begin, end).
    std::optional<std::string> Utf16Z(size_t at, size_t end) const
    {
        if (at >= end || end > data_.size())
            return std::nullopt;
        size_t stop = at;
        while (true) {
            const auto unit = U16(stop);
            // Both bytes of the unit must lie before `end`, so a terminator straddling the edge of
            // the block does not count.
            if (!unit || stop + 2 > end)
                return std::nullopt;
            if (*unit == 0)
                break;
            stop += 2;
        }
        return Utf16ToUtf8(at, (stop - at) / 2);
    }
    // Decodes exactly `units` code units and keeps zeros among them. The caller must have checked
    // that all 2 * units bytes exist, because the U16 results are dereferenced untested.
    std::string Utf16ToUtf8(size_t at, size_t units) const
    {
        std::string text;
        for (size_t i = 0; i < units; ++i) {
            char32_t unit = *U16(at + 2 * i);
            if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units) {
                const char32_t low = *U16(at + 2 * (i + 1));
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    // A surrogate pair becomes one character: D83D DE00 gives 0x10000 + (0x3D <<
                    // 10) + 0x200 = 0x1F600. The extra step of i skips the low half.
                    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                    ++i;
                }
            }
            // What is still a surrogate here had no partner; UTF-8 cannot encode it, so the
            // replacement character takes its place.
            if (unit >= 0xD800 && unit <= 0xDFFF)
                unit = 0xFFFD;
            AppendUtf8(text, unit);
        }
        return text;
    }
    std::string_view Slice(size_t at, size_t length) const { return data_.substr(at, length); }

  private:
    uint32_t Byte(size_t at) const { return static_cast<unsigned char>(data_[at]); }
    std::string_view data_;
};

// Joins a base path and a suffix the way the shell does: one backslash
// between them unless the base already ends in one.
std::string JoinPath(std::string base, const std::string& suffix)
{
    if (suffix.empty())
        return base;
    // An empty base gets no backslash, so the suffix comes back alone.
    if (!base.empty() && base.back() != '\\')
        base += '\\';
    return base + suffix;
}

// The target path of the link information block at `at`: the network form
// (share name and suffix) when the block has one, else the local base path
// and suffix. Nothing when a field lies outside the block.
std::optional<std::string> ReadLinkInfo(const Bytes& bytes, size_t at, size_t& next)
{
    const auto size = bytes.U32(at);
    const auto headerSize = bytes.U32(at + 4);
    const auto flags = bytes.U32(at + 8);
    // A successful read at `at` proves that it lies within the data, so Size() - at cannot wrap.
    // 0x1C bytes cover the seven 32-bit fields up to and including the suffix offset at 0x18.
    if (!size || !headerSize || !flags || *size < 0x1C || *headerSize < 0x1C ||
        *headerSize > *size || *size > bytes.Size() - at)
        return std::nullopt;
    const size_t end = at + *size;
    // The caller resumes after the block by its declared size, whichever of its fields are used
    // below.
    next = end;
    // The two Unicode offsets sit at 0x1C and 0x20, so a header holds both only from 0x20 + 4 =
    // 0x24 bytes on.
    const bool unicode = *headerSize >= 0x24;

    // A Unicode offset of 0 (or none in the block) means the ANSI text.
    auto text = [&](uint32_t ansiOffset, uint32_t unicodeOffset) -> std::optional<std::string> {
        if (unicodeOffset != 0)
            return bytes.Utf16Z(at + unicodeOffset, end);
        return bytes.AnsiZ(at + ansiOffset, end);
    };

    const auto suffixOffset = bytes.U32(at + 0x18);
    const uint32_t suffixOffsetUnicode = unicode ? bytes.U32(at + 0x20).value_or(0) : 0;
    if (!suffixOffset)
        return std::nullopt;
    std::string suffix;
    // Two zero offsets mean that there is no suffix, which is not a failure.
    if (*suffixOffset != 0 || suffixOffsetUnicode != 0) {
        const auto read = text(*suffixOffset, suffixOffsetUnicode);
        if (!read)
            return std::nullopt;
        suffix = *read;
    }

    // Tested before the local form, so a block with both flags yields the share path.
    if ((*flags & CommonNetworkRelativeLinkAndPathSuffix) != 0) {
        const auto linkOffset = bytes.U32(at + 0x14);
        if (!linkOffset || *linkOffset == 0)
            return std::nullopt;
        const size_t link = at + *linkOffset;
        const auto linkSize = bytes.U32(link);
        const auto netNameOffset = bytes.U32(link + 8);
        if (!linkSize || !netNameOffset || *linkSize < 0x14 || link >= end ||
            *linkSize > end - link)
            return std::nullopt;
        const size_t linkEnd = link + *linkSize;
        std::optional<std::string> netName;
        // The name offset tells whether there is a Unicode field: a name starting beyond 0x14
        // leaves room for one at 0x14, and that name is then taken instead of the ANSI one.
        if (*netNameOffset > 0x14) {
            const auto unicodeOffset = bytes.U32(link + 0x14);
            if (!unicodeOffset)
                return std::nullopt;
            netName = bytes.Utf16Z(link + *unicodeOffset, linkEnd);
        } else {
            netName = bytes.AnsiZ(link + *netNameOffset, linkEnd);
        }
        if (!netName)
            return std::nullopt;
        return JoinPath(*netName, suffix);
    }
    if ((*flags & VolumeIDAndLocalBasePath) != 0) {
        const auto baseOffset = bytes.U32(at + 0x10);
        const uint32_t baseOffsetUnicode = unicode ? bytes.U32(at + 0x1C).value_or(0) : 0;
        if (!baseOffset)
            return std::nullopt;
        const auto base = text(*baseOffset, baseOffsetUnicode);
        if (!base)
            return std::nullopt;
        // The local parts are joined exactly as stored; no backslash is put between them, unlike
        // in the network form.
        return *base + suffix;
    }
    // Neither form is present. An empty path, unlike nullopt, lets the parse go on to the string
    // data.
    return std::string();
}

// One counted text of the string data at `at`.
std::optional<std::string> ReadCountedText(const Bytes& bytes, size_t& at, bool unicode)
{
    const auto count = bytes.U16(at);
    if (!count)
        return std::nullopt;
    at += 2;
    // The count is in characters, not bytes: a count of 5 in a Unicode file moves `at` by 2 + 10.
    // It moves by the full length even when the text is cut at a zero below, or the next text
    // would be read from the wrong place.
    const size_t length = unicode ? size_t{*count} * 2 : size_t{*count};
    if (length > bytes.Size() - at)
        return std::nullopt;
    std::string text =
        unicode ? bytes.Utf16ToUtf8(at, *count) : Win1252ToUtf8(bytes.Slice(at, length));
    at += length;
    // The shell cuts a text at its first zero character.
    if (const size_t zero = text.find('\0'); zero != std::string::npos)
        text.resize(zero);
    return text;
}

} // namespace

bool ParseShellLink(std::string_view data, TLinkInfo& info)
{
    info = TLinkInfo{};
    const Bytes bytes(data);
    // An empty optional compares unequal to HeaderSize, so data under four bytes fails here. Once
    // 0x4C bytes are certain, the header reads below can be dereferenced untested; the furthest
    // ends at 0x42.
    if (bytes.U32(0) != HeaderSize || data.size() < HeaderSize ||
        data.substr(4, 16) != std::string_view(reinterpret_cast<const char*>(LinkClassId), 16))
        return false;
    const uint32_t flags = *bytes.U32(FlagsOffset);
    if ((flags & HasLinkTargetIDList) == 0)
        return false;

    TLinkInfo read;
    read.IDList = true;
    read.IconIndex = static_cast<int32_t>(*bytes.U32(IconIndexOffset));
    const uint32_t showCommand = *bytes.U32(ShowCommandOffset);
    read.HotKey = *bytes.U16(HotKeyOffset);
    // 2 and 7 both count as minimized and 3 as maximized; any other value, such as 0 or 1, falls
    // back to normal.
    read.ShowState = showCommand == 2 || showCommand == 7 ? TShowState::ssMinimized
                     : showCommand == 3                   ? TShowState::ssMaximized
                                                          : TShowState::ssNormal;

    size_t at = HeaderSize;
    const auto idListSize = bytes.U16(at);
    // The size field does not count its own two bytes: a list of 20 bytes moves `at` from 76 to 76
    // + 2 + 20 = 98.
    if (!idListSize || *idListSize > data.size() - at - 2)
        return false;
    at += 2 + *idListSize;

    if ((flags & HasLinkInfo) != 0 && (flags & ForceNoLinkInfo) == 0) {
        size_t next = at;
        const auto path = ReadLinkInfo(bytes, at, next);
        if (!path)
            return false;
        read.PathName = *path;
        at = next;
    } else if ((flags & HasLinkInfo) != 0) {
        // Present but to be ignored: skip it.
        const auto size = bytes.U32(at);
        if (!size || *size > data.size() - at)
            return false;
        at += *size;
    }

    const bool unicode = (flags & IsUnicode) != 0;
    std::string relativePath, iconText;
    // This is the order in the file and must stay so: the texts carry no tag, and each starts
    // where the one before ended. The relative path is read only to get past it.
    const struct
    {
        uint32_t flag;
        std::string* target;
    } strings[] = {{HasName, &read.Description},
                   {HasRelativePath, &relativePath},
                   {HasWorkingDir, &read.WorkingDirectory},
                   {HasArguments, &read.Arguments},
                   {HasIconLocation, &iconText}};
    for (const auto& field : strings) {
        if ((flags & field.flag) == 0)
            continue;
        const auto text = ReadCountedText(bytes, at, unicode);
        if (!text)
            return false;
        *field.target = *text;
    }
    if (const size_t zero = read.PathName.find('\0'); zero != std::string::npos)
        read.PathName.resize(zero);
    read.IconLocation = iconText.empty() ? read.PathName : iconText;
    // info is filled only now, so a failure at any earlier step leaves it cleared, not half read.
    info = std::move(read);
    return true;
}

bool GetLinkInfo(const std::filesystem::path& fileName, TLinkInfo& info)
{
    info = TLinkInfo{};
    // One byte more than the limit tells an oversized file from one that
    // fits exactly.
    const auto data = ReadRegularFileHead(fileName, MaxShellLinkSize + 1);
    if (!data || data->size() > MaxShellLinkSize)
        return false;
    return ParseShellLink(*data, info);
}

std::string GetLinkTarget(const std::filesystem::path& fileName)
{
    TLinkInfo info;
    if (!GetLinkInfo(fileName, info))
        return {};
    return info.PathName;
}

bool IsShortcutName(std::string_view fileName)
{
    const size_t separator = fileName.find_last_of("/\\");
    const std::string_view last =
        separator == std::string_view::npos ? fileName : fileName.substr(separator + 1);
    const size_t dot = last.rfind('.');
    // The length test alone is not enough: "a.lnk" gives 5 - 1 = 4, but "a.lnk.txt" gives 9 - 5 =
    // 4 too, and there the letters decide.
    return dot != std::string_view::npos && last.size() - dot == 4 &&
           MatchesAsciiNoCaseAt(last, dot, ".lnk");
}

// A shortcut that cannot be read yields "", not its own name, so callers must be ready for an
// empty result.
std::string ResolveFileName(std::string_view fileName)
{
    if (!IsShortcutName(fileName))
        return std::string(fileName);
    return GetLinkTarget(std::string(fileName));
}

} // namespace kestrin
