// Kestrin's programs allocate through mimalloc (linked ahead of the C library,
// so it takes over malloc and operator new for the whole process). A large
// database is millions of small records; with mimalloc on transparent huge
// pages, building them costs a fraction of the page faults and allocator time
// that the C library's heap needs.

#include <mimalloc.h>

namespace {

struct HugePagesForTheHeap {
    HugePagesForTheHeap() { mi_option_enable(mi_option_large_os_pages); }
};

// Runs before main; memory taken earlier stays where it is.
const HugePagesForTheHeap hugePagesForTheHeap;

} // namespace
