/*
 * Records hook calls by appending words to a shared string: nested KeepFreedPages objects must run
 * the first hook when the outermost begins and the second when it ends. The string is never
 * cleared, so each expectation holds the whole history.
 */
#include "model/freed_pages.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrin {
namespace {

std::string calls;

TEST(FreedPages, NestedKeepsAskOnceAndHandBackOnce)
{
    SetFreedPagesHooks({[] { calls += "keep "; }, [] { calls += "back "; }});
    {
        const KeepFreedPages outer;
        {
            const KeepFreedPages inner;
        }
        EXPECT_EQ(calls, "keep ");
    }
    EXPECT_EQ(calls, "keep back ");
    {
        const KeepFreedPages again;
    }
    EXPECT_EQ(calls, "keep back keep back ");
    // Without hooks (as under the tests' allocator) nothing is called.
    SetFreedPagesHooks({});
    {
        const KeepFreedPages none;
    }
    EXPECT_EQ(calls, "keep back keep back ");
}

} // namespace
} // namespace kestrin
