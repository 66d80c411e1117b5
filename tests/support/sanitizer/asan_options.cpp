// Built into every test program of the sanitized test tree. Undefined
// behaviour stops there at a trap instruction; with this option
// AddressSanitizer reports such a stop with its stack and source lines, as it
// does a bad memory access, instead of the process ending on a bare signal.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options()
{
    return "handle_sigill=1";
}
