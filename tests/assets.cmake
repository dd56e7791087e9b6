# The asset set: the table's files and formats, the frames' seams against
# the background, and that the asset tool reproduces the committed files.
add_executable(asset_test
  asset_test_main.cpp
  asset_table_test.cpp
  asset_seam_test.cpp
  asset_reproduction_test.cpp
)
target_link_libraries(asset_test PRIVATE velmora_assets Qt6::Gui GTest::gtest)
target_include_directories(asset_test PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(asset_test PRIVATE
  VELMORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  VELMORA_ASSET_TOOL="$<TARGET_FILE:velmora_asset_tool>")
set_target_properties(asset_test PROPERTIES AUTOMOC OFF)
add_dependencies(asset_test velmora_asset_tool)
# Running the asset tool again is slow; the checks of the files are fast.
gtest_discover_tests(asset_test TEST_FILTER "-AssetReproduction.*"
  PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT 600 LABELS fast)
# It renders every set: six and a half minutes on two cores.
gtest_discover_tests(asset_test TEST_FILTER "AssetReproduction.*"
  PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT 1200 LABELS slow)
