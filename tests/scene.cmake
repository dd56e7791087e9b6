# The saver window's scene on the virtual runtime: layout, hands, chimes,
# mouth and head, and a week-long run.
add_executable(scene_test
  activate_test.cpp
  clock_hands_test.cpp
  chimes_test.cpp
  mouth_animation_test.cpp
  head_animation_test.cpp
  scene_soak_test.cpp
)
target_link_libraries(scene_test PRIVATE velmora_scene velmora_virtual GTest::gtest_main)
set_target_properties(scene_test PROPERTIES AUTOMOC OFF)
# The week-long run takes most of the time: it is slow, the rest fast.
gtest_discover_tests(scene_test TEST_FILTER "-SceneSoak.*" PROPERTIES LABELS fast)
gtest_discover_tests(scene_test TEST_FILTER "SceneSoak.*" PROPERTIES LABELS slow)
