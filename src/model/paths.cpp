/*
 * Works out from the environment, the password file and the program's own location where settings,
 * user data and shipped data live, and looks up shipped files there. Nothing is cached: each call
 * reads the environment again, so a changed variable takes effect at once. The folder functions
 * only compute paths, which may not exist yet; EnsureFolder is the one that creates them.
 */
#include "model/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

namespace kestrin {

namespace fs = std::filesystem;

namespace {

constexpr const char* programFolderName = "kestrin";

// An environment value that is set and not empty.
const char* EnvValue(const char* name)
{
    // The pointer belongs to the environment and may go stale when that changes, so callers copy
    // it into a path at once.
    const char* value = std::getenv(name);
    return (value && *value) ? value : nullptr;
}

fs::path TestHome()
{
    const char* home = EnvValue("KESTRIN_HOME");
    return home ? fs::path(home) : fs::path();
}

fs::path UserHome()
{
    if (const char* home = EnvValue("HOME"))
        return home;
    // No HOME (a service or a stripped environment): ask the password file.
    std::string buffer(16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives 0 with found still null, so both are tested. pw_dir points
    // into buffer, and the returned path copies it before buffer goes.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && *found->pw_dir)
        return found->pw_dir;
    return fs::current_path();
}

// An XDG base folder: the variable when it holds an absolute path (the
// standard says relative ones are to be ignored), else the default below HOME.
fs::path XdgFolder(const char* variable, const fs::path& defaultBelowHome)
{
    if (const char* value = EnvValue(variable)) {
        fs::path path(value);
        if (path.is_absolute())
            return path;
    }
    return UserHome() / defaultBelowHome;
}

bool IsFolder(const fs::path& path)
{
    std::error_code ec;
    return fs::is_directory(path, ec);
}

} // namespace

fs::path ConfigFolder()
{
    if (fs::path home = TestHome(); !home.empty())
        return home / "config" / programFolderName;
    return XdgFolder("XDG_CONFIG_HOME", ".config") / programFolderName;
}

fs::path SettingsFilePath()
{
    return ConfigFolder() / "Kestrin.ini";
}

fs::path UserDataFolder()
{
    if (fs::path home = TestHome(); !home.empty())
        return home / "data" / programFolderName;
    return XdgFolder("XDG_DATA_HOME", fs::path(".local") / "share") / programFolderName;
}

fs::path UserDataFilePath(std::string_view fileName)
{
    return UserDataFolder() / fs::path(fileName).filename();
}

fs::path InstalledDataFolder()
{
    if (const char* dataDir = EnvValue("KESTRIN_DATA_DIR"))
        return dataDir;
    if (fs::path home = TestHome(); !home.empty())
        return home / "share" / programFolderName;
    // Installed with a prefix: <prefix>/bin/kestrin and <prefix>/share/kestrin.
    const fs::path exe = ProgramExecutable();
    // For /opt/k/bin/kestrin the two parent steps give /opt/k, and the folder tried is
    // /opt/k/share/kestrin. When that is no folder, /usr/share is used.
    if (!exe.empty()) {
        const fs::path besideProgram =
            exe.parent_path().parent_path() / "share" / programFolderName;
        if (IsFolder(besideProgram))
            return besideProgram;
    }
    return fs::path("/usr/share") / programFolderName;
}

std::vector<fs::path> DataFolders()
{
    return {InstalledDataFolder(), UserDataFolder()};
}

fs::path FindDataFile(std::string_view relativePath)
{
    const fs::path relative(relativePath);
    // Joining a folder with an absolute path would drop the folder, so a rooted path is refused
    // first.
    if (relative.empty() || relative.has_root_path())
        return {};
    // Any such part is refused, even in "help/../otd.txt", which would stay inside.
    for (const auto& part : relative)
        if (part == "..")
            return {};
    const auto folders = DataFolders();
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
        const fs::path candidate = *it / relative;
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec))
            return candidate;
    }
    return {};
}

fs::path ProgramExecutable()
{
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe;
}

bool EnsureFolder(const fs::path& folder)
{
    std::error_code ec;
    fs::create_directories(folder, ec);
    // create_directories also returns false for a folder that is already there, so success is
    // judged by looking at the folder.
    return IsFolder(folder);
}

} // namespace kestrin
