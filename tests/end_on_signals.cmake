# SIGTERM, SIGINT and SIGHUP sent to a child process: ended by that
# signal once the clean-up has run, by endOnSignals alone and by the
# runtime showing the saver offscreen.
add_executable(qt_end_on_signals_test qt_end_on_signals_test.cpp)
target_link_libraries(qt_end_on_signals_test PRIVATE velmora_qt velmora_scene GTest::gtest_main)
set_target_properties(qt_end_on_signals_test PROPERTIES AUTOMOC OFF)
gtest_discover_tests(qt_end_on_signals_test
  PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen LABELS fast TIMEOUT 60)
