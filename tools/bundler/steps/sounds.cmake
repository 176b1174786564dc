# Synthesised music and effects: -> bundle/sounds/*.mp3 (LAME encoder).
find_path(LAME_INCLUDE_DIR lame/lame.h REQUIRED)
find_library(LAME_LIBRARY mp3lame REQUIRED)
target_include_directories(vostrelka-bundle PRIVATE ${LAME_INCLUDE_DIR})
target_link_libraries(vostrelka-bundle PRIVATE ${LAME_LIBRARY} Threads::Threads)
bundle_step(sounds)
