/*
 * Proves that the test binary builds, links and runs.
 */
#include <gtest/gtest.h>

TEST(Build, TestsRun) { SUCCEED(); }
