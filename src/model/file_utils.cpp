/*
 * Finds files in folders, tells a file's type from its bytes or its name, and turns text into a
 * link or file for an Opener. Detection by bytes and the check before opening both read through
 * ReadRegularFileHead, so folders, pipes and devices count as unreadable there. The bytes are
 * compared with one signature table in which the first matching row decides. For links,
 * GetLinkAtCaret cuts a candidate out of a text, while OpenLink has MakeOpenableLink accept or
 * refuse a link before it opens anything. File searches share one process-wide abort flag.
 */
#include "model/file_utils.h"

#include "model/opener.h"
#include "model/paths.h"
#include "model/progress.h"
#include "text/str_utils.h"
#include "text/win1252.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace kestrin {

namespace fs = std::filesystem;

// ---- File search ----------------------------------------------------------

namespace {

// Starting a search does not clear this flag. Unless ResetFileSearchAbort is called after an
// abort, the next search returns at once and adds nothing.
std::atomic<bool> fileSearchAborted{false};

// Deeper than any real folder tree, shallow enough to stop a loop through
// bind mounts.
constexpr int maxSearchDepth = 32;

bool MatchesMask(const std::string& name, const std::string& mask)
{
    // "*.*" is every file, with or without an extension.
    if (mask.empty() || mask == "*.*" || mask == "*")
        return true;
    // FNM_PERIOD is not given, so a wildcard also matches a leading dot: hidden files are listed
    // although hidden folders are not entered.
    return fnmatch(mask.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
}

void FindFilesIn(std::vector<std::string>& list, const fs::path& folder, const std::string& mask,
                 bool recurse, int depth)
{
    // Events run before the flag is read, so an abort raised while they are handled stops the
    // search before this folder is opened.
    ProcessPendingEvents();
    if (FileSearchAborted())
        return;

    std::vector<fs::path> files;
    std::vector<fs::path> folders;
    std::error_code ec;
    // Opening and advancing both report through ec instead of throwing. A folder that cannot be
    // read adds nothing, and an error halfway keeps the entries seen so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        std::error_code statusError;
        const std::string name = entry.path().filename().string();
        if (entry.is_directory(statusError)) {
            // Hidden folders (".git", ".cache") and links to folders stay
            // closed: links could lead out of the tree or round in a loop.
            if (name.empty() || name.front() == '.' || entry.is_symlink(statusError))
                continue;
            folders.push_back(entry.path());
        } else if (entry.is_regular_file(statusError) && MatchesMask(name, mask)) {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting makes the result repeatable. A folder's own files
    // come before those of its subfolders.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        list.push_back(file.string());
        ProcessPendingEvents();
    }
    // The start folder has depth 0, so folders down to depth 32 are still read but nothing below
    // them.
    if (!recurse || depth >= maxSearchDepth)
        return;
    std::sort(folders.begin(), folders.end());
    for (const auto& sub : folders) {
        FindFilesIn(list, sub, mask, recurse, depth + 1);
        // Without this test the loop would go on to the sibling folders after an abort. Files
        // already listed stay in the list.
        if (FileSearchAborted())
            return;
    }
}

} // namespace

void ResetFileSearchAbort()
{
    fileSearchAborted = false;
}

void AbortFileSearch()
{
    fileSearchAborted = true;
}

bool FileSearchAborted()
{
    return fileSearchAborted;
}

void FindFilesRecursive(std::vector<std::string>& list, const fs::path& folder,
                        std::string_view mask, bool recurse)
{
    // Results are appended; entries the caller already has in the list are kept.
    FindFilesIn(list, folder, std::string(mask), recurse, 0);
}

// Needs both the right to execute and a known program start. A file that may be executed but not
// read gives false, because its first bytes cannot be checked.
bool IsExecutableProgram(const fs::path& path)
{
    std::error_code ec;
    if (!fs::is_regular_file(path, ec) || access(path.c_str(), X_OK) != 0)
        return false;
    std::ifstream in(path, std::ios::binary);
    char start[4] = {};
    in.read(start, sizeof start);
    // gcount limits the view to the bytes really read, so a shorter or unopened file is not
    // compared with the zeros left in the buffer.
    const std::string_view head(start, static_cast<size_t>(in.gcount()));
    // The literal is split because "\x7fE" would take the E as another hexadecimal digit.
    return head == std::string_view("\x7f"
                                    "ELF",
                                    4) ||
           head.substr(0, 2) == "#!";
}

// ---- Help -----------------------------------------------------------------

HelpLocation LocateHelp()
{
    HelpLocation help;
    help.File = FindDataFile("help/index.html");
    help.Available = !help.File.empty();
    // File is filled in even when no help was found, so callers have to test Available and not
    // whether File is empty.
    if (!help.Available)
        help.File = InstalledDataFolder() / "help" / "index.html";
    return help;
}

void ShowContextHelp(int topic, const HelpLocation& help, Opener& opener)
{
    if (!help.Available)
        return;
    fs::path page = help.File;
    // Topic 12 looks for "topic12.html" beside the index page; when that page does not exist, the
    // index itself is opened.
    if (topic != HelpContents) {
        const fs::path topicPage =
            help.File.parent_path() / ("topic" + std::to_string(topic) + ".html");
        std::error_code ec;
        if (fs::is_regular_file(topicPage, ec))
            page = topicPage;
    }
    opener.OpenFile(page);
}

// ---- MIME types -----------------------------------------------------------

namespace {

// The number of leading bytes examined. A signature that reaches beyond it cannot match, so this
// has to grow with any row that lies further in.
constexpr size_t mimeHeaderSize = 256;

// A mask that is not empty must be as long as its pattern, because Matches uses one index for
// both.
struct MimeSignature
{
    int Offset = 0;
    std::vector<uint8_t> Pattern;
    std::vector<uint8_t> Mask; // empty: compared exactly
    std::string Type;
};

// Bytes in hexadecimal separated by blanks; "--" (a byte the mask ignores)
// reads as 0.
std::vector<uint8_t> HexBytes(std::string_view hex)
{
    std::vector<uint8_t> bytes;
    Tokenizer tokens(hex, " ");
    for (std::string token = tokens.NextToken(); !token.empty(); token = tokens.NextToken())
        bytes.push_back(
            token == "--" ? 0 : static_cast<uint8_t>(std::strtoul(token.c_str(), nullptr, 16)));
    return bytes;
}

// Joins three groups in a fixed order: the head rows, the OpenDocument types, the tail rows.
// Moving a row can change the type of a file that matches more than one.
std::vector<MimeSignature> BuildMimeTable()
{
    struct Row
    {
        int Offset;
        const char* Pattern;
        const char* Mask; // "" for exact
        const char* Type;
    };
    // First match wins, so the order matters (a Windows Write file also
    // starts like a Word file and is reported as one).
    static constexpr Row head[] = {
        {0, "FF D8 FF -- -- -- 4A 46 49 46", "FF FF FF 00 00 00 FF FF FF FF", "image/jpeg"},
        {0, "FF D8 FF -- -- -- 45 78 69 66", "FF FF FF 00 00 00 FF FF FF FF", "image/jpeg"},
        {0, "47 49 46 38 -- 61", "FF FF FF FF 00 FF", "image/gif"},
        {0, "49 49 4E 31", "", "image/tiff"},
        {0, "4D 4D 00 2A", "", "image/tiff"},
        {0, "49 49 2A 00", "", "image/tiff"},
        {0, "89 50 4E 47 0D 0A 1A 0A", "", "image/png"},
        {0, "D7 CD C6 9A", "", "image/x-wmf"},
        {0, "42 4D -- -- -- -- 00 00", "FF FF 00 00 00 00 FF FF", "image/bmp"},
        {0, "38 42 50 53 -- -- 00 00 00", "FF FF FF FF 00 00 FF FF FF", "image/x-psd"},
        {8, "49 4C 42 4D 42 4D 48 44", "", "image/x-ilbm"},
        {8, "41 56 49 20", "", "video/x-avi"},
        {0, "00 00 01 BA", "", "video/mpeg"},
        {0, "00 00 01 B3", "", "video/mpeg"},
        {0, "47 3F FF 10", "", "video/mpeg"},
        {4, "6D 6F 6F 76", "", "video/quicktime"},
        {4, "6D 64 61 74", "", "video/quicktime"},
        {12, "6D 64 61 74", "", "video/quicktime"},
        {0, "2E 73 6E 64", "", "audio/basic"},
        {8, "41 49 46 43", "", "audio/x-aifc"},
        {8, "41 49 46 46", "", "audio/x-aiff"},
        {8, "38 53 56 58", "", "audio/x-aiff"},
        {0, "2E 72 61 FD", "", "audio/x-real-audio"},
        {0, "52 49 46 46", "", "audio/x-riff"},
        {8, "57 41 56 45", "", "audio/x-wav"},
        {8, "57 41 56 20", "", "audio/x-wav"},
        {0, "49 44 33", "", "audio/mpeg"},
        {0, "25 50 44 46 2D", "", "application/pdf"},
        {0, "7B 5C 72 74 66", "", "application/rtf"},
        {0, "31 BE 00 00", "", "application/msword"},
        {0, "50 4F 5E 51 60", "", "application/msword"},
        {0, "FE 37 00 23", "", "application/msword"},
        {0, "D0 CF 11 E0 A1 B1", "", "application/msword"},
        {0, "3C 61 62 69 77 6F 72 64", "", "application/x-abiword"},
        {0, "3C 21 44 4F 43 54 59 50 45 20 61 62 69 77 6F 72 64", "", "application/x-abiword"},
        {1, "57 50 43", "", "application/x-wordperfect"},
        // 5F clears the lower-case bit: tag names match in either case.
        {0, "3C 21 44 4F 43 54 59 50 45 20 48 54 4D 4C",
         "FF FF 5F 5F 5F 5F 5F 5F 5F 5F 5F 5F 5F 5F", "text/html"},
        {0, "3C 48 45 41 44", "FF 5F 5F 5F 5F", "text/html"},
        {0, "3C 54 49 54 4C 45", "FF 5F 5F 5F 5F 5F", "text/html"},
        {0, "3C 48 54 4D 4C", "FF 5F 5F 5F 5F", "text/html"},
        {0, "3C 3F 78 6D 6C 20 76 65 72 73 69 6F 6E", "", "text/xml"},
        {0, "30 20 48 45 41 44", "", "text/gedcom"},
    };
    // An OpenDocument file is a zip whose first entry, stored, is "mimetype"
    // holding the type.
    static constexpr const char* openDocumentTypes[] = {
        "application/vnd.oasis.opendocument.text",
        "application/vnd.oasis.opendocument.text-template",
        "application/vnd.oasis.opendocument.text-master",
        "application/vnd.oasis.opendocument.text-web",
        "application/vnd.oasis.opendocument.spreadsheet",
        "application/vnd.oasis.opendocument.spreadsheet-template",
        "application/vnd.oasis.opendocument.graphics",
        "application/vnd.oasis.opendocument.graphics-template",
        "application/vnd.oasis.opendocument.presentation",
        "application/vnd.oasis.opendocument.presentation-template",
        "application/vnd.oasis.opendocument.image",
        "application/vnd.oasis.opendocument.image-template",
        "application/vnd.oasis.opendocument.formula",
        "application/vnd.oasis.opendocument.formula-template",
        "application/vnd.oasis.opendocument.chart",
        "application/vnd.oasis.opendocument.chart-template",
    };
    static constexpr Row tail[] = {
        {0, "50 4B 03 04 14 00 06 00", "", "application/vnd.openxmlformats-officedocument"},
        {40, "20 45 4D 46 00 00 01 00", "", "application/x-msmetafile"},
        {0, "4F 67 67 53 00", "", "application/ogg"},
        {0, "E4 52 5C 7B 8C D8 A7 4D AE B1 53 78 D0 29 96 D3", "", "application/onenote"},
        {0, "31 BE 00 00 00 AB 00 00 00 00 00 00", "", "application/x-mswrite"},
        {0, "32 BE 00 00 00 AB 00 00 00 00 00 00", "", "application/x-mswrite"},
        {0, "0A 05 01 08", "", "image/x-pcx"},
        {0, "46 4C 56 01 05", "", "video/x-flv"},
        {0, "2E 52 4D 46 00 00 00 12 00", "", "audio/x-pn-realaudio"},
    };

    std::vector<MimeSignature> table;
    const auto add = [&](const Row& row) {
        table.push_back({row.Offset, HexBytes(row.Pattern), HexBytes(row.Mask), row.Type});
    };
    for (const Row& row : head)
        add(row);
    for (const char* type : openDocumentTypes) {
        MimeSignature signature;
        signature.Type = type;
        signature.Pattern = {0x50, 0x4B, 0x03, 0x04};
        // A zip entry's fixed header takes 30 bytes. The name "mimetype" then fills bytes 30 to
        // 37, and with no extra field the stored type starts at byte 38.
        signature.Pattern.resize(30, 0);
        for (char c : std::string("mimetype") + type)
            signature.Pattern.push_back(static_cast<uint8_t>(c));
        signature.Mask.assign(signature.Pattern.size(), 0xFF);
        // Bytes 4 to 29 hold values such as time, checksum and sizes that differ between files, so
        // only the four signature bytes and the text from byte 30 on are compared.
        std::fill(signature.Mask.begin() + 4, signature.Mask.begin() + 30, 0);
        table.push_back(std::move(signature));
    }
    for (const Row& row : tail)
        add(row);
    return table;
}

const std::vector<MimeSignature>& MimeTable()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<MimeSignature> table = BuildMimeTable();
    return table;
}

bool Matches(const MimeSignature& row, const std::array<uint8_t, mimeHeaderSize>& buffer)
{
    // The whole pattern has to fit in the buffer; this check keeps the indexing below in range.
    if (row.Offset < 0 || static_cast<size_t>(row.Offset) + row.Pattern.size() > buffer.size())
        return false;
    // A mask counts only when its first byte is not 0, so a new masked row must begin with a
    // non-zero mask byte, as the present ones do.
    const bool masked = !row.Mask.empty() && row.Mask.front() != 0;
    for (size_t i = 0; i < row.Pattern.size(); ++i) {
        const uint8_t byte = buffer[static_cast<size_t>(row.Offset) + i];
        // With mask 5F, 'h' (68) and the pattern's 'H' (48) both become 48 and match. With mask 00
        // both sides become 0, so any byte passes.
        if (masked ? (byte & row.Mask[i]) != (row.Pattern[i] & row.Mask[i])
                   : byte != row.Pattern[i])
            return false;
    }
    return true;
}

} // namespace

std::string MimeTypeOfHeader(std::string_view header)
{
    // A short file leaves the rest of the buffer zero, and zeros can match.
    std::array<uint8_t, mimeHeaderSize> buffer{};
    // Bytes past the buffer size are ignored, so a caller may pass a longer header.
    std::copy_n(header.begin(), std::min(header.size(), buffer.size()), buffer.begin());
    for (const MimeSignature& row : MimeTable())
        if (Matches(row, buffer))
            return row.Type;
    return {};
}

std::string MimeTypeOfFileName(std::string_view path)
{
    const size_t slash = path.find_last_of("/\\");
    // The folder part goes first, so that the dot in "a.b/readme" is not taken for the start of an
    // extension.
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return {};
    // Only the text after the last dot counts: "tree.old.GED" gives "ged". A name that ends in a
    // dot gives an empty extension, which matches no row.
    std::string extension(name.substr(dot + 1));
    for (char& c : extension)
        c = AsciiLower(c);
    // Each type is one that a file's signature also yields, so that an
    // attachment reads the same whether its type came from its name or its
    // bytes; the last rows name types the signatures cannot tell.
    static constexpr std::pair<std::string_view, std::string_view> types[] = {
        {"jpg", "image/jpeg"},         {"jpeg", "image/jpeg"},
        {"jpe", "image/jpeg"},         {"png", "image/png"},
        {"gif", "image/gif"},          {"bmp", "image/bmp"},
        {"tif", "image/tiff"},         {"tiff", "image/tiff"},
        {"wmf", "image/x-wmf"},        {"psd", "image/x-psd"},
        {"pcx", "image/x-pcx"},        {"pdf", "application/pdf"},
        {"htm", "text/html"},          {"html", "text/html"},
        {"xml", "text/xml"},           {"rtf", "application/rtf"},
        {"doc", "application/msword"}, {"wav", "audio/x-wav"},
        {"mp3", "audio/mpeg"},         {"aif", "audio/x-aiff"},
        {"aiff", "audio/x-aiff"},      {"au", "audio/basic"},
        {"avi", "video/x-avi"},        {"mpg", "video/mpeg"},
        {"mpeg", "video/mpeg"},        {"mov", "video/quicktime"},
        {"flv", "video/x-flv"},        {"ogg", "application/ogg"},
        {"ged", "text/gedcom"},        {"odt", "application/vnd.oasis.opendocument.text"},
        {"ico", "image/x-icon"},       {"txt", "text/plain"},
        {"mp4", "video/mp4"},          {"zip", "application/zip"},
    };
    for (const auto& [known, type] : types) {
        if (extension == known)
            return std::string(type);
    }
    return {};
}

std::string GetFileMimeType(const fs::path& path)
{
    // A file that cannot be read and a file of unknown type both give an empty string; callers
    // cannot tell them apart here.
    const std::optional<std::string> header = ReadRegularFileHead(path, mimeHeaderSize);
    return header ? MimeTypeOfHeader(*header) : std::string();
}

// ---- Paths and regular files ---------------------------------------------

namespace {

size_t LastSeparator(std::string_view path)
{
    // Both separators are accepted, so Windows paths can be split on a system whose own separator
    // is '/'.
    return path.find_last_of("/\\");
}

} // namespace

std::string FileNamePart(std::string_view path)
{
    // A path that ends in a separator gives an empty name.
    const size_t at = LastSeparator(path);
    return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

std::string FolderPart(std::string_view path)
{
    const size_t at = LastSeparator(path);
    if (at == std::string_view::npos)
        return {};
    // A root keeps its separator: "/" and "C:\\".
    const bool root = at == 0 || (at == 2 && path[1] == ':');
    // "/home/a.ged" gives "/home", while "/a.ged" has its separator at 0 and gives "/". In a drive
    // path a separator at index 2 after a colon is kept in the same way.
    return std::string(path.substr(0, root ? at + 1 : at));
}

bool IsRegularFile(const fs::path& path)
{
    // Links are followed, and an error, such as a folder that may not be searched, counts as
    // false.
    std::error_code error;
    return !path.empty() && fs::is_regular_file(path, error);
}

// An empty file gives an empty string, whereas nullopt means that the path is empty, cannot be
// opened or read, or is not a regular file. The result may be shorter than the limit.
std::optional<std::string> ReadRegularFileHead(const fs::path& path, size_t limit)
{
    if (path.empty())
        return std::nullopt;
    // O_NONBLOCK keeps the open from waiting on a pipe that has no writer, O_NOCTTY keeps a
    // terminal from becoming the controlling one, and O_CLOEXEC keeps the descriptor out of
    // programs started meanwhile.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    struct stat info
    {
    };
    // The type is checked on the open descriptor, not on the path, so it holds for the very file
    // that is read even if the path is replaced in between.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    // With a limit of 256, a file of 100 bytes gets a buffer of 100.
    std::string bytes(std::min<size_t>(limit, static_cast<size_t>(info.st_size)), '\0');
    size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        // A read interrupted by a signal is tried again; a short read just advances the fill
        // position and loops.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(fd);
            return std::nullopt;
        }
        // The file can shrink after its size was taken; the resize below then removes the unfilled
        // zeros.
        if (got == 0)
            break;
        filled += static_cast<size_t>(got);
    }
    ::close(fd);
    bytes.resize(filled);
    return bytes;
}

OpenCheck CheckFileToOpen(const fs::path& path)
{
    // One read answers two questions: whether there is a readable regular file, and whether it
    // begins with "MZ". A file without read permission is therefore reported as Missing too.
    const std::optional<std::string> head = ReadRegularFileHead(path, 2);
    if (!head)
        return OpenCheck::Missing;
    const std::string extension = path.extension().string();
    // ".desktop" has eight characters, so the length test turns the match at position 0 into a
    // comparison of the whole extension.
    const bool desktopEntry =
        extension.size() == 8 && MatchesAsciiNoCaseAt(extension, 0, ".desktop");
    // Any one of the three tests is enough. "MZ" marks a DOS or Windows program, which is
    // recognised here without an execute bit.
    if (IsExecutableProgram(path) || *head == "MZ" || desktopEntry)
        return OpenCheck::Runnable;
    return OpenCheck::Open;
}

// ---- Links ----------------------------------------------------------------

bool IsLinkWhiteSpace(char32_t c)
{
    // The range from tab to carriage return also takes in line feed, vertical tab and form feed;
    // 0xA0 is the no-break space.
    return c == ' ' || (c >= '\t' && c <= '\r') || c == 0xA0;
}

bool IsLinkPunctuation(char32_t c)
{
    if (c < 0x80) {
        // Letters, digits and white space are never link punctuation; of the
        // ASCII marks only these are.
        static constexpr std::string_view marks = "!\"#%&'()*+-,./:;<=>?@[\\]^_`{|}~$\x01\x02\x04";
        return c != 0 && marks.find(static_cast<char>(c)) != std::string_view::npos;
    }
    // The cases are Windows-1252 codes, not Unicode values: the euro sign U+20AC is 0x80 there.
    switch (ToWin1252(c)) {
    case 0xA3:
    case 0x80:
    case 0xA5:
    case 0xA2:
    case 0xA9:
    case 0xAE:
    case 0xB0:
    case 0xB1:
    case 0xB2:
    case 0xB3:
    case 0xB4:
    case 0xB5:
    case 0xBC:
    case 0xBD:
    case 0xBE:
    case 0xA1:
    case 0xBF:
        return true;
    default:
        return false;
    }
}

int GetLinkAtCaret(std::string_view text, int caret, std::string& link)
{
    const std::u32string chars = ToChars(text);
    const int n = static_cast<int>(chars.size());
    if (n == 0 || caret < 0 || caret > n)
        return -1;
    // 1-based positions; the character after the end counts as no blank.
    const auto at = [&](int pos) { return chars[static_cast<size_t>(pos - 1)]; };
    const auto blankAt = [&](int pos) { return pos >= 1 && pos <= n && IsLinkWhiteSpace(at(pos)); };

    int p = caret + 1;
    // From inside a word the scan goes back to the blank before it. A caret directly before a
    // blank is not moved back, so the word that follows is taken.
    if (caret != 0 && !blankAt(p)) {
        while (p > 1 && !blankAt(p))
            --p;
    }
    while (p < n && blankAt(p))
        ++p;
    if (p >= n)
        return -1;
    // Blanks are skipped along with marks, so a caret on a lone "-" leads to the next word.
    while (p < n && (blankAt(p) || IsLinkPunctuation(at(p))))
        ++p;
    const int start = p - 1;
    while (p < n && !blankAt(p))
        ++p;
    // p now stands on the blank after the word, or on the last character of the text. The trim
    // drops a blank and closing marks but keeps a final letter.
    int end = p;
    while (end > start && (blankAt(end) || IsLinkPunctuation(at(end))))
        --end;
    // A text of marks alone, such as "...", ends with nothing between start and end.
    if (end - start <= 0)
        return -1;
    link = FromChars(std::u32string_view(chars).substr(static_cast<size_t>(start),
                                                       static_cast<size_t>(end - start)));
    return start;
}

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return MatchesAsciiNoCaseAt(text, 0, prefix);
}

// Blanks and control characters never belong in an address handed on.
bool HasBlankOrControl(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        // The cast matters where char is signed: bytes of multi-byte UTF-8 characters would be
        // negative there and count as control characters.
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7F;
    });
}

// The path of a file: URL, or "" when it is not a plain local one.
std::string LocalPathOfFileUrl(std::string_view url)
{
    // The caller has already checked the "file:" prefix. Of "///home/a" or "//localhost/home/a"
    // the steps below leave "/home/a".
    std::string_view rest = url.substr(5); // after "file:"
    if (rest.substr(0, 3) == "///")
        rest.remove_prefix(2);
    else if (rest.substr(0, 12) == "//localhost/")
        rest.remove_prefix(11);
    else if (rest.substr(0, 2) == "//")
        return {}; // another host
    std::string path;
    for (size_t i = 0; i < rest.size(); ++i) {
        // "%41" becomes 4 * 16 + 1 = 65, the letter A. A '%' without two hexadecimal digits after
        // it is kept as it stands.
        if (rest[i] == '%' && i + 2 < rest.size() && HexDigitValue(rest[i + 1]) >= 0 &&
            HexDigitValue(rest[i + 2]) >= 0) {
            path += static_cast<char>(HexDigitValue(rest[i + 1]) * 16 + HexDigitValue(rest[i + 2]));
            i += 2;
        } else if (rest[i] == '?' || rest[i] == '#') {
            // This test sees the undecoded text, so a "%23" still puts a '#' into the path while a
            // plain '#' ends it.
            break;
        } else {
            path += rest[i];
        }
    }
    return path;
}

// An existing file or folder that opening cannot run: no execute bit on a
// file, and no desktop launcher.
bool IsSafeLocalTarget(const fs::path& path)
{
    std::error_code ec;
    // fs::status follows links, so the type and the permissions are those of the file a link leads
    // to.
    const fs::file_status status = fs::status(path, ec);
    if (ec)
        return false;
    if (fs::is_directory(status))
        return true;
    if (!fs::is_regular_file(status))
        return false;
    const auto exec = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    // One execute bit is enough to refuse the file, whether it is for the owner, the group or
    // others.
    if ((status.permissions() & exec) != fs::perms::none)
        return false;
    return ToLowerText(path.extension().string()) != ".desktop";
}

} // namespace

OpenableLink MakeOpenableLink(std::string_view rawLink)
{
    const std::string link = Trim(rawLink);
    if (link.empty() || !IsValidUtf8(link))
        return {};

    const bool hasScheme =
        link.find("://") != std::string::npos || StartsWithNoCase(link, "mailto:");
    if (!hasScheme && CountChar(link, U'@') == 1 && link.find('.') != std::string::npos) {
        // A bare e-mail address.
        if (HasBlankOrControl(link))
            return {};
        return {LinkKind::Url, "mailto:" + link};
    }

    if (StartsWithNoCase(link, "http://") || StartsWithNoCase(link, "https://") ||
        StartsWithNoCase(link, "ftp://")) {
        if (HasBlankOrControl(link))
            return {};
        return {LinkKind::Url, link};
    }
    if (StartsWithNoCase(link, "mailto:")) {
        // Some mail programs attach local files named in the address.
        const size_t query = link.find('?');
        // The search starts at the '?', so a mailbox name that contains the word is still
        // accepted.
        if (HasBlankOrControl(link) ||
            (query != std::string::npos &&
             ToLowerText(link.substr(query)).find("attach") != std::string::npos))
            return {};
        return {LinkKind::Url, link};
    }

    fs::path path;
    if (StartsWithNoCase(link, "file:")) {
        path = LocalPathOfFileUrl(link);
    } else if (link.size() >= 2 && link[0] == '~' && link[1] == '/') {
        const char* home = std::getenv("HOME");
        // With no home folder known, a "~/" link is refused instead of being resolved against some
        // other folder.
        if (!home || !*home)
            return {};
        // Both characters of "~/" are cut off, because joining a path that starts with '/' would
        // replace the home folder instead of extending it.
        path = fs::path(home) / link.substr(2);
    } else {
        path = link;
    }
    if (path.empty() || !path.is_absolute() || !IsSafeLocalTarget(path))
        return {};
    return {LinkKind::LocalFile, path.lexically_normal().string()};
}

bool OpenLink(std::string_view link, Opener& opener)
{
    // The opener gets the target made from the link, not the raw text. False means either that the
    // link was refused or that the opener reported failure.
    const OpenableLink target = MakeOpenableLink(link);
    switch (target.Kind) {
    case LinkKind::Url:
        return opener.OpenUrl(target.Target);
    case LinkKind::LocalFile:
        return opener.OpenFile(target.Target);
    case LinkKind::None:
    default:
        return false;
    }
}

bool RestartProgram(const std::vector<std::string>& arguments, Opener& opener)
{
    const fs::path program = ProgramExecutable();
    if (program.empty())
        return false;
    // This only starts another instance; ending the running one is left to the caller.
    return opener.StartProgram(program, arguments);
}

// ---- Lists and screen -----------------------------------------------------

void TruncateStringList(std::vector<std::string>* list, int index)
{
    if (!list)
        return;
    if (index < 0) {
        list->clear();
        return;
    }
    // index is the last entry to keep: 2 leaves at most three entries. A shorter list is not
    // padded.
    if (list->size() > static_cast<size_t>(index) + 1)
        list->resize(static_cast<size_t>(index) + 1);
}

int ClampToScreen(int value, int screenExtent)
{
    // With an extent of 1024, 1008 is kept and 1009 becomes 512. There is no lower bound, so
    // negative values pass unchanged.
    if (value <= screenExtent - 16)
        return value;
    return screenExtent / 2;
}

} // namespace kestrin
