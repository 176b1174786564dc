add_subdirectory(managers)
add_subdirectory(utils)
