# Runs after every other step (CMakeLists.txt includes it last): it checks
# the manifest against the finished bundle and writes the embedded data.
set(VK_EMBED_SOURCE ${CMAKE_BINARY_DIR}/generated/embed_data.cpp)
bundle_step(manifest
  CONTENT art/embedded
  DEPENDS ${VK_CONTENT_DIR}/manifest.xml ${VK_BUNDLE_STAMPS}
  OUTPUTS ${VK_EMBED_SOURCE}
  ARGS --embed ${VK_EMBED_SOURCE})
