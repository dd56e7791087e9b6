# Tools of the Linux build that the Windows build's tests under Wine use
# (tests/win32/wine_behaviour.sh): the X server's cursor image through
# XFixes. They also use scene_places, marker_place_check and recording_onsets.
find_package(X11 REQUIRED)
if(NOT TARGET X11::Xfixes)
  message(FATAL_ERROR "the XFixes library (libxfixes-dev) is needed by the tests")
endif()
add_executable(x_cursor_image x_cursor_image.cpp)
target_link_libraries(x_cursor_image PRIVATE X11::X11 X11::Xfixes)
set_target_properties(x_cursor_image PROPERTIES AUTOMOC OFF)
