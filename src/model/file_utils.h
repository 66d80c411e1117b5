#pragma once

// Services between the program and the system: an abortable recursive file
// search, the executable test, context help, MIME types from a file's first
// bytes, the link under a caret and which links may be opened, and small
// list and screen helpers.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

class Opener;

// ---- File search ----------------------------------------------------------

// The file search abort flag. It stays set after an abort until the next
// reset, so every search is started with a reset.
void ResetFileSearchAbort();
void AbortFileSearch();
bool FileSearchAborted();

// Appends the full paths of the files in folder whose names match mask
// ("*.lng", "*.*"; letters match in either case). With recurse, then the
// files of every subfolder, depth first, in name order. Folders whose names
// start with "." and symbolic links to folders are not entered, and the walk
// goes at most 32 folders deep. An abort stops it before the next folder; a
// folder that cannot be read adds nothing.
void FindFilesRecursive(std::vector<std::string>& list, const std::filesystem::path& folder,
                        std::string_view mask, bool recurse);

// True when the path is a regular file this user may run and that starts as
// a program does (an ELF header or "#!").
bool IsExecutableProgram(const std::filesystem::path& path);

// ---- Help -----------------------------------------------------------------

// Help is a folder of HTML pages among the shipped data: help/index.html and
// one page per topic, help/topic<N>.html.
struct HelpLocation
{
    std::filesystem::path File; // help/index.html
    bool Available = false;     // true exactly when File exists
};

// Looks for the help pages in the data folders.
HelpLocation LocateHelp();

// The topic that stands for the whole help.
constexpr int HelpContents = 1000;

// Opens the topic's page in the user's browser (the contents for topic 1000
// or a topic without a page of its own). Does nothing while help is not
// available.
void ShowContextHelp(int topic, const HelpLocation& help, Opener& opener);

// ---- Paths and regular files ---------------------------------------------

// The part of a stored path after its last "/" or "\" (databases made on
// Windows hold "C:\..." paths); "" for a path ending in a separator.
std::string FileNamePart(std::string_view path);
// The part before the last separator, without a trailing separator except
// for a root ("/", "C:\"); "" when the path has no separator.
std::string FolderPart(std::string_view path);

// True when the path names a regular file (after symbolic links).
bool IsRegularFile(const std::filesystem::path& path);

// Up to `limit` bytes from the start of a regular file. The file is opened
// without blocking and checked on the open descriptor, so a FIFO or a device
// named by a stored path is never waited on. Nothing for anything else, or
// when the file cannot be read.
std::optional<std::string> ReadRegularFileHead(const std::filesystem::path& path,
                                               std::size_t limit);

// What opening a stored path with the desktop does.
enum class OpenCheck {
    Missing,  // no regular file: nothing is handed over
    Runnable, // a program, a desktop entry or a Windows program: ask first
    Open,     // hand it to the desktop
};
// Runnable for a file that may run when opened: an executable program, a
// ".desktop" file, or a Windows program (starting with "MZ") that the
// desktop may hand to an emulator.
OpenCheck CheckFileToOpen(const std::filesystem::path& path);

// ---- MIME types -----------------------------------------------------------

// The MIME type told by the file's first 256 bytes, or "" when the path
// names no regular file, it cannot be read or no signature matches.
std::string GetFileMimeType(const std::filesystem::path& path);
// The same for bytes already read (only the first 256 count).
std::string MimeTypeOfHeader(std::string_view header);
// The MIME type a file name's extension stands for, in the names the
// signature table uses, for files that are never opened (paths read from a
// GEDCOM file); "" for extensions not known.
std::string MimeTypeOfFileName(std::string_view path);

// ---- Links ----------------------------------------------------------------

// White space and punctuation as the link search sees them.
bool IsLinkWhiteSpace(char32_t c);
bool IsLinkPunctuation(char32_t c);

// The word around the caret (a 0-based character offset) without its leading
// and trailing punctuation: its 0-based start, with the word in link; -1 when
// there is none.
int GetLinkAtCaret(std::string_view text, int caret, std::string& link);

enum class LinkKind { None, Url, LocalFile };

struct OpenableLink
{
    LinkKind Kind = LinkKind::None;
    std::string Target; // the URL, or the absolute local path
};

// What a word taken from a text may open. Only http:, https:, ftp: and
// mailto: addresses and existing local files and folders that cannot run
// are opened; a bare address with one "@" and a "." becomes "mailto:".
// Anything else gives LinkKind::None.
OpenableLink MakeOpenableLink(std::string_view link);

// Opens a link that MakeOpenableLink accepted; false when refused or the
// opener failed.
bool OpenLink(std::string_view link, Opener& opener);

// Starts the program's own executable again with the arguments (the restart
// after a change of language), as a list and never through a shell. False
// when the executable is unknown or could not be started.
bool RestartProgram(const std::vector<std::string>& arguments, Opener& opener);

// ---- Lists and screen -----------------------------------------------------

// Keeps items 0 to index; a negative index empties the list, a null list is
// left alone.
void TruncateStringList(std::vector<std::string>* list, int index);

// A saved left (top) edge brought back onto a screen screenExtent pixels wide
// (high): values beyond the extent less 16 become half the extent.
int ClampToScreen(int value, int screenExtent);

} // namespace kestrin
