# The scene on a real X server with a faked wall clock and a private sound
# server: hand markers in a screenshot, chime strokes in a recording, mouth
# frames during a stroke.

add_executable(marker_place_check marker_place_check.cpp)
target_link_libraries(marker_place_check PRIVATE velmora_assets Qt6::Gui)

add_executable(recording_onsets recording_onsets.cpp)
set_target_properties(recording_onsets PROPERTIES AUTOMOC OFF)

set(real_scene_dir ${CMAKE_CURRENT_SOURCE_DIR}/real)

add_test(NAME scene_onsets_check
  COMMAND ${real_scene_dir}/scene_onsets_check.sh $<TARGET_FILE:recording_onsets>)
set_tests_properties(scene_onsets_check PROPERTIES TIMEOUT 60 LABELS fast)

add_test(NAME scene_hands_on_screen
  COMMAND ${real_scene_dir}/scene_hands.sh $<TARGET_FILE:velmora> $<TARGET_FILE:marker_place_check>)

add_test(NAME scene_chimes_heard
  COMMAND ${real_scene_dir}/scene_chimes.sh
    $<TARGET_FILE:velmora> $<TARGET_FILE:recording_onsets>)

# Both run the saver, which allows one copy at a time, and the chime test
# measures timing to within a tenth of a second: neither shares the machine
# with another saver.
set_tests_properties(scene_hands_on_screen scene_chimes_heard PROPERTIES
  TIMEOUT 120
  LABELS real
  RESOURCE_LOCK velmora_saver_instance)

# The chime test measures onsets to within 150 ms: on a small machine a
# busy neighbour (the asset tool renders on every core) could push a tick
# late, so it runs alone.
set_tests_properties(scene_chimes_heard PROPERTIES RUN_SERIAL TRUE)

# The saver's clock set back under it, to just before an hour.
add_test(NAME scene_clock_set_back_strikes
  COMMAND ${real_scene_dir}/scene_clock_set_back.sh $<TARGET_FILE:velmora>)
set_tests_properties(scene_clock_set_back_strikes PROPERTIES TIMEOUT 120 LABELS real)
