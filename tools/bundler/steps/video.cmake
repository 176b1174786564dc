# The start-up film: drawn with Cairo, encoded with FFmpeg -> bundle/videos/dorvas_h.mov.
target_link_libraries(bundler_core PUBLIC PkgConfig::FFMPEG)
bundle_step(video)
