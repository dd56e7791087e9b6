# The X11 runtime itself, on an X server the test program starts: the
# order of its events, how it ends, and its clock at the real clock.
add_executable(x11_runtime_test x11_runtime_main.cpp x11_runtime_test.cpp)
target_link_libraries(x11_runtime_test PRIVATE velmora_x11 velmora_scene GTest::gtest)
set_target_properties(x11_runtime_test PROPERTIES AUTOMOC OFF AUTORCC OFF)
target_compile_definitions(x11_runtime_test PRIVATE VELMORA_ASSET_DIR="${PROJECT_SOURCE_DIR}/assets"
  VELMORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_test(NAME x11_runtime_real COMMAND x11_runtime_test)
set_tests_properties(x11_runtime_real PROPERTIES TIMEOUT 120 LABELS real)
