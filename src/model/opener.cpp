#include "model/opener.h"

#include "model/file_error.h"
#include "model/message_box.h"
#include "text/formatter.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace kestrin {

namespace {

// Runs file (searched on PATH when searchPath) with the arguments and does
// not wait for it. A short-lived middle process starts it and exits at once,
// so the program never leaves a zombie behind; a pipe closed on exec tells
// whether the start succeeded.
bool Spawn(const std::string& file, const std::vector<std::string>& arguments, bool searchPath)
{
    // Everything the children need is prepared before fork: after it only
    // async-signal-safe calls are made.
    std::vector<std::string> args;
    args.reserve(arguments.size() + 1);
    args.push_back(file);
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    int status[2];
    if (pipe2(status, O_CLOEXEC) != 0)
        return false;
    const pid_t middle = fork();
    if (middle < 0) {
        close(status[0]);
        close(status[1]);
        return false;
    }
    if (middle == 0) {
        close(status[0]);
        const pid_t child = fork();
        if (child == 0) {
            setsid();
            if (searchPath)
                execvp(argv[0], argv.data());
            else
                execv(argv[0], argv.data());
            const int error = errno;
            [[maybe_unused]] ssize_t written = write(status[1], &error, sizeof error);
            _exit(127);
        }
        _exit(child < 0 ? 1 : 0);
    }
    close(status[1]);
    int middleStatus = 0;
    while (waitpid(middle, &middleStatus, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got = 0;
    do {
        got = read(status[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    close(status[0]);
    return WIFEXITED(middleStatus) && WEXITSTATUS(middleStatus) == 0 && got == 0;
}

} // namespace

Opener& DesktopSpawnOpener()
{
    static SpawnOpener opener;
    return opener;
}

bool SpawnOpener::OpenFile(const std::filesystem::path& path)
{
    return Spawn("xdg-open", {path.string()}, true);
}

bool SpawnOpener::OpenUrl(std::string_view url)
{
    return Spawn("xdg-open", {std::string(url)}, true);
}

bool SpawnOpener::StartProgram(const std::filesystem::path& program,
                               const std::vector<std::string>& arguments)
{
    return Spawn(program.string(), arguments, false);
}

void OpenLogFile(Opener& opener, MessageSink& messages, const std::filesystem::path& log)
{
    opener.OpenFileWatched(log, [log, &messages] {
        messages.ShowMessageBox(FormatStr(TextTable::Msg, "MSG_LOGVIEWFAIL",
                                          log.filename().string(), FolderForMessage(log).string()),
                                MkWarning);
    });
}

} // namespace kestrin
