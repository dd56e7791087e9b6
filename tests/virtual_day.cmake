# One virtual day of the whole program on the virtual runtime, folded into
# one digest of every draw and play request. The digest is a constant of
# the test, so the Linux build and the Windows build (run under Wine) give
# the same one or fail.
add_executable(virtual_day_test virtual_day_test.cpp)
target_link_libraries(virtual_day_test PRIVATE velmora_app velmora_virtual GTest::gtest_main)
set_target_properties(virtual_day_test PROPERTIES AUTOMOC OFF)
gtest_discover_tests(virtual_day_test PROPERTIES LABELS fast)
