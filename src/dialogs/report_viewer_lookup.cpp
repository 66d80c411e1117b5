/*
 * Finds the program that opens a kind of report by narrowing in steps. A pattern is cut to its
 * extension, the extension is mapped to MIME types, each type gives an ordered list of desktop
 * file ids, and each id leads to an executable path. The first candidate to pass all steps wins,
 * and one that fails sends the search on to the next. The folders travel down in one
 * DesktopLocations value, so the environment is read only while that value is built.
 */
#include "dialogs/report_viewer_lookup.h"

#include "model/file_utils.h"
#include "model/ini_file.h"
#include "text/str_utils.h"

#include <cstdlib>
#include <optional>
#include <system_error>

namespace kestrin {

namespace {

namespace fs = std::filesystem;

// Size limits handed to IniFile: 1 MiB for a single desktop entry, 16 MiB for the lists, which
// gather the associations of many types.
constexpr std::size_t MaxDesktopFileSize = std::size_t{1} << 20;
constexpr std::size_t MaxListFileSize = std::size_t{16} << 20;

std::string EnvValue(const char* name)
{
    // getenv gives null for an unset variable, and a std::string must not be built from null.
    // Unset and empty look alike to the callers, so their fallbacks cover both.
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Trims the parts and drops the empty ones: "a;;b;" gives just a and b, so a trailing separator
// adds nothing.
std::vector<std::string> SplitList(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        // Without a further separator find gives npos, which min turns into the end of the text.
        // start then becomes size + 1, and that ends the loop.
        const std::size_t end = std::min(text.find(separator, start), text.size());
        std::string part = Trim(text.substr(start, end - start));
        if (!part.empty())
            parts.push_back(std::move(part));
        start = end + 1;
    }
    return parts;
}

// The fallback replaces an empty text only; a text made up of relative folders gives an empty
// list. Relative folders are dropped because their meaning would change with the current folder.
std::vector<fs::path> PathList(std::string_view text, std::string_view fallback)
{
    std::vector<fs::path> paths;
    for (const std::string& part : SplitList(text.empty() ? fallback : text, ':'))
        if (fs::path(part).is_absolute())
            paths.emplace_back(part);
    return paths;
}

// A relative value counts as unset. Without HOME the result is an empty path, which has to be
// tested before anything is appended to it, or the path would become relative.
fs::path HomeFolder(const char* variable, std::string_view underHome)
{
    const std::string value = EnvValue(variable);
    if (!value.empty() && fs::path(value).is_absolute())
        return value;
    const std::string home = EnvValue("HOME");
    return home.empty() ? fs::path() : fs::path(home) / underHome;
}

bool IsFile(const fs::path& path)
{
    // The error_code overload keeps is_regular_file from throwing, so a path that cannot be
    // examined counts as no file.
    std::error_code error;
    return !path.empty() && fs::is_regular_file(path, error);
}

// The first word of an Exec value, its quoting undone. Inside double quotes
// a backslash takes the next character as it is.
std::string FirstExecWord(std::string_view exec)
{
    std::size_t i = 0;
    while (i < exec.size() && exec[i] == ' ')
        ++i;
    std::string word;
    // A quoted program may hold spaces: "/opt/My App/run" %f gives /opt/My App/run.
    if (i < exec.size() && exec[i] == '"') {
        for (++i; i < exec.size() && exec[i] != '"'; ++i) {
            // Stepping over the backslash lets an escaped quote join the word instead of ending
            // it. The bound keeps i inside the text when the backslash comes last.
            if (exec[i] == '\\' && i + 1 < exec.size())
                ++i;
            word += exec[i];
        }
        return i < exec.size() ? word : std::string(); // an unclosed quote
    }
    for (; i < exec.size() && exec[i] != ' '; ++i)
        word += exec[i];
    // A field code on its own (%f, %U) is an argument, never the program.
    if (word.size() == 2 && word[0] == '%')
        return {};
    return word;
}

fs::path FindOnSearchPath(const std::string& program, const DesktopLocations& locations)
{
    if (program.empty())
        return {};
    // A name with a slash is a path and is not searched for. A relative one such as bin/view is
    // refused, since it would depend on the current folder.
    if (program.find('/') != std::string::npos) {
        const fs::path path(program);
        return path.is_absolute() && IsExecutableProgram(path) ? path : fs::path();
    }
    // The order of the folders decides. A file of the right name that is not executable is passed
    // over, and the search goes on in the next folder.
    for (const fs::path& folder : locations.SearchPath) {
        const fs::path candidate = folder / program;
        if (IsExecutableProgram(candidate))
            return candidate;
    }
    return {};
}

// Where a desktop file id is installed: applications/<id> in the data home,
// then in each data folder.
std::optional<fs::path> FindDesktopFile(const std::string& id, const DesktopLocations& locations)
{
    // The id is joined to a folder below, so it must be a bare file name; a slash or ".." could
    // lead out of the applications folder.
    if (id.empty() || id.find('/') != std::string::npos || id.find("..") != std::string::npos)
        return std::nullopt;
    // The data home comes first, so a user's own entry hides a system entry with the same id. If
    // the hidden copy is the only usable one, it is still not tried: the caller moves on to the
    // next id.
    std::vector<fs::path> roots;
    if (!locations.DataHome.empty())
        roots.push_back(locations.DataHome);
    roots.insert(roots.end(), locations.DataDirs.begin(), locations.DataDirs.end());
    for (const fs::path& root : roots) {
        const fs::path candidate = root / "applications" / id;
        if (IsFile(candidate))
            return candidate;
    }
    return std::nullopt;
}

// The first entry of the list that is installed and names a usable program.
std::optional<DesktopProgram> FirstUsableEntry(std::string_view list,
                                               const DesktopLocations& locations)
{
    for (const std::string& id : SplitList(list, ';')) {
        const auto file = FindDesktopFile(id, locations);
        if (!file)
            continue;
        DesktopProgram program = ReadDesktopProgram(*file, locations);
        if (!program.Program.empty())
            return program;
    }
    return std::nullopt;
}

// The mimeapps.list files in their order of precedence.
std::vector<fs::path> MimeAppsLists(const DesktopLocations& locations)
{
    // User folders come before system ones, and the configuration folders before the applications
    // folders. The paths returned need not exist; the caller checks each.
    std::vector<fs::path> folders;
    if (!locations.ConfigHome.empty())
        folders.push_back(locations.ConfigHome);
    folders.insert(folders.end(), locations.ConfigDirs.begin(), locations.ConfigDirs.end());
    if (!locations.DataHome.empty())
        folders.push_back(locations.DataHome / "applications");
    for (const fs::path& dir : locations.DataDirs)
        folders.push_back(dir / "applications");

    std::vector<fs::path> lists;
    for (const fs::path& folder : folders) {
        // Within one folder the desktop's own file goes first: for gnome, gnome-mimeapps.list and
        // then mimeapps.list.
        for (const std::string& desktop : locations.CurrentDesktops)
            lists.push_back(folder / (desktop + "-mimeapps.list"));
        lists.push_back(folder / "mimeapps.list");
    }
    return lists;
}

} // namespace

DesktopLocations DesktopLocationsFromEnvironment()
{
    DesktopLocations locations;
    locations.ConfigHome = HomeFolder("XDG_CONFIG_HOME", ".config");
    locations.ConfigDirs = PathList(EnvValue("XDG_CONFIG_DIRS"), "/etc/xdg");
    locations.DataHome = HomeFolder("XDG_DATA_HOME", ".local/share");
    locations.DataDirs = PathList(EnvValue("XDG_DATA_DIRS"), "/usr/local/share:/usr/share");
    locations.SearchPath = PathList(EnvValue("PATH"), "/usr/local/bin:/usr/bin:/bin");
    // The names become file name prefixes and keep their order: "ubuntu:GNOME" gives ubuntu, then
    // gnome.
    for (const std::string& desktop : SplitList(EnvValue("XDG_CURRENT_DESKTOP"), ':'))
        locations.CurrentDesktops.push_back(ToLowerText(desktop));
    return locations;
}

DesktopProgram ReadDesktopProgram(const fs::path& desktopFile, const DesktopLocations& locations)
{
    const IniFile entry(desktopFile, MaxDesktopFileSize);
    if (entry.Status() != IniFile::LoadStatus::Read)
        return {};
    constexpr std::string_view section = "Desktop Entry";
    DesktopProgram program;
    program.Program =
        FindOnSearchPath(FirstExecWord(entry.ReadString(section, "Exec", "")), locations);
    // Name is filled only along with Program, so a failed lookup leaves both empty.
    if (!program.Program.empty())
        program.Name = Trim(entry.ReadString(section, "Name", ""));
    return program;
}

DesktopProgram DefaultApplicationForType(std::string_view mimeType,
                                         const DesktopLocations& locations)
{
    if (mimeType.empty())
        return {};
    // A list that does not name the type, or names only unusable entries, does not end the search;
    // the next list gets its turn.
    for (const fs::path& listFile : MimeAppsLists(locations)) {
        if (!IsFile(listFile))
            continue;
        const IniFile list(listFile, MaxListFileSize);
        const std::string ids = list.ReadString("Default Applications", mimeType, "");
        if (auto program = FirstUsableEntry(ids, locations))
            return *program;
    }
    // The caches record which installed programs can handle a type, not what the user chose, so
    // they are read only after all the lists have failed.
    std::vector<fs::path> caches;
    if (!locations.DataHome.empty())
        caches.push_back(locations.DataHome / "applications" / "mimeinfo.cache");
    for (const fs::path& dir : locations.DataDirs)
        caches.push_back(dir / "applications" / "mimeinfo.cache");
    for (const fs::path& cacheFile : caches) {
        if (!IsFile(cacheFile))
            continue;
        const IniFile cache(cacheFile, MaxListFileSize);
        if (auto program =
                FirstUsableEntry(cache.ReadString("MIME Cache", mimeType, ""), locations))
            return *program;
    }
    return {};
}

std::string LookupDefaultReportViewer(std::string_view pattern, const DesktopLocations& locations)
{
    // The last dot counts: "*.rtf" gives ".rtf". A pattern such as "*.*" gives ".*", which matches
    // no kind below, so types stays empty and so does the result.
    const std::size_t dot = pattern.rfind('.');
    if (dot == std::string_view::npos)
        return {};
    const std::string extension = ToLowerText(pattern.substr(dot));
    // The file kinds the program writes reports in.
    std::vector<std::string_view> types;
    // RTF goes by two type names; text/rtf is tried only when application/rtf leads to no program.
    if (extension == ".rtf")
        types = {"application/rtf", "text/rtf"};
    else if (extension == ".htm" || extension == ".html")
        types = {"text/html"};
    else if (extension == ".txt")
        types = {"text/plain"};
    for (const std::string_view type : types) {
        const DesktopProgram program = DefaultApplicationForType(type, locations);
        if (!program.Program.empty())
            return program.Program.string();
    }
    return {};
}

std::string LookupDefaultReportViewer(std::string_view pattern)
{
    // The environment is read anew at each call, so nothing is cached between lookups.
    return LookupDefaultReportViewer(pattern, DesktopLocationsFromEnvironment());
}

} // namespace kestrin
