/*
 * Checks how environment variables decide the settings, user data and installed data folders, and
 * which of two data files is found first. Each test that changes the environment does so through a
 * guard object, whose destructor restores it even when an assertion ends the test early. The
 * lookup test works on real files in a temporary folder named after the process id.
 */
#include "model/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace kestrin {
namespace {

namespace fs = std::filesystem;

// Sets environment variables for one test and puts the old values back.
class EnvGuard
{
  public:
    void Set(const char* name, const char* value)
    {
        const char* old = std::getenv(name);
        // The old value is copied into a string because setenv may invalidate the pointer getenv
        // returned. An unset variable is kept as nullopt, so that it is later removed and not set
        // to an empty text.
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvGuard()
    {
        // Undone in reverse, so a name set twice ends with its first saved value: XDG_CONFIG_HOME
        // goes from relative/cfg back to /cfg, then to what it was before the test.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(Paths, XdgFoldersAndDefaults)
{
    EnvGuard env;
    // KESTRIN_HOME takes precedence over the XDG variables, so it must be unset for them to count.
    env.Set("KESTRIN_HOME", nullptr);
    env.Set("HOME", "/home/ann");
    env.Set("XDG_CONFIG_HOME", "/cfg");
    env.Set("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(SettingsFilePath(), fs::path("/cfg/kestrin/Kestrin.ini"));
    EXPECT_EQ(UserDataFolder(), fs::path("/home/ann/.local/share/kestrin"));

    // A relative XDG value is ignored, as the base directory rules say.
    env.Set("XDG_CONFIG_HOME", "relative/cfg");
    env.Set("XDG_DATA_HOME", "/data");
    EXPECT_EQ(SettingsFilePath(), fs::path("/home/ann/.config/kestrin/Kestrin.ini"));
    EXPECT_EQ(UserDataFilePath("IMPORT_ERR.TXT"), fs::path("/data/kestrin/IMPORT_ERR.TXT"));
}

TEST(Paths, KestrinHomeHoldsEverything)
{
    EnvGuard env;
    env.Set("KESTRIN_HOME", "/tmp/kh");
    env.Set("KESTRIN_DATA_DIR", nullptr);
    env.Set("XDG_CONFIG_HOME", "/cfg");
    EXPECT_EQ(SettingsFilePath(), fs::path("/tmp/kh/config/kestrin/Kestrin.ini"));
    EXPECT_EQ(UserDataFolder(), fs::path("/tmp/kh/data/kestrin"));
    EXPECT_EQ(InstalledDataFolder(), fs::path("/tmp/kh/share/kestrin"));
    // A log name cannot step out of the folder.
    EXPECT_EQ(UserDataFilePath("../../etc/passwd"), fs::path("/tmp/kh/data/kestrin/passwd"));
}

TEST(Paths, UserDataFileWinsOverInstalledOne)
{
    const fs::path home = fs::temp_directory_path() / ("kestrin_paths_" + std::to_string(getpid()));
    fs::remove_all(home);
    EnvGuard env;
    env.Set("KESTRIN_HOME", home.c_str());
    env.Set("KESTRIN_DATA_DIR", nullptr);
    ASSERT_TRUE(EnsureFolder(InstalledDataFolder()));
    ASSERT_TRUE(EnsureFolder(UserDataFolder()));
    std::ofstream(InstalledDataFolder() / "otd.txt") << "installed";
    std::ofstream(InstalledDataFolder() / "only.txt") << "installed";
    std::ofstream(UserDataFolder() / "otd.txt") << "user";

    EXPECT_EQ(FindDataFile("otd.txt"), UserDataFolder() / "otd.txt");
    EXPECT_EQ(FindDataFile("only.txt"), InstalledDataFolder() / "only.txt");
    EXPECT_EQ(FindDataFile("missing.txt"), fs::path());
    // This path does lead to an existing file, since the data folders are themselves called
    // kestrin. The empty result therefore shows that a name with folders in it is refused, not
    // that nothing was found. The absolute path below is refused in the same way.
    EXPECT_EQ(FindDataFile("../kestrin/otd.txt"), fs::path());
    EXPECT_EQ(FindDataFile((InstalledDataFolder() / "otd.txt").string()), fs::path());
    fs::remove_all(home);
}

TEST(Paths, ProgramExecutableIsThisTest)
{
    EXPECT_TRUE(fs::exists(ProgramExecutable()));
}

} // namespace
} // namespace kestrin
