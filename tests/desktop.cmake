# The saver on the Linux desktop: inside a daemon's window (hack mode),
# ended by signals, over every monitor, and installed from its package.
add_executable(hack_request_test hack_request_test.cpp)
target_link_libraries(hack_request_test PRIVATE velmora_hack_request velmora_core GTest::gtest_main)
gtest_discover_tests(hack_request_test PROPERTIES LABELS fast)

# Stand-ins and checkers the real-server scripts use.
add_executable(stand_in_host stand_in_host.cpp)
target_link_libraries(stand_in_host PRIVATE PkgConfig::XCB)
set_target_properties(stand_in_host PROPERTIES AUTOMOC OFF)
# scene_places says where the hand markers belong, from a model of its own
# (hand_places.h), held to the worked examples by hand_places_test.
add_executable(scene_places scene_places.cpp)
set_target_properties(scene_places PROPERTIES AUTOMOC OFF)
add_executable(hand_places_test hand_places_test.cpp)
target_link_libraries(hand_places_test PRIVATE GTest::gtest_main)
set_target_properties(hand_places_test PROPERTIES AUTOMOC OFF)
gtest_discover_tests(hand_places_test PROPERTIES LABELS fast)

set(desktop_tools $<TARGET_FILE:velmora> $<TARGET_FILE:stand_in_host>
    $<TARGET_FILE:scene_places> $<TARGET_FILE:marker_place_check>)

# name | script in real/ | timeout in seconds. The xscreensaver_ ones run a
# real XScreenSaver daemon as a throwaway user the script creates and
# removes: they need root (CI's throwaway machine) and skip without it.
set(desktop_real_tests
  "hack_real_host_window|hack_host_window.sh|120"
  "hack_real_bad_window_ids|hack_bad_window_ids.sh|120"
  "hack_real_scaled|hack_scaled.sh|120"
  "hack_real_one_copy_sounds|hack_sounds.sh|120"
  "hack_real_sounds_taken_over_from_a_killed_copy|hack_sound_takeover.sh|120"
  "signals_real_end_cleanly|signals.sh|120"
  "streams_real_closed_by_the_launcher|closed_streams.sh|240"
  "monitors_real_standalone_covers|standalone_monitors.sh|120"
  "xscreensaver_real_hack_throwaway_user|xscreensaver_hack.sh|120"
  "xscreensaver_real_monitors_throwaway_user|xscreensaver_monitors.sh|180"
  "xscreensaver_real_switches_throwaway_user|xscreensaver_switches.sh|180"
)
foreach(row IN LISTS desktop_real_tests)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 name)
  list(GET fields 1 script)
  list(GET fields 2 timeout)
  add_test(NAME ${name} COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/real/${script} ${desktop_tools})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout} LABELS real SKIP_RETURN_CODE 77)
endforeach()

# The command that puts the hack into a user's ~/.xscreensaver, over a
# table of such files.
add_test(NAME xscreensaver_programs_list
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/real/xscreensaver_programs_list.sh
          ${PROJECT_SOURCE_DIR}/desktop/velmora-xscreensaver)
set_tests_properties(xscreensaver_programs_list PROPERTIES TIMEOUT 60 LABELS fast)

# The program and its module as Debian builds its own programs, hardened.
if(velmora_hardened AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  add_test(NAME build_hardened COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/real/hardened.sh
           $<TARGET_FILE:velmora> $<TARGET_FILE:velmora_sound_module>)
  set_tests_properties(build_hardened PROPERTIES TIMEOUT 60 LABELS fast)
  set(package_hardened yes)
else()
  set(package_hardened no)
endif()

add_test(NAME install_gnu_layout
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/real/install_layout.sh ${CMAKE_BINARY_DIR})
set_tests_properties(install_gnu_layout PROPERTIES TIMEOUT 60 LABELS fast)
add_test(NAME package_real_deb_installs_system_wide
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/real/package_deb.sh ${CMAKE_BINARY_DIR}
          $<TARGET_FILE:scene_places> $<TARGET_FILE:marker_place_check>)
set_tests_properties(package_real_deb_installs_system_wide PROPERTIES
  TIMEOUT 300 LABELS real SKIP_RETURN_CODE 77 ENVIRONMENT VELMORA_HARDENED=${package_hardened})
# The installed theme entry under MATE's own screen saver, as a throwaway
# user with a session bus of its own.
add_test(NAME mate_screensaver_real_theme_throwaway_user
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/real/mate_screensaver.sh ${CMAKE_BINARY_DIR}
          $<TARGET_FILE:scene_places> $<TARGET_FILE:marker_place_check>)
set_tests_properties(mate_screensaver_real_theme_throwaway_user PROPERTIES
  TIMEOUT 120 LABELS real SKIP_RETURN_CODE 77)
# These run the build folder's install script, which keeps its manifest in
# the build folder.
set_tests_properties(install_gnu_layout package_real_deb_installs_system_wide
  mate_screensaver_real_theme_throwaway_user PROPERTIES RESOURCE_LOCK velmora_build_install)
