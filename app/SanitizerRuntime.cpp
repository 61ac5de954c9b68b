// What the sanitizer build's program tells AddressSanitizer's leak check at exit.
#if defined(__SANITIZE_ADDRESS__)

// A library closed before the leak check takes its names and its globals with it: what it still
// held is reported as leaked, from "<unknown module>", and no suppression can name it. The GL
// driver and the libraries SDL loads for X close that way when the window goes, so here closing
// a library does nothing, and third parties' real leaks are named.
extern "C" int dlclose(void*) { return 0; }

// Those leaks (D-Bus's) are suppressed by the source tree's list for every run of this build,
// the tests' and scripts' window runs included; LSAN_OPTIONS still adds to it.
#if defined(BRICKTIDE_LSAN_SUPPRESSIONS)
extern "C" const char* __lsan_default_options() { return "suppressions=" BRICKTIDE_LSAN_SUPPRESSIONS; }
#endif

#endif
