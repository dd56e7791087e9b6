# The local time, at every zone's offset and summer time.
add_executable(local_clock_test local_clock_test.cpp)
target_link_libraries(local_clock_test PRIVATE velmora_runtime_core GTest::gtest_main)
gtest_discover_tests(local_clock_test PROPERTIES LABELS fast)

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
