# The settings store of the Linux runtimes, plain POSIX, over files in each
# test's own folder: the store, where it lives, and the writes handlers
# hold for it.
add_executable(settings_store_test
  settings_store_test.cpp
  settings_folder_test.cpp
  held_setting_writes_test.cpp
)
target_link_libraries(settings_store_test PRIVATE velmora_posix GTest::gtest_main)
gtest_discover_tests(settings_store_test PROPERTIES LABELS fast)

# The built program's settings on a real X server: Ok killed at random
# moments, two logins' dialogs saving at once, Ok that cannot save, and
# where the settings live for each environment.
add_test(NAME settings_store_real_kill_after_ok
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/real/settings_kill_after_ok.sh $<TARGET_FILE:velmora> 200)
add_test(NAME settings_store_real_two_dialogs
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/real/settings_two_dialogs.sh $<TARGET_FILE:velmora> 60)
add_test(NAME settings_store_real_not_saved
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/real/settings_not_saved.sh $<TARGET_FILE:velmora>)
add_test(NAME settings_store_real_folder_environment
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/real/settings_folder_environment.sh $<TARGET_FILE:velmora>)
set_tests_properties(settings_store_real_kill_after_ok PROPERTIES TIMEOUT 900 LABELS real)
set_tests_properties(settings_store_real_two_dialogs PROPERTIES TIMEOUT 600 LABELS real)
set_tests_properties(settings_store_real_not_saved settings_store_real_folder_environment
  PROPERTIES TIMEOUT 120 LABELS real)
