# Read by CTest before it runs the tests of a sanitizer build: every test,
# and every program a test starts, stops at the first finding.
#  - verify_asan_link_order=0 lets libfaketime be preloaded ahead of ASan.
#  - allocator_release_to_os_interval_ms=-1: otherwise ASan's allocator
#    reads the monotonic clock while it holds a lock, and a preloaded
#    libfaketime, on its first call, parses its date and so allocates:
#    the program would wait on itself for ever at start.
set(ENV{ASAN_OPTIONS}
    "halt_on_error=1:detect_leaks=1:verify_asan_link_order=0:allocator_release_to_os_interval_ms=-1")
set(ENV{UBSAN_OPTIONS} "halt_on_error=1:print_stacktrace=1")
set(ENV{LSAN_OPTIONS} "suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp:print_suppressions=0")
