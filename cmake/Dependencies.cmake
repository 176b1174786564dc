# Third-party libraries, all from Debian packages (see scripts/debian-packages.txt).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
find_package(pugixml REQUIRED)
find_package(nlohmann_json 3 REQUIRED)

# Chipmunk2D ships neither a pkg-config nor a CMake file.
find_path(CHIPMUNK_INCLUDE_DIR chipmunk/chipmunk.h REQUIRED)
find_library(CHIPMUNK_LIBRARY chipmunk REQUIRED)
add_library(vk_chipmunk INTERFACE)
target_include_directories(vk_chipmunk INTERFACE ${CHIPMUNK_INCLUDE_DIR})
target_link_libraries(vk_chipmunk INTERFACE ${CHIPMUNK_LIBRARY} m)

if(VK_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(VK_BENCH)
  find_package(benchmark REQUIRED)
endif()

# Sound playback (platform_audio) and speech synthesis (the bundle's voice-over step).
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(ESPEAK_NG REQUIRED IMPORTED_TARGET espeak-ng)

# The runtime's video plane (FFmpeg) and web view (litehtml drawn with Cairo).
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil libswscale)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo cairo-ft)
find_package(litehtml REQUIRED)
