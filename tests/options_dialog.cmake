# The options dialog as a Qt widget, with Form2's handlers behind it, on the
# offscreen platform at 96 and 192 DPI; and the built program's dialog
# under a real X server.
add_executable(options_dialog_test
  options_dialog_test.cpp
  ${PROJECT_SOURCE_DIR}/platform/qt/options_dialog.cpp
  ${PROJECT_SOURCE_DIR}/platform/qt/primary_screen.cpp
  ${PROJECT_SOURCE_DIR}/platform/qt/twip_scale.cpp)
# velmora_assets brings the program icon; velmora_posix the settings that
# handlers hold, which dispatch.cpp stores as each ends.
target_link_libraries(options_dialog_test PRIVATE
  velmora_settings velmora_virtual velmora_assets velmora_posix Qt6::Widgets Qt6::Test)

# Two screens side by side, the primary one on the left: a dialog centred
# on the whole desktop would land on the seam.
set(options_dialog_screens_96 ${CMAKE_CURRENT_BINARY_DIR}/options_dialog_screens_96.json)
file(WRITE ${options_dialog_screens_96} [[
{"screens": [
  {"name": "primary", "x": 0, "y": 0, "width": 1280, "height": 1024, "logicalDpi": 96, "dpr": 1},
  {"name": "second", "x": 1280, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96, "dpr": 1}
]}
]])
set(options_dialog_screens_192 ${CMAKE_CURRENT_BINARY_DIR}/options_dialog_screens_192.json)
file(WRITE ${options_dialog_screens_192} [[
{"screens": [
  {"name": "primary", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 192, "dpr": 1}
]}
]])

add_test(NAME options_dialog_96dpi COMMAND options_dialog_test)
set_tests_properties(options_dialog_96dpi PROPERTIES ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen:configfile=${options_dialog_screens_96}")
# 192 DPI as Qt normally takes it (twice the device pixels per logical
# pixel) and with high-DPI scaling off (twice the logical pixels).
add_test(NAME options_dialog_192dpi COMMAND options_dialog_test)
set_tests_properties(options_dialog_192dpi PROPERTIES ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen:configfile=${options_dialog_screens_192}")
add_test(NAME options_dialog_192dpi_unscaled COMMAND options_dialog_test)
set_tests_properties(options_dialog_192dpi_unscaled PROPERTIES ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen:configfile=${options_dialog_screens_192};QT_ENABLE_HIGHDPI_SCALING=0")

set_tests_properties(options_dialog_96dpi options_dialog_192dpi options_dialog_192dpi_unscaled
  PROPERTIES LABELS fast)

# The built program's dialog under Xvfb. The window test keeps the
# dialog's picture as artefacts/options_dialog.png in this build folder.
find_package(X11 REQUIRED)
add_executable(window_close_request window_close_request.cpp)
target_link_libraries(window_close_request PRIVATE X11::X11)
set_target_properties(window_close_request PROPERTIES AUTOMOC OFF)

add_test(NAME options_dialog_real_window
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/real/options_dialog_window.sh
          $<TARGET_FILE:velmora> ${CMAKE_CURRENT_BINARY_DIR}/artefacts
          $<TARGET_FILE:window_close_request>)
add_test(NAME options_dialog_real_keys
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/real/options_dialog_keys.sh
          $<TARGET_FILE:velmora>)
# One copy of the program runs at a time, whatever it shows.
set_tests_properties(options_dialog_real_window options_dialog_real_keys PROPERTIES
  TIMEOUT 120
  LABELS real
  RESOURCE_LOCK velmora_saver_instance)
