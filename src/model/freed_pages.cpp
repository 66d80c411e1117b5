/*
 * Counts the living KeepFreedPages objects, so that the first calls Keep and the last HandBack.
 */
#include "model/freed_pages.h"

namespace kestrin {

namespace {

constinit FreedPagesHooks hooks;
constinit int depth = 0;

} // namespace

void SetFreedPagesHooks(FreedPagesHooks newHooks)
{
    hooks = newHooks;
}

KeepFreedPages::KeepFreedPages()
{
    if (depth++ == 0 && hooks.Keep != nullptr)
        hooks.Keep();
}

KeepFreedPages::~KeepFreedPages()
{
    // With two nested, depth falls 2, 1, 0 and only 0 hands back.
    if (--depth == 0 && hooks.HandBack != nullptr)
        hooks.HandBack();
}

} // namespace kestrin
