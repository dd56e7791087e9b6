# Start-up and leaving on the virtual runtime.
add_executable(app_test start_up_test.cpp leaving_test.cpp program_test.cpp)
target_link_libraries(app_test PRIVATE velmora_app velmora_virtual GTest::gtest_main)
gtest_discover_tests(app_test PROPERTIES LABELS fast)
