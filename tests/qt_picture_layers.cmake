# Drawing a picture again where it lies: only the parts covered since are
# copied, and only the pixels that came out otherwise are pushed. On the
# offscreen platform at ratios 1 and 2; a day of clock ticks takes some seconds.
add_executable(qt_picture_layers_test qt_test_main.cpp qt_picture_layers_test.cpp
  qt_changed_pixels_test.cpp)
target_link_libraries(qt_picture_layers_test PRIVATE velmora_qt GTest::gtest)

# Scaled by Qt itself at ratio 2, as on X11, where the platform's own
# ratio is 1.
foreach(ratio 1 2)
  math(EXPR width "800 * ${ratio}")
  math(EXPR height "600 * ${ratio}")
  set(config ${CMAKE_CURRENT_BINARY_DIR}/qt_picture_layers_screen_${ratio}.json)
  file(WRITE ${config} "{\"screens\":[{\"name\":\"s\",\"x\":0,\"y\":0,\"width\":${width},\"height\":${height},\"logicalDpi\":96,\"dpr\":1}]}\n")
  add_test(NAME qt_picture_layers_dpr${ratio} COMMAND qt_picture_layers_test)
  set_tests_properties(qt_picture_layers_dpr${ratio} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${config};QT_SCALE_FACTOR=${ratio}" TIMEOUT 180 LABELS fast)
endforeach()
