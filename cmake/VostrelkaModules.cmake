# Helpers that let every folder declare its own target without touching the
# top-level files.

add_library(vk_options INTERFACE)
target_compile_options(vk_options INTERFACE -Wall -Wextra)
target_include_directories(vk_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
if(VK_SANITIZE)
  # Line tables are all a sanitizer report needs; full debug info made every
  # test program ~300 MB and the test build ~8 GB.
  target_compile_options(vk_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -g1)
  target_link_options(vk_options INTERFACE -fsanitize=address,undefined)
endif()

# Sanitizer settings of the programs that the build and the tests run (an
# environment list): leak checking stays on, the suppression file listing
# the system libraries' own memory, and undefined behaviour is fatal.
set(VK_LSAN_SUPPRESSIONS ${PROJECT_SOURCE_DIR}/tests/support/lsan.supp)
set(VK_SANITIZER_ENV "LSAN_OPTIONS=suppressions=${VK_LSAN_SUPPRESSIONS}:print_suppressions=0"
    "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")

# vk_library(NAME [DEPS libs...]): a static library of every .cpp below the
# calling folder. A folder with no sources yet gives an interface library.
function(vk_library name)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC vk_options ${M_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE vk_options ${M_DEPS})
  endif()
endfunction()

# vk_tests(NAME LIBS libs...): one GoogleTest executable of every .cpp in the
# calling test folder, registered with CTest.
function(vk_tests name)
  cmake_parse_arguments(M "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs} ${PROJECT_SOURCE_DIR}/tests/support/test_env.cpp)
  target_link_libraries(${name} PRIVATE vk_options ${M_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  target_compile_definitions(${name} PRIVATE
    VK_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    VK_BUNDLE_DIR="${VK_BUNDLE_DIR}"
    VK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # tests/support/test_env.cpp sets the headless drivers and sanitizer options;
  # tests/support/test_support.h holds the shared scaffolding (#include "test_support.h").
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

# Adds every direct subfolder of the calling folder that has a CMakeLists.txt.
function(vk_add_subdirectories)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
