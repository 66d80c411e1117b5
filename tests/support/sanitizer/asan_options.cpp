// Built into every test program of the sanitized test tree. Undefined
// behaviour stops there at a trap instruction; with this option
// AddressSanitizer reports such a stop with its stack and source lines, as it
// does a bad memory access, instead of the process ending on a bare signal.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options()
{
    return "handle_sigill=1";
}

// The window tests that run on an X server (xvfb-run) reach D-Bus through
// Qt's desktop support, whose library keeps a buffer until the process ends.
// Hunspell's loading of a dictionary is not safe against exceptions: when
// memory runs out part way (the memory tests make it), what it had loaded
// stays allocated.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\nleak:libhunspell\n";
}
