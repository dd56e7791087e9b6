# What the sound player costs a program that plays through the sound
# module: wake-ups and resident memory (bench/sound_cost.sh). Built beside
# the module, where the loader looks for it from the program's folder.
add_executable(velmora_sound_cost ${CMAKE_CURRENT_LIST_DIR}/sound_cost.cpp)
target_link_libraries(velmora_sound_cost PRIVATE
  velmora_sound_loader velmora_thread_switches velmora_asset_table)
set_target_properties(velmora_sound_cost PROPERTIES
  AUTOMOC OFF RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
add_dependencies(velmora_sound_cost velmora_sound_module)
