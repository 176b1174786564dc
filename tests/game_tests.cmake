# Game test folders: every folder of tests/ with a CMakeLists.txt, except the
# platform kits' and the tools' (added by tests/CMakeLists.txt).
file(GLOB vk_game_test_dirs LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
list(SORT vk_game_test_dirs)
foreach(dir ${vk_game_test_dirs})
  if(NOT dir MATCHES "^(platform|tools|support)$"
     AND IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${dir}
     AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endforeach()
