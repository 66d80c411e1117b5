/*
 * Runs a Python script as a child process, with its standard output sent to a file, to make
 * benchmark input, and asks the system for the peak memory of this process.
 */
#include "support/bench_files.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

extern char** environ;

namespace kestrin {

std::filesystem::path GeneratedGedcomFile(int people)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / "kestrin_bench_gedcom";
    fs::create_directories(folder);
    const fs::path file = folder / ("people_" + std::to_string(people) + ".ged");
    if (fs::exists(file))
        return file;
    // Written under another name and renamed only on success, so an interrupted run leaves no
    // half-written file for the exists check above to accept.
    const fs::path partial = fs::path(file).concat(".part");
    const std::string script = std::string(KESTRIN_SHARED_DIR) + "/tools/gen-gedcom.py";
    const std::string count = std::to_string(people);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, partial.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    char* argv[] = {const_cast<char*>("python3"), const_cast<char*>(script.c_str()),
                    const_cast<char*>(count.c_str()), nullptr};
    pid_t pid = 0;
    // Starts as a failure, so a child that could not be started also ends in the empty path.
    int status = -1;
    if (posix_spawnp(&pid, "python3", &actions, nullptr, argv, environ) == 0)
        waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    if (status != 0)
        return {};
    fs::rename(partial, file);
    return file;
}

size_t PeakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in kibibytes.
    return static_cast<size_t>(usage.ru_maxrss) * 1024;
}

} // namespace kestrin
