# Drawing a picture again where it lies: only the parts covered since are
# copied and pushed. On the offscreen platform at ratios 1 and 2.
add_executable(qt_picture_layers_test qt_test_main.cpp qt_picture_layers_test.cpp)
target_link_libraries(qt_picture_layers_test PRIVATE velmora_qt GTest::gtest)

foreach(ratio 1 2)
  set(config ${CMAKE_CURRENT_BINARY_DIR}/qt_picture_layers_screen_${ratio}.json)
  file(WRITE ${config} "{\"screens\":[{\"name\":\"s\",\"x\":0,\"y\":0,\"width\":800,\"height\":600,\"logicalDpi\":96,\"dpr\":${ratio}}]}\n")
  add_test(NAME qt_picture_layers_dpr${ratio} COMMAND qt_picture_layers_test)
  set_tests_properties(qt_picture_layers_dpr${ratio} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${config}" TIMEOUT 60 LABELS fast)
endforeach()
