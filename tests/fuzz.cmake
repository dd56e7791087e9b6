# libFuzzer targets, in a sanitizer build made with clang only: the WAVE
# reader with the decoders behind it, the Layer III decoder alone, and the
# settings text with the tests applied to its values. Each runs for
# VELMORA_FUZZ_SECONDS from its corpus in tests/fuzz/corpus.
if(NOT (VELMORA_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang"))
  return()
endif()
set(VELMORA_FUZZ_SECONDS 60 CACHE STRING "How long each fuzz target runs as a test")

add_executable(wave_image_fuzz fuzz/wave_image_fuzz.cpp)
target_link_libraries(wave_image_fuzz PRIVATE velmora_wave)
add_executable(mpeg_layer3_fuzz fuzz/mpeg_layer3_fuzz.cpp)
target_link_libraries(mpeg_layer3_fuzz PRIVATE velmora_wave)
add_executable(settings_text_fuzz fuzz/settings_text_fuzz.cpp
  ${PROJECT_SOURCE_DIR}/platform/posix/ini_text.cpp)
target_link_libraries(settings_text_fuzz PRIVATE velmora_settings velmora_core)

# Only the code the targets reach is instrumented for coverage: elsewhere
# (the asset tool's renderer above all) it would only slow the tests.
foreach(library velmora_wave velmora_core velmora_settings)
  target_compile_options(${library} PRIVATE -fsanitize=fuzzer-no-link)
endforeach()
foreach(target wave_image_fuzz mpeg_layer3_fuzz settings_text_fuzz)
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  string(REGEX REPLACE "_fuzz$" "" corpus ${target})
  add_test(NAME fuzz_${corpus}
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/run_fuzzer.sh $<TARGET_FILE:${target}>
            ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${corpus} ${VELMORA_FUZZ_SECONDS})
  set_tests_properties(fuzz_${corpus} PROPERTIES LABELS slow TIMEOUT 600)
endforeach()
