#pragma once

// Whether the allocator keeps the pages of freed memory for a while. The
// programs' allocator hands them back to the system at once, so that an
// idle program holds no memory it does not use. A long run that makes and
// drops large buffers one after another (the pages of a web site, their
// charts and tables) then takes fresh pages for every buffer, and each
// first touch of a page is a fault that costs more than writing the page.
// While a KeepFreedPages lives, freed pages wait a moment for reuse; when
// the last one ends, every page kept goes back at once.

namespace kestrin {

struct FreedPagesHooks
{
    void (*Keep)() = nullptr;
    void (*HandBack)() = nullptr;
};

// Set at start-up by a program whose allocator can keep freed pages; with
// none (the tests' allocator) KeepFreedPages changes nothing.
void SetFreedPagesHooks(FreedPagesHooks hooks);

// Keeps freed pages while it lives; nests, on one thread.
class KeepFreedPages
{
  public:
    KeepFreedPages();
    ~KeepFreedPages();
    KeepFreedPages(const KeepFreedPages&) = delete;
    KeepFreedPages& operator=(const KeepFreedPages&) = delete;
};

} // namespace kestrin
