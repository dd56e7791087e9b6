# The set each picture is drawn from, for a table of screens: the scene on
# the virtual runtime, its sizes turned into device pixels as the Qt
# runtime does, and a picture store holding the real assets.
add_executable(picture_set_choice_test asset_test_main.cpp picture_set_choice_test.cpp)
target_link_libraries(picture_set_choice_test PRIVATE
  velmora_scene velmora_virtual velmora_qt GTest::gtest)
set_target_properties(picture_set_choice_test PROPERTIES AUTOMOC OFF)
gtest_discover_tests(picture_set_choice_test
  PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen LABELS fast)

# The store's copies at their drawn sizes against Qt's averaged scaling,
# and the memory of their own they are made in.
add_executable(qt_picture_store_test asset_test_main.cpp qt_picture_store_test.cpp
  qt_huge_page_image_test.cpp)
target_link_libraries(qt_picture_store_test PRIVATE velmora_qt GTest::gtest)
set_target_properties(qt_picture_store_test PROPERTIES AUTOMOC OFF)
gtest_discover_tests(qt_picture_store_test
  PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen LABELS fast)
