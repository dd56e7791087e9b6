# The X11 drawing layer: the bytes a first and a second drawing of the same
# picture send to the X server, and the first drawing's costs.
add_executable(velmora_x11_drawing_bench ${CMAKE_CURRENT_LIST_DIR}/x11_drawing_bench.cpp)
target_link_libraries(velmora_x11_drawing_bench PRIVATE velmora_x11_drawing velmora_asset_table)
target_include_directories(velmora_x11_drawing_bench PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(velmora_x11_drawing_bench PRIVATE VELMORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
set_target_properties(velmora_x11_drawing_bench PROPERTIES AUTOMOC OFF AUTORCC OFF)
