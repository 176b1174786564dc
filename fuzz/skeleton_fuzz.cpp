// Fuzzes the skeleton reader: any skeleton XML must parse or fail cleanly;
// what parses must build every armature (child armatures within their
// limits), play each animation and advance, draw and dispose without
// undefined behaviour, as the asset registry and the scenes use them.
#include "fuzz_support.h"
#include "platform/display/render_support.h"
#include "platform/display/texture.h"
#include "platform/display/texture_atlas.h"
#include "platform/skeleton/factory.h"
#include "platform/skeleton/skeleton_parser.h"

namespace {
disp::TextureAtlasPtr atlas() {
  static disp::TextureAtlasPtr a = [] {
    auto t = disp::TextureAtlas::create(disp::Texture::empty(256, 256));
    // Region names a file may well use; any other name shows nothing.
    for (const char* name : {"a", "b", "body", "head", "eyes", "dot", "x"})
      t->addRegion(name, disp::Rectangle(0, 0, 32, 48));
    return t;
  }();
  return a;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vkfuzz::quietTraces();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  skel::ParseResult parsed = skel::parseSkeletonXml(std::span<const std::uint8_t>(data, size));
  if (!parsed.ok()) {
    if (parsed.error.empty()) vkfuzz::fail("an error result without a reason");
    return 0;
  }
  auto factory = skel::Factory::create();
  factory->addTextureAtlas(atlas(), "fuzz");
  factory->addSkeletonData(parsed.data, "fuzz");
  int built = 0;
  for (const auto& armatureData : parsed.data->armatures()) {
    if (++built > 8) break;
    skel::ArmaturePtr armature = factory->buildArmature(armatureData.name, "fuzz");
    if (!armature) vkfuzz::fail("a parsed armature does not build");
    int played = 0;
    for (const auto& animation : armatureData.animations) {
      if (++played > 8) break;
      armature->animation().gotoAndPlay(animation.name);
      for (double dt : {0.0, 1.0 / 60, 0.5, 3.0, 1e6}) armature->advanceTime(dt);
      armature->animation().gotoAndPlay(animation.name, 0.2, 1.0, 2);
      armature->advanceTime(0.1);
    }
    (void)armature->display()->getBounds(armature->display().get());
    disp::RenderSupport support(nullptr, disp::Matrix());
    armature->display()->render(support, 1.0);
    support.finish();
    armature->dispose();
  }
  factory->dispose();
  return 0;
}
