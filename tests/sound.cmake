# Reading, decoding and playing the sounds.
add_executable(sound_test
  wave_image_test.cpp
  sound_decoding_test.cpp
)
target_link_libraries(sound_test PRIVATE velmora_wave GTest::gtest_main)
target_compile_definitions(sound_test PRIVATE
  VELMORA_ASSET_DIR="${PROJECT_SOURCE_DIR}/assets")
gtest_discover_tests(sound_test PROPERTIES LABELS fast)

# The player itself, with whatever audio the machine has.
add_executable(sound_player_test sound_player_test.cpp)
target_link_libraries(sound_player_test PRIVATE velmora_sound GTest::gtest_main)
target_compile_definitions(sound_player_test PRIVATE
  VELMORA_ASSET_DIR="${PROJECT_SOURCE_DIR}/assets")
gtest_discover_tests(sound_player_test PROPERTIES LABELS fast)

# What loading the module brings into a program.
add_test(NAME sound_module_libraries
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/real/sound_module_libraries.sh
          $<TARGET_FILE:velmora_sound_module>)
set_tests_properties(sound_module_libraries PROPERTIES LABELS fast)

# Plays the embedded sounds through the real player for tests/real/.
add_executable(sound_probe sound_probe.cpp)
target_link_libraries(sound_probe PRIVATE velmora_sound velmora_assets Qt6::Core)

add_test(NAME sound_real_playback
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/real/sound_playback.sh
          $<TARGET_FILE:sound_probe>)
add_test(NAME sound_real_no_server
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/real/sound_no_server.sh
          $<TARGET_FILE:sound_probe>)
set_tests_properties(sound_real_playback sound_real_no_server PROPERTIES
  TIMEOUT 120 LABELS real)

# The server killed and started again under the player. The onset finder
# comes with the real_scene area, which a build of all areas has.
if(TARGET recording_onsets)
  add_test(NAME sound_real_server_restart
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/real/sound_server_restart.sh
            $<TARGET_FILE:sound_probe> $<TARGET_FILE:recording_onsets>)
  set_tests_properties(sound_real_server_restart PROPERTIES TIMEOUT 120 LABELS real)
endif()

# Recorded lengths are checked to within 50 ms: measured alone.
set_tests_properties(sound_real_playback PROPERTIES RUN_SERIAL TRUE)
