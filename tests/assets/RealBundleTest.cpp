// The built bundle through the built-in manifest: every entry of the
// essentials and "ui" groups must register (this catches a manifest that
// disagrees with the files the builder wrote or with the loader's reading).
#include <algorithm>
#include <filesystem>
#include <string>

#include "AssetsTestSupport.h"
#include "platform/audio/decoded_ahead.h"
#include "platform/display/bitmap_font.h"

namespace vostrelka {
namespace {

class RealBundleTest : public testing::AssetsTestBase {
 protected:
  // A runtime on the built bundle with the essentials and "ui" groups loaded.
  void startWithInterface() {
    startRuntime(VK_BUNDLE_DIR);
    AssetsLoader::init();
    int calls = 0;
    AssetsLoader::loadEssentials([&] {
      ++calls;
      AssetsLoader::loadUI([&] { ++calls; });
    });
    stepUntil([&] { return calls == 2; }, 2000);
    ASSERT_EQ(calls, 2);
  }
};

TEST_F(RealBundleTest, EssentialsAndInterfaceRegisterEveryEntry) {
  ASSERT_TRUE(std::filesystem::exists(std::string(VK_BUNDLE_DIR) + "/graphics")) << "bundle not built: " VK_BUNDLE_DIR;
  for (bool retina : {false, true}) {
    SCOPED_TRACE(retina ? "retina" : "standard");
    AssetsLoader::release();
    disp::TextField::unregisterAllBitmapFonts();
    runtime.reset();
    traces.clear();
    Config::retinaGraphics = retina;
    Config::graphicsScale = retina ? 2 : 1;
    ASSERT_NO_FATAL_FAILURE(startWithInterface());
    EXPECT_TRUE(AssetsLoader::essentialsLoaded() && AssetsLoader::uiLoaded());

    pugi::xml_node root = AssetsLoader::assetsDictionary->document_element();
    int entries = 0;
    for (pugi::xml_node section : root.children()) {
      for (pugi::xml_node e : section.children()) {
        std::string group = e.attribute("type").value();
        if (group != "essentials" && group != "ui") continue;
        ++entries;
        std::string kind = e.name(), name = e.attribute("name").value();
        SCOPED_TRACE(kind + " " + name);
        if (kind == "texture") {
          if (std::string(e.attribute("away3d").value()) == "true") continue;
          if (std::string(e.attribute("atlas").value()) == "true") {
            disp::TextureAtlasPtr atlas = Assets::getAtlas(name);
            ASSERT_TRUE(atlas);
            EXPECT_FALSE(atlas->getNames().empty());
            EXPECT_GT(atlas->texture()->rootPixelWidth(), 1);
          } else {
            EXPECT_TRUE(Assets::getTexture(name));
          }
        } else if (kind == "font") {
          disp::BitmapFontPtr font = disp::TextField::getBitmapFont(e.attribute("face").value());
          ASSERT_TRUE(font);
          EXPECT_NE(font->getChar('A'), nullptr);
        } else if (kind == "skeleton") {
          EXPECT_TRUE(Assets::getArmature(name));
        } else if (kind == "level" || kind == "binary") {
          ASSERT_TRUE(Assets::getBinary(name));
          EXPECT_FALSE(Assets::getBinary(name)->empty());
        } else if (kind == "sound") {
          ASSERT_TRUE(Assets::getSound(name));
          EXPECT_FALSE(Assets::getSound(name)->bytes->empty());
        } else {
          ADD_FAILURE() << "unknown entry";
        }
      }
    }
    EXPECT_GT(entries, 0);
    // The names the game looks up that these groups must provide.
    for (const std::string& face : {Assets::FONT_POPULAIRE_55, Assets::FONT_HELVETICA_ROUNDED_25,
                                    Assets::FONT_BOWLBY_ONE_17, Assets::FONT_HUD_WHITE_50, Assets::FONT_HUD_GOLD_50,
                                    Assets::FONT_HUD_SILVER_50})
      EXPECT_TRUE(disp::TextField::getBitmapFont(face)) << face;
    EXPECT_TRUE(Assets::getAtlas(Assets::ATLAS_UI));
    EXPECT_TRUE(Assets::getBinary("challenges-config"));
    EXPECT_TRUE(Assets::getBinary("factoids"));
    EXPECT_TRUE(Assets::getBinary("apps"));
    EXPECT_EQ(countTraces("[Loader] failed"), 0);
    EXPECT_EQ(countTraces("[Assets]"), 0) << "nothing skipped, nothing registered twice";
    EXPECT_EQ(countTraces("[display]"), 0);
  }
}

// A scene's groups hold their textures only while loaded: unloading lets
// go of every one (an armature still held by its user keeps none alive),
// and loading the groups again brings the same ones back.
TEST_F(RealBundleTest, SceneGroupsLetGoOfEveryTextureWhenUnloaded) {
  ASSERT_TRUE(std::filesystem::exists(std::string(VK_BUNDLE_DIR) + "/graphics")) << "bundle not built: " VK_BUNDLE_DIR;
  ASSERT_NO_FATAL_FAILURE(startWithInterface());
  const int interfaceOnly = disp::Texture::liveRootCount();
  const std::vector<std::string> run{"game", "egypt_game", "empire_summary", "egypt_summary"};
  const std::vector<std::string> story{"story"};
  struct Case {
    const char* what;
    const std::vector<std::string>& groups;
    const char* armature;
  };
  int firstRun = 0;
  for (const Case& c : {Case{"a run", run, "boy-egypt"}, Case{"the story", story, nullptr},
                        Case{"a run again", run, "boy-egypt"}}) {
    SCOPED_TRACE(c.what);
    bool loaded = false;
    AssetsLoader::loadScene([&] { loaded = true; }, nullptr, c.groups);
    stepUntil([&] { return loaded; }, 2000);
    ASSERT_TRUE(loaded);
    const int withScene = disp::Texture::liveRootCount();
    EXPECT_GT(withScene, interfaceOnly);
    if (c.groups == run) {
      if (firstRun == 0) firstRun = withScene;
      EXPECT_EQ(withScene, firstRun);
    }
    skel::ArmaturePtr held = c.armature ? Assets::getArmature(c.armature) : nullptr;
    if (c.armature) {
      ASSERT_TRUE(held);
    }
    AssetsLoader::unloadScene();
    EXPECT_EQ(disp::Texture::liveRootCount(), interfaceOnly);
  }
  EXPECT_EQ(countTraces("[Loader] failed"), 0);
}

// A run's sounds are decoded for the device while the run loads: an
// effect's first play in the middle of the run then decodes nothing. Read
// ahead (as a change of state does behind its curtain), they are decoded on
// the worker as they are read, and each sound takes its samples from there.
TEST_F(RealBundleTest, ARunsSoundsAreDecodedWhileItLoads) {
  ASSERT_TRUE(std::filesystem::exists(std::string(VK_BUNDLE_DIR) + "/graphics")) << "bundle not built: " VK_BUNDLE_DIR;
  ASSERT_NO_FATAL_FAILURE(startWithInterface());
  const std::vector<std::string> run{"game", "china_game"};
  for (bool readAhead : {false, true}) {
    SCOPED_TRACE(readAhead ? "read ahead" : "read as loaded");
    if (readAhead) {
      AssetsLoader::readAhead(run);
      EXPECT_GT(audio::decodedAheadBytes(), 0u) << "decoded as read (the manual clock reads at once)";
    }
    bool loaded = false;
    AssetsLoader::loadScene([&] { loaded = true; }, nullptr, run);
    stepUntil([&] { return loaded; }, 2000);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(audio::decodedAheadBytes(), 0u) << "every sound took its samples";
    int sounds = 0;
    for (pugi::xml_node e : AssetsLoader::assetsDictionary->document_element().child("sounds").children("sound")) {
      const std::string group = e.attribute("type").value(), name = e.attribute("name").value();
      if (std::find(run.begin(), run.end(), group) == run.end()) continue;
      SCOPED_TRACE(name);
      ++sounds;
      SoundPtr s = Assets::getSound(name);
      ASSERT_TRUE(s && s->decoded);
      EXPECT_TRUE(s->decoded->decodedForOutput()) << "the dummy driver gives a device";
    }
    EXPECT_GT(sounds, 1);
    AssetsLoader::readAhead({});
    AssetsLoader::unloadScene();
  }
}

}  // namespace
}  // namespace vostrelka
