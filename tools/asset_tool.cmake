# The asset tool renders the pictures, draws the icons and synthesises the
# sounds of assets/. Run the target velmora_regenerate_assets to rewrite
# assets/ and docs/contact_sheet.png in the source tree.
find_package(Threads REQUIRED)
pkg_check_modules(LAME REQUIRED IMPORTED_TARGET lame)
find_package(JPEG REQUIRED)

# The scene and its ray marcher, which the sharpness test also renders
# from.
add_library(velmora_scene_render STATIC
  asset_tool/figure_scene.cpp
  asset_tool/ray_marcher.cpp
)
target_include_directories(velmora_scene_render PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(velmora_scene_render PUBLIC Qt6::Gui Threads::Threads)
set_target_properties(velmora_scene_render PROPERTIES AUTOMOC OFF AUTORCC OFF)

add_executable(velmora_asset_tool
  asset_tool/main.cpp
  asset_tool/asset_files.cpp
  asset_tool/chime_synth.cpp
  asset_tool/contact_sheet.cpp
  asset_tool/icon_file.cpp
  asset_tool/jpeg_file.cpp
  asset_tool/layer3_encoder.cpp
  asset_tool/marker_icons.cpp
  asset_tool/palette.cpp
  asset_tool/program_icons.cpp
  asset_tool/render_queue.cpp
  asset_tool/wave_file.cpp
)
target_include_directories(velmora_asset_tool PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(velmora_asset_tool PRIVATE VELMORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
target_link_libraries(velmora_asset_tool PRIVATE velmora_scene_render PkgConfig::LAME JPEG::JPEG)
set_target_properties(velmora_asset_tool PROPERTIES AUTOMOC OFF AUTORCC OFF)

add_custom_target(velmora_regenerate_assets
  COMMAND velmora_asset_tool
  COMMENT "Writing assets/ and docs/contact_sheet.png"
  VERBATIM)
