#pragma once

// The main of a benchmark program that shows windows: Qt on the offscreen
// platform, and settings in a folder of the program's own that is removed at
// the end. Header only: only the window benchmarks link Qt.

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

namespace kestrin {

inline int RunWindowBenchmarks(int argc, char** argv, std::string_view name)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() /
        ("kestrin-" + std::string(name) + "-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home);
    ::setenv("KESTRIN_HOME", home.c_str(), 1);
    int result = 0;
    {
        QApplication application(argc, argv);
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
            result = 1;
        } else {
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
        }
    }
    std::filesystem::remove_all(home);
    return result;
}

} // namespace kestrin
