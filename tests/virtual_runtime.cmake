# The virtual-time runtime itself: clock, timers, records, program flow.
add_executable(virtual_runtime_test virtual_runtime_test.cpp)
target_link_libraries(virtual_runtime_test PRIVATE velmora_virtual velmora_scene GTest::gtest_main)
set_target_properties(virtual_runtime_test PROPERTIES AUTOMOC OFF)
gtest_discover_tests(virtual_runtime_test PROPERTIES LABELS fast)
