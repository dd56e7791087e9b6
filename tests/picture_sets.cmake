# The set each picture is drawn from, for a table of screens: the scene on
# the virtual runtime, its sizes turned into device pixels as the runtimes
# draw them.
add_executable(picture_set_choice_test picture_set_choice_test.cpp)
target_link_libraries(picture_set_choice_test PRIVATE
  velmora_scene velmora_virtual velmora_runtime_core GTest::gtest_main)
set_target_properties(picture_set_choice_test PROPERTIES AUTOMOC OFF)
gtest_discover_tests(picture_set_choice_test PROPERTIES LABELS fast)
