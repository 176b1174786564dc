// Fuzzes the video plane with any film file: the stream opens it from the
// bundle (FFmpeg's demuxer and decoder under our plane), decodes and shows
// its first pictures on the plane, as the start-up splash does, and must end
// in the statuses it promises, without undefined behaviour.
#include <memory>
#include <string>
#include <vector>

#include "fuzz_runtime.h"
#include "fuzz_support.h"
#include "platform/runtime/video_plane.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vkfuzz::quietTraces();
  vkfuzz::ScratchRuntime::get("film-fuzz", 160, 120);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& world = vkfuzz::ScratchRuntime::get("film-fuzz");
  rt::Runtime& r = world.runtime();
  world.write("videos/film.mov", data, size);
  auto stream = std::make_shared<rt::NetStream>(r);
  std::vector<std::string> codes;
  stream->addStatusListener([&](rt::NetStatusEvent& e) { codes.push_back(e.code); });
  const auto& planes = r.stageVideos();
  if (!planes.empty()) {
    planes[0]->setViewPort({0, 0, 160, 120});
    planes[0]->attachNetStream(stream);
  }
  stream->play("videos/film.mov");
  // A second of film at most: the first pictures are what a damaged file
  // can get wrong. Statuses arrive at a later frame, also those of a file
  // that failed at once.
  for (int i = 0; i < 30 && (i < 2 || stream->playing()); ++i) r.step(1.0 / 30);
  if (codes.empty() || codes.front() != rt::NetStream::PLAY_START) vkfuzz::fail("no start status first");
  if (const auto* p = stream->picture())
    if (p->width <= 0 || p->height <= 0 || p->rgba.size() != static_cast<std::size_t>(p->width) * p->height * 4)
      vkfuzz::fail("a picture whose pixels do not match its size");
  if (!planes.empty()) planes[0]->attachNetStream(nullptr);
  stream->close();
  r.step(1.0 / 30);
  return 0;
}
