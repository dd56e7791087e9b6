# Plain C++ helpers shared by every handler.
add_executable(core_test numeric_test.cpp second_lock_test.cpp switches_test.cpp
  form_timer_table_test.cpp dialog_model_test.cpp activation_test.cpp twips_test.cpp
  random_source_test.cpp)
target_link_libraries(core_test PRIVATE velmora_core velmora_runtime_core GTest::gtest_main)
gtest_discover_tests(core_test PROPERTIES LABELS fast)
