# The options dialog's handlers on the virtual runtime.
add_executable(form2_test form2_test.cpp)
target_link_libraries(form2_test PRIVATE velmora_settings velmora_virtual GTest::gtest_main)
gtest_discover_tests(form2_test PROPERTIES LABELS fast)
