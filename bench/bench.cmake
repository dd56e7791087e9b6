# What the saver costs: the time of one tick and one animation step on the
# X11 runtime (Google Benchmark), the probes bench/cost.sh runs under a
# real X server next to a plain analogue clock, and how exactly the clock
# tick keeps to the seconds.

# Reading a process's wake-ups from /proc, for the probes.
add_library(velmora_thread_switches STATIC ${CMAKE_CURRENT_LIST_DIR}/thread_switches.cpp)
target_include_directories(velmora_thread_switches PUBLIC ${PROJECT_SOURCE_DIR})
set_target_properties(velmora_thread_switches PROPERTIES AUTOMOC OFF)

add_executable(velmora_cost_probe ${CMAKE_CURRENT_LIST_DIR}/cost_probe.cpp)
target_link_libraries(velmora_cost_probe PRIVATE velmora_thread_switches)

add_executable(velmora_bare_widget ${CMAKE_CURRENT_LIST_DIR}/bare_widget.cpp)
target_link_libraries(velmora_bare_widget PRIVATE Qt6::Widgets)

# The floor of a program with one full-screen window on plain xcb, and the
# pixmaps a client holds on the X server (X-Resource), for bench/cost.sh.
pkg_check_modules(VELMORA_BENCH_XCB REQUIRED IMPORTED_TARGET xcb xcb-res)
add_executable(velmora_xcb_floor ${CMAKE_CURRENT_LIST_DIR}/xcb_floor.cpp)
target_link_libraries(velmora_xcb_floor PRIVATE PkgConfig::VELMORA_BENCH_XCB)
add_executable(velmora_server_pixmaps ${CMAKE_CURRENT_LIST_DIR}/server_pixmaps.cpp)
target_link_libraries(velmora_server_pixmaps PRIVATE PkgConfig::VELMORA_BENCH_XCB)
set_target_properties(velmora_xcb_floor velmora_server_pixmaps PROPERTIES AUTOMOC OFF)

find_package(X11 QUIET)
if(X11_FOUND)
  add_executable(velmora_first_frame ${CMAKE_CURRENT_LIST_DIR}/first_frame.cpp)
  target_link_libraries(velmora_first_frame PRIVATE X11::X11)
endif()

if(benchmark_FOUND)
  find_package(Threads REQUIRED)
  add_executable(velmora_scene_bench ${CMAKE_CURRENT_LIST_DIR}/scene_bench.cpp)
  target_link_libraries(velmora_scene_bench PRIVATE
    velmora_app velmora_x11 benchmark::benchmark Threads::Threads)
  set_target_properties(velmora_scene_bench PROPERTIES AUTOMOC OFF)
endif()

add_executable(velmora_second_sampling ${CMAKE_CURRENT_LIST_DIR}/second_sampling.cpp)
target_link_libraries(velmora_second_sampling PRIVATE velmora_x11 velmora_scene)
