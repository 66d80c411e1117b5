// Window tests of one subsystem run from one program: each test file ends
// with KESTRIN_QTEST_MAIN(Class) instead of QTEST_MAIN(Class), which registers
// the class under the file's base name ("pages_test"). The program's main
// (tests/support/ui/qtest_main.cpp) runs the class named by its first
// argument in a process of its own, as QTEST_MAIN would, so every class is
// still one ctest entry and starts from a fresh application.
#pragma once

#include <QApplication>
#include <QtTest/QtTest>

#include <functional>
#include <string>
#include <vector>

namespace kestrin::test {

using QtTestRunner = std::function<int(int argc, char** argv)>;

// Registers a runner under the base name of the file that holds it.
bool RegisterQtTest(const char* file, QtTestRunner runner);

// Runs the registered class `name` with the remaining arguments; lists the
// names when `name` is unknown.
int RunRegisteredQtTest(const std::string& name, int argc, char** argv);

// The registered names, in order.
std::vector<std::string> RegisteredQtTestNames();

} // namespace kestrin::test

#define KESTRIN_QTEST_MAIN(TestObject)                                                             \
    static const bool kestrinQtTestRegistered_##TestObject =                                       \
        ::kestrin::test::RegisterQtTest(__FILE__, [](int argc, char** argv) {                      \
            QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                     \
            QTEST_MAIN_SETUP()                                                                     \
            TestObject tc;                                                                         \
            QTEST_SET_MAIN_SOURCE_PATH                                                             \
            return QTest::qExec(&tc, argc, argv);                                                  \
        });
