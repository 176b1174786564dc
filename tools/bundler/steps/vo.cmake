# Voice-over: content/vo lines and data/factoids.xml spoken with espeak-ng
# -> bundle/vo/<id>.mp3 and vo/<id>.xml (lip-sync tracks). Encodes with the
# sounds step's MP3 encoder (LAME, linked there).
target_link_libraries(bundler_core PUBLIC PkgConfig::ESPEAK_NG)
bundle_step(vo CONTENT vo data)
