# How sharp the saver draws on large screens, under real X servers: the
# screenshot against the ray marcher's own render at the screen's size.
add_executable(sharpness_check sharpness_check.cpp)
target_link_libraries(sharpness_check PRIVATE
  velmora_scene velmora_virtual velmora_qt velmora_assets velmora_scene_render)
set_target_properties(sharpness_check PROPERTIES AUTOMOC OFF)

add_test(NAME scene_sharpness_on_screen
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/real/scene_sharpness.sh
    $<TARGET_FILE:velmora> $<TARGET_FILE:sharpness_check>)
set_tests_properties(scene_sharpness_on_screen PROPERTIES
  TIMEOUT 300
  LABELS real
  RESOURCE_LOCK velmora_saver_instance)
