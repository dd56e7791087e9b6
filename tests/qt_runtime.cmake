# The Qt runtime's parts on the offscreen platform, under several screens,
# and the built program under a real X server.
add_executable(qt_runtime_test
  qt_test_main.cpp
  qt_saver_window_test.cpp
  qt_form_timers_test.cpp
  qt_local_clock_test.cpp
  qt_embedded_files_test.cpp
)
target_link_libraries(qt_runtime_test PRIVATE velmora_qt velmora_scene Qt6::Test GTest::gtest)

# Each screen as the offscreen platform reads it; the rows of
# qt_saver_window_test.cpp say what each must give.
set(qt_runtime_screens
  "96|{\"screens\":[{\"name\":\"s\",\"x\":0,\"y\":0,\"width\":1024,\"height\":768,\"logicalDpi\":96,\"dpr\":1}]}|"
  "120|{\"screens\":[{\"name\":\"s\",\"x\":0,\"y\":0,\"width\":1280,\"height\":1024,\"logicalDpi\":120,\"dpr\":1}]}|"
  "120-unscaled|{\"screens\":[{\"name\":\"s\",\"x\":0,\"y\":0,\"width\":1280,\"height\":1024,\"logicalDpi\":120,\"dpr\":1}]}|QT_ENABLE_HIGHDPI_SCALING=0"
  # Scaled by Qt itself, as on X11, where the platform's own ratio is 1.
  "dpr2|{\"screens\":[{\"name\":\"s\",\"x\":0,\"y\":0,\"width\":2048,\"height\":1536,\"logicalDpi\":96,\"dpr\":1}]}|QT_SCALE_FACTOR=2"
)
foreach(row IN LISTS qt_runtime_screens)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 screen)
  list(GET fields 1 json)
  list(GET fields 2 extra)
  set(config ${CMAKE_CURRENT_BINARY_DIR}/qt_runtime_screen_${screen}.json)
  file(WRITE ${config} "${json}\n")
  set(home ${CMAKE_CURRENT_BINARY_DIR}/qt_runtime_home_${screen})
  file(MAKE_DIRECTORY ${home}/config ${home}/runtime)
  file(CHMOD ${home}/runtime PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  set(environment
    "QT_QPA_PLATFORM=offscreen:configfile=${config}"
    "VELMORA_TEST_SCREEN=${screen}"
    "HOME=${home}"
    "XDG_CONFIG_HOME=${home}/config"
    "XDG_RUNTIME_DIR=${home}/runtime")
  if(extra)
    list(APPEND environment "${extra}")
  endif()
  # One test per screen: the cases of each run in one process, as the
  # offscreen platform reads its screens once.
  add_test(NAME qt_runtime_${screen} COMMAND qt_runtime_test)
  set_tests_properties(qt_runtime_${screen} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 120
    LABELS fast)
endforeach()

# The built program under a real X server: start-up and leaving.
add_executable(qt_visible_pointer qt_visible_pointer.cpp)
target_link_libraries(qt_visible_pointer PRIVATE Qt6::Widgets)

add_test(NAME startup_real_preview
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/real/startup_preview.sh $<TARGET_FILE:velmora>)
add_test(NAME startup_real_saver
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/real/startup_saver.sh
          $<TARGET_FILE:velmora> $<TARGET_FILE:qt_visible_pointer>)
add_test(NAME startup_real_unused_services
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/real/startup_unused_services.sh $<TARGET_FILE:velmora>
          $<TARGET_FILE:stand_in_host>)
set_tests_properties(startup_real_preview startup_real_saver startup_real_unused_services
  PROPERTIES TIMEOUT 120 LABELS real)
add_test(NAME leaving_real_key
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/real/leaving_key.sh $<TARGET_FILE:velmora>)
add_test(NAME leaving_real_pointer
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/real/leaving_pointer.sh $<TARGET_FILE:velmora>)
set_tests_properties(leaving_real_key leaving_real_pointer PROPERTIES
  TIMEOUT 120 LABELS real)

# QtRuntime itself, which makes the process's QApplication.
add_executable(qt_runtime_object_test
  qt_runtime_main.cpp
  qt_runtime_services_test.cpp
  qt_runtime_hack_settings_test.cpp
  qt_runtime_settings_test.cpp
  qt_runtime_run_test.cpp
  qt_runtime_clock_test.cpp
)
target_link_libraries(qt_runtime_object_test PRIVATE velmora_qt velmora_scene velmora_app GTest::gtest)
target_compile_definitions(qt_runtime_object_test PRIVATE
  VELMORA_ASSET_DIR="${PROJECT_SOURCE_DIR}/assets")
set(qt_runtime_object_home ${CMAKE_CURRENT_BINARY_DIR}/qt_runtime_object_home)
file(MAKE_DIRECTORY ${qt_runtime_object_home}/config ${qt_runtime_object_home}/runtime)
file(CHMOD ${qt_runtime_object_home}/runtime PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
add_test(NAME qt_runtime_object COMMAND qt_runtime_object_test)
set_tests_properties(qt_runtime_object PROPERTIES
  TIMEOUT 120
  LABELS fast
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_BINARY_DIR}/qt_runtime_screen_96.json;HOME=${qt_runtime_object_home};XDG_CONFIG_HOME=${qt_runtime_object_home}/config;XDG_RUNTIME_DIR=${qt_runtime_object_home}/runtime")
add_test(NAME startup_real_no_display
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/real/startup_no_display.sh $<TARGET_FILE:velmora>
          $<TARGET_FILE:lock_holder>)
set_tests_properties(startup_real_no_display PROPERTIES TIMEOUT 120 LABELS real)

# A display that never answers, and a desktop scale no screen has.
add_executable(silent_display silent_display.cpp)
set_target_properties(silent_display PROPERTIES AUTOMOC OFF)
add_test(NAME startup_real_display_not_answering
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/real/startup_display_not_answering.sh
          $<TARGET_FILE:velmora> $<TARGET_FILE:silent_display>)
set_tests_properties(startup_real_display_not_answering PROPERTIES TIMEOUT 120 LABELS real)

# The built program over every kind of thing at its settings file's path.
add_test(NAME settings_store_real_kinds
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/real/settings_store_kinds.sh $<TARGET_FILE:velmora>)
set_tests_properties(settings_store_real_kinds PROPERTIES TIMEOUT 300 LABELS real)
