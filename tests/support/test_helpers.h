#pragma once

// Small helpers that many tests share: whole files as bytes, and dates made
// from their parts.

#include "model/gen_date.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace kestrin {

// The folders MakeTempDir made, removed with everything in them when the
// test program ends. A child process the program forked leaves them alone.
class TempDirsOfProcess
{
  public:
    static void Add(const std::filesystem::path& dir)
    {
        static TempDirsOfProcess made;
        made.dirs_.push_back(dir);
    }
    TempDirsOfProcess(const TempDirsOfProcess&) = delete;
    TempDirsOfProcess& operator=(const TempDirsOfProcess&) = delete;
    ~TempDirsOfProcess()
    {
        if (::getpid() != owner_)
            return;
        for (const std::filesystem::path& dir : dirs_) {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
    }

  private:
    TempDirsOfProcess() = default;
    pid_t owner_ = ::getpid();
    std::vector<std::filesystem::path> dirs_;
};

// A new empty folder of its own under the system's temporary folder, so that
// test programs running side by side never share one; removed when the
// program ends.
inline std::filesystem::path MakeTempDir(std::string_view prefix)
{
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        return {};
    }
    TempDirsOfProcess::Add(pattern);
    return pattern;
}

// A new temporary folder (as MakeTempDir) that the program then takes for its
// settings home: KESTRIN_HOME names it. Empty, and nothing set, when it cannot
// be made.
inline std::filesystem::path UseTempHome(std::string_view prefix)
{
    std::filesystem::path home = MakeTempDir(prefix);
    if (!home.empty()) {
        ::setenv("KESTRIN_HOME", home.c_str(), 1);
    }
    return home;
}

inline std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first line of a database file as the program writes it.
inline constexpr const char* DatabaseFileProlog =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\r\n";

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A date part; modifier and calendar codes as stored (0 exact, 0 Gregorian).
inline DateVal Part(int32_t year, int32_t month = 0, int32_t day = 0, int32_t modifier = 0,
                    int32_t calendar = 0)
{
    DateVal part;
    part.Modifier = modifier;
    part.Calendar = calendar;
    part.Year = year;
    part.Month = month;
    part.Day = day;
    return part;
}

// A whole date with its sort value.
inline GenDate MakeDate(DateVal start, DateVal end = {}, int32_t type = GenDate::Single)
{
    GenDate date;
    date.Type = type;
    date.StartDate = start;
    date.EndDate = end;
    date.UpdateSortValue();
    return date;
}

} // namespace kestrin
