// The main of a program holding the window tests of one subsystem:
// `ui_<subsystem>_tests NAME [QtTest arguments]` runs the class registered
// under NAME; `ui_<subsystem>_tests` alone runs every class, one after another.
#include "support/qtest_registry.h"

#include <cstdio>
#include <map>

namespace kestrin::test {
namespace {

std::map<std::string, QtTestRunner>& Registry()
{
    static std::map<std::string, QtTestRunner> registry;
    return registry;
}

std::string BaseName(std::string path)
{
    if (const auto slash = path.find_last_of("/\\"); slash != std::string::npos)
        path.erase(0, slash + 1);
    if (const auto dot = path.rfind('.'); dot != std::string::npos)
        path.erase(dot);
    return path;
}

} // namespace

bool RegisterQtTest(const char* file, QtTestRunner runner)
{
    Registry().emplace(BaseName(file), std::move(runner));
    return true;
}

int RunRegisteredQtTest(const std::string& name, int argc, char** argv)
{
    const auto found = Registry().find(name);
    if (found == Registry().end()) {
        std::fprintf(stderr, "No window test named \"%s\". Known:\n", name.c_str());
        for (const auto& entry : Registry())
            std::fprintf(stderr, "  %s\n", entry.first.c_str());
        return 2;
    }
    return found->second(argc, argv);
}

std::vector<std::string> RegisteredQtTestNames()
{
    std::vector<std::string> names;
    for (const auto& entry : Registry())
        names.push_back(entry.first);
    return names;
}

} // namespace kestrin::test

int main(int argc, char* argv[])
{
    using namespace kestrin::test;
    if (argc >= 2 && argv[1][0] != '-') {
        // The class's own arguments follow its name; QtTest sees the program
        // name first, as usual.
        std::vector<char*> args{argv[0]};
        args.insert(args.end(), argv + 2, argv + argc);
        args.push_back(nullptr);
        return RunRegisteredQtTest(argv[1], static_cast<int>(args.size()) - 1, args.data());
    }
    int failures = 0;
    for (const auto& name : RegisteredQtTestNames())
        failures += RunRegisteredQtTest(name, argc, argv) != 0;
    return failures == 0 ? 0 : 1;
}
