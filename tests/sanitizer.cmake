# In a sanitizer build CTest runs every test with the sanitizers' options
# and the suppressions of tests/sanitizer.
if(VELMORA_SANITIZE)
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES
    ${CMAKE_CURRENT_SOURCE_DIR}/sanitizer/environment.cmake)
endif()
