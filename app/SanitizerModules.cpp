// Under AddressSanitizer, a library closed before the leak check at exit takes its names and its
// globals with it: what it still held is reported as leaked, from "<unknown module>", and no
// suppression can name it. The GL driver and the libraries SDL loads for X close that way when
// the window goes, so in a sanitizer build closing a library does nothing; third parties' real
// leaks are then named and suppressed (tests/lsan.supp).
#if defined(__SANITIZE_ADDRESS__)
extern "C" int dlclose(void*) { return 0; }
#endif
