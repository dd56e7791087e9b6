# The X11 drawing layer (platform/x11): the assets embedded without Qt,
# pictures decoded and scaled against ImageMagick's, and the canvas on a
# real X server of the test's own.
find_program(VELMORA_IMAGEMAGICK_CONVERT convert-im6.q16 PATHS /usr/bin)
if(NOT VELMORA_IMAGEMAGICK_CONVERT)
  set(VELMORA_IMAGEMAGICK_CONVERT /usr/bin/convert-im6.q16)
endif()

add_executable(x11_embedded_assets_test x11_embedded_assets_test.cpp)
target_link_libraries(x11_embedded_assets_test PRIVATE
  velmora_embedded_assets velmora_asset_table GTest::gtest_main)

add_executable(x11_picture_test x11_picture_decoding_test.cpp x11_picture_scaling_test.cpp)
target_link_libraries(x11_picture_test PRIVATE velmora_x11_drawing GTest::gtest_main)

add_executable(x11_drawing_real_test x11_drawing_real_test.cpp)
target_link_libraries(x11_drawing_real_test PRIVATE velmora_x11_drawing GTest::gtest_main)

foreach(target x11_embedded_assets_test x11_picture_test x11_drawing_real_test)
  set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTORCC OFF)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${target} PRIVATE
    VELMORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VELMORA_IMAGEMAGICK_CONVERT="${VELMORA_IMAGEMAGICK_CONVERT}")
endforeach()

gtest_discover_tests(x11_embedded_assets_test PROPERTIES LABELS fast)
gtest_discover_tests(x11_picture_test PROPERTIES TIMEOUT 120 LABELS fast)
# Each case starts an Xvfb of its own (-displayfd) and takes screenshots
# with xwd and ImageMagick.
gtest_discover_tests(x11_drawing_real_test PROPERTIES TIMEOUT 120 LABELS real)
