# The single-copy lock of the Linux runtimes (platform/posix/), in plain
# POSIX: against holders in other processes, and where it may live.
add_executable(lock_test instance_lock_test.cpp lock_folder_test.cpp)
target_link_libraries(lock_test PRIVATE velmora_posix GTest::gtest_main)
set_target_properties(lock_test PROPERTIES AUTOMOC OFF)
gtest_discover_tests(lock_test PROPERTIES LABELS fast TIMEOUT 60)

# A copy that holds the lock, for the scripts that need one running.
add_executable(lock_holder lock_holder.cpp)
target_link_libraries(lock_holder PRIVATE velmora_posix)
set_target_properties(lock_holder PROPERTIES AUTOMOC OFF)

# The built program as a user whose runtime folder another user made
# first: the user's lock in a folder of their own. Runs the program as a
# throwaway user it creates and removes: needs root, skips without it.
add_test(NAME lock_real_private_folder_throwaway_user
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/real/lock_private_folder.sh $<TARGET_FILE:velmora>)
set_tests_properties(lock_real_private_folder_throwaway_user PROPERTIES
  TIMEOUT 120 LABELS real SKIP_RETURN_CODE 77)
