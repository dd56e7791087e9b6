# The process's standard streams on Linux, whatever the launcher left open.
add_executable(standard_streams_test standard_streams_test.cpp)
target_link_libraries(standard_streams_test PRIVATE velmora_runtime_core GTest::gtest_main)
gtest_discover_tests(standard_streams_test PROPERTIES LABELS fast)
