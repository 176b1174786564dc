// The registry over the fixture bundle (data/bundle, listed by
// data/manifest.xml) on a headless runtime with the manual clock.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "AssetsTestSupport.h"
#include "ane/QVSound.h"
#include "ane/QVSoundExtension.h"
#include "assets/QVSoundLoader.h"
#include "platform/audio/decoded_ahead.h"
#include "platform/runtime/bounded_read.h"
#include "platform/runtime/native_extensions.h"
#include "platform/runtime/runtime.h"
#include "platform/display/bitmap_font.h"

namespace vostrelka {
namespace {

// Reads the expected bytes straight from the fixture directory, bypassing the registry and the
// runtime, so a comparison with a loaded asset does not depend on the code under test. `rel` is
// relative to the bundle and takes no leading slash.
std::vector<uint8_t> fixtureBytes(const std::string& rel) {
  return vktest::readBytes(std::string(VK_TEST_DATA_DIR) + "/bundle/" + rel);
}

// Returns a set, so comparisons ignore registration order. Bitmap fonts never show up here,
// because they are kept by TextField and not in the collection.
std::set<std::string> registeredNames() {
  std::set<std::string> out;
  for (const auto& [name, asset] : Assets::instance->_assetsCollection) out.insert(name);
  return out;
}

// Starts each test with a runtime and a loader initialised from the fixture manifest, but with no
// group loaded. A test that needs another platform, scale or bundle calls AssetsLoader::release(),
// changes the setting and calls init again.
class AssetsTest : public testing::AssetsTestBase {
 protected:
  void SetUp() override {
    AssetsTestBase::SetUp();
    startRuntime();
    AssetsLoader::init(testing::fixtureManifest());
  }

  // Loads with `start` and steps until its callback; the number of calls
  // after `extra` more frames.
  template <typename Start>
  int loadAndWait(Start start, int extra = 3) {
    // A count is returned instead of a flag so that a callback running twice fails the caller's
    // comparison with 1. The extra frames after the first call give a wrong second call time to
    // arrive; 0 means it never came while stepping.
    int calls = 0;
    start([&calls] { ++calls; });
    stepUntil([&] { return calls > 0; });
    step(extra);
    return calls;
  }
  int loadUI() {
    return loadAndWait([](AssetsLoader::Callback cb) { AssetsLoader::loadUI(std::move(cb)); });
  }
  int loadScene(std::vector<std::string> groups) {
    // `groups` can be captured by reference because the lambda runs inside loadAndWait, while this
    // parameter is still alive.
    return loadAndWait([&](AssetsLoader::Callback cb) { AssetsLoader::loadScene(std::move(cb), nullptr, groups); });
  }
};

TEST_F(AssetsTest, InterfaceGroupRegistersEachEntryOnce) {
  ASSERT_EQ(loadUI(), 1);
  EXPECT_TRUE(AssetsLoader::uiLoaded());
  // The atlas entry registers one object under its name; its description
  // item ("uiAtlas") registers nothing; the font lives with the text fields.
  EXPECT_EQ(registeredNames(), (std::set<std::string>{"ui", "hero", "apps", "click"}));
  disp::TextureAtlasPtr ui = Assets::getAtlas("ui");
  ASSERT_TRUE(ui);
  EXPECT_EQ(Assets::getTexture("ui"), nullptr) << "an atlas is not a texture";
  // 32 pixels is the width of the standard sheet; the retina test below finds 64 for the same
  // atlas name.
  EXPECT_EQ(ui->texture()->rootPixelWidth(), 32);
  EXPECT_TRUE(ui->hasRegion("menus/btn"));
  EXPECT_EQ(Assets::instance->asyncCallbackTotal, 1);

  disp::BitmapFontPtr font = disp::TextField::getBitmapFont("TestFont");
  ASSERT_TRUE(font);
  EXPECT_NE(font->getChar(65), nullptr);
  EXPECT_EQ(font->texture()->parent(), ui->texture()) << "glyphs come from the atlas region";

  Assets::ByteArray apps = Assets::getBinary("apps");
  ASSERT_TRUE(apps);
  EXPECT_EQ(*apps, fixtureBytes("binaries/apps.xml"));
  SoundPtr click = Assets::getSound("click");
  ASSERT_TRUE(click);
  EXPECT_EQ(click->name, "click");
  EXPECT_EQ(click->path, "sounds/click.mp3");
  // The bytes are compared as stored, so the sound must keep the undecoded file contents.
  EXPECT_EQ(*click->bytes, fixtureBytes("sounds/click.mp3"));
  EXPECT_TRUE(Assets::instance->_sceneAssetsList.empty()) << "only the scene queue is tracked";
  EXPECT_EQ(AssetsLoader::uiLoader()->numChildren(), 0u) << "items leave the queue as they are handled";
  EXPECT_EQ(countTraces("registered again"), 0);
}

TEST_F(AssetsTest, RetinaGraphicsLoadTheDoubleSizeFilesAtTheGraphicsScale) {
  // SetUp has already initialised the loader with the standard settings, so it is released first,
  // and both Config values are changed before init and the load that use them.
  AssetsLoader::release();
  Config::retinaGraphics = true;
  Config::graphicsScale = 2;
  AssetsLoader::init(testing::fixtureManifest());
  ASSERT_EQ(loadUI(), 1);
  disp::TextureAtlasPtr ui = Assets::getAtlas("ui");
  ASSERT_TRUE(ui);
  EXPECT_EQ(ui->texture()->rootPixelWidth(), 64);
  EXPECT_DOUBLE_EQ(ui->texture()->scale(), 2);
  // 64 pixels at scale 2 give 32 points, the same size the standard sheet has, so layout code sees
  // no difference between the two.
  EXPECT_DOUBLE_EQ(ui->texture()->width(), 32);
  ASSERT_TRUE(ui->getRegion("menus/btn"));
  EXPECT_DOUBLE_EQ(ui->getRegion("menus/btn")->width, 8) << "points, not pixels";
}

// Groups read ahead load from what was read: every file of theirs, at the
// path its queue asks for (the retina suffix where the manifest wants it),
// is taken from the read-ahead, so the loads complete whole even once the
// bundle's files are gone; their pictures, decoded as they were read, are
// taken by their textures.
TEST_F(AssetsTest, GroupsReadAheadLoadFromWhatWasRead) {
  for (bool retina : {false, true}) {
    SCOPED_TRACE(retina ? "retina" : "standard");
    const auto bundle = vktest::scratchPath(std::string("read-ahead-bundle-") + (retina ? "2x" : "1x"));
    // The test deletes its bundle, so it works on a copy, one for each pass. Clearing the target
    // first matters because a recursive copy without an overwrite option fails on files left by an
    // interrupted run.
    std::filesystem::remove_all(bundle);
    std::filesystem::copy(std::string(VK_TEST_DATA_DIR) + "/bundle", bundle, std::filesystem::copy_options::recursive);
    // The loader, the registry and the runtime are all torn down so that the new runtime can be
    // rooted at the copied bundle and nothing registered in the previous pass can satisfy the
    // checks.
    AssetsLoader::release();
    Assets::destroyForTests();
    runtime.reset();
    startRuntime(bundle.string());
    Config::retinaGraphics = retina;
    Config::graphicsScale = retina ? 2 : 1;
    AssetsLoader::init(testing::fixtureManifest());
    // Drops pictures decoded earlier, so the byte count checked below comes from this readAhead
    // call alone.
    disp::Texture::forgetDecodedAhead();
    AssetsLoader::readAhead({"ui", "scene"});
    EXPECT_FALSE(AssetsLoader::uiLoaded() || AssetsLoader::sceneLoaded()) << "reading ahead loads nothing";
    EXPECT_GT(disp::Texture::decodedAheadBytes(), 0u) << "the pictures are decoded as they are read";
    // From here on a file that was not read ahead cannot be loaded, and the attempt would leave a
    // "cannot read bundle file" line.
    std::filesystem::remove_all(bundle);
    traces.clear();
    ASSERT_EQ(loadUI(), 1);
    ASSERT_EQ(loadScene({"scene"}), 1);
    EXPECT_EQ(countTraces("cannot read bundle file"), 0) << traces.text();
    // The count was above zero before the loads, so reaching zero shows that the textures used the
    // decoded pictures and that none was left over under a path nobody asked for.
    EXPECT_EQ(disp::Texture::decodedAheadBytes(), 0u) << "each picture taken by its texture";
    // The scene's sound is no MP3: nothing was decoded ahead of it, and it
    // registers as a sound that plays nothing, with its line.
    EXPECT_EQ(audio::decodedAheadBytes(), 0u);
    ASSERT_TRUE(Assets::getSound("theme") && Assets::getSound("theme")->decoded);
    EXPECT_EQ(Assets::getSound("theme")->decoded->play(), nullptr);
    EXPECT_EQ(countTraces("[audio] sound \"theme\": not an MP3 stream"), 1) << traces.text();
    EXPECT_EQ(registeredNames(), (std::set<std::string>{"ui", "hero", "apps", "click", "scene", "scene_bg",
                                                        "scene-hero", "egypt-sections", "notes", "theme", "click2"}));
    ASSERT_TRUE(Assets::getAtlas("ui"));
    EXPECT_EQ(Assets::getAtlas("ui")->texture()->rootPixelWidth(), retina ? 64 : 32);
    EXPECT_TRUE(disp::TextField::getBitmapFont("TestFont"));
    EXPECT_TRUE(disp::TextField::getBitmapFont("SceneFont"));
    // Fonts live in TextField and outlast the registry, so without this the second pass could find
    // the fonts of the first and its font checks would prove nothing.
    disp::TextField::unregisterAllBitmapFonts();
  }
}

// The loaded flag turns true when the queue completes; the callback waits
// for every texture, uploaded one per frame, and runs once.
TEST_F(AssetsTest, CompletionOrderFlagThenRegistryThenOneCallback) {
  std::vector<uint64_t> uploadFrames;
  // Wraps the real PNG maker and notes the frame of each call. `done` is passed on, because the
  // registry's loop waits for it before it makes the next texture.
  Assets::setTextureMakerForTests([&](std::span<const uint8_t> b, double scale, bool mip, disp::TextureCallback done) {
    uploadFrames.push_back(runtime->frameCount());
    return disp::Texture::fromPngBytes(b, scale, mip, std::move(done));
  });
  int calls = 0;
  bool flagAtCallback = false;
  size_t registeredAtCallback = 0;
  AssetsLoader::loadScene(
      [&] {
        ++calls;
        flagAtCallback = AssetsLoader::sceneLoaded();
        registeredAtCallback = Assets::instance->_assetsCollection.size();
      },
      nullptr, std::vector<std::string>{"scene"});
  EXPECT_FALSE(AssetsLoader::sceneLoaded());
  // -1 means the flag has not been seen yet; after that flagFrame keeps the first frame that
  // showed it. The limit of 50 frames ends the loop if the callback never comes.
  int flagFrame = -1, frame = 0;
  for (; frame < 50 && calls == 0; ++frame) {
    step();
    if (flagFrame < 0 && AssetsLoader::sceneLoaded()) flagFrame = frame;
  }
  step(5);
  ASSERT_EQ(calls, 1);
  EXPECT_TRUE(flagAtCallback);
  EXPECT_GE(flagFrame, 0);
  // The loop increments `frame` once more after the step that ran the callback. If the callback
  // came in step 7, `frame` is 8 on exit, so `frame - 1` is the step to compare.
  EXPECT_GT(frame - 1, flagFrame) << "the callback comes in a later frame than the flag";
  // scene (atlas), scene_bg; "model" is a 3dtexture and makes nothing.
  ASSERT_EQ(uploadFrames.size(), 2u);
  EXPECT_LT(uploadFrames[0], uploadFrames[1]) << "one texture at a time";
  // The size noted inside the callback equals the final size, so nothing was registered after the
  // caller was told the scene is ready.
  EXPECT_EQ(registeredAtCallback, Assets::instance->_assetsCollection.size());
  EXPECT_EQ(registeredNames(),
            (std::set<std::string>{"scene", "scene_bg", "scene-hero", "egypt-sections", "notes", "theme", "click2"}));
  EXPECT_TRUE(disp::TextField::getBitmapFont("SceneFont"));
  ASSERT_TRUE(Assets::getTexture("scene_bg"));
  EXPECT_TRUE(Assets::getTexture("scene_bg")->mipMapping());
  // Compared as a vector, so the order counts too: names are listed in the order they were
  // registered. The font is not among them, as it is not in the registry.
  EXPECT_EQ(Assets::instance->_sceneAssetsList,
            (std::vector<std::string>{"scene", "scene_bg", "scene-hero", "egypt-sections", "notes", "theme", "click2"}));
  // The two sounds of the scene, "theme" and "click2".
  EXPECT_EQ(Assets::instance->_sceneSoundLoaderList.size(), 2u);
}

// The interface and scene queues hand their progress to the caller's
// progress callback (0 to 1, ending at 1, before the completion callback);
// the essentials queue reports none; a completed load forgets its callback.
TEST_F(AssetsTest, ProgressReachesTheCallerOfTheInterfaceAndSceneQueuesOnly) {
  std::vector<double> essentials;
  int done = 0;
  // A progress callback is passed on purpose, to show that this queue does not use it.
  AssetsLoader::loadEssentials([&] { ++done; }, [&](double p) { essentials.push_back(p); });
  stepUntil([&] { return done > 0; });
  ASSERT_EQ(done, 1);
  EXPECT_TRUE(essentials.empty()) << "the essentials queue reports no progress";

  struct Case {
    const char* what;
    std::function<void(AssetsLoader::Callback, AssetsLoader::ProgressCallback)> start;
  };
  const Case cases[] = {
      {"ui", [](AssetsLoader::Callback cb, AssetsLoader::ProgressCallback p) {
         AssetsLoader::loadUI(std::move(cb), std::move(p));
       }},
      {"scene", [](AssetsLoader::Callback cb, AssetsLoader::ProgressCallback p) {
         AssetsLoader::loadScene(std::move(cb), std::move(p), std::vector<std::string>{"scene"});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<double> progress;
    size_t progressAtCompletion = 0;
    bool completed = false;
    // The length of `progress` is noted when completion runs. A report arriving after it would
    // make the vector longer than this number.
    c.start([&] { completed = true; progressAtCompletion = progress.size(); },
            [&](double p) { progress.push_back(p); });
    stepUntil([&] { return completed; });
    ASSERT_TRUE(completed);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progressAtCompletion, progress.size()) << "no progress after the completion";
    // Values must stay within 0 to 1 and never go back, but repeats are allowed: 0, 0.5, 0.5, 1
    // passes, while 0.5, 0.25 fails.
    for (size_t i = 0; i < progress.size(); ++i) {
      EXPECT_GE(progress[i], 0.0);
      EXPECT_LE(progress[i], 1.0);
      if (i > 0) {
        EXPECT_GE(progress[i], progress[i - 1]);
      }
    }
    EXPECT_DOUBLE_EQ(progress.back(), 1.0);
    // The next load without a progress callback does not reach this one.
    const size_t before = progress.size();
    // The scene is unloaded so that the next load does its work again. For the "ui" case this
    // shows that a scene load does not report to the interface's callback; for "scene" it shows
    // that the same queue has dropped the callback of its finished load.
    AssetsLoader::unloadScene();
    int again = 0;
    AssetsLoader::loadScene([&] { ++again; }, nullptr, std::vector<std::string>{"scene"});
    stepUntil([&] { return again > 0; });
    ASSERT_EQ(again, 1);
    EXPECT_EQ(progress.size(), before);
    AssetsLoader::unloadScene();
  }
}

TEST_F(AssetsTest, WithoutCallbackTexturesAreMadeAtOnce) {
  // With no completion callback there is nobody to wait for, so the textures are not spread over
  // frames and the loaded flag alone is the signal to step for.
  AssetsLoader::loadScene(nullptr, nullptr, std::vector<std::string>{"scene"});
  stepUntil([] { return AssetsLoader::sceneLoaded(); });
  // Registered in the frame the queue completed.
  EXPECT_TRUE(Assets::getAtlas("scene"));
  EXPECT_TRUE(Assets::getTexture("scene_bg"));
  EXPECT_TRUE(Assets::getBinary("notes"));
  step(3);
}

TEST_F(AssetsTest, EmptyGroupCompletesOnALaterFrame) {
  int calls = 0;
  AssetsLoader::loadScene([&] { ++calls; }, nullptr, std::vector<std::string>{"no-such-group"});
  // Even with nothing to load, the callback must not run inside loadScene. Callers can finish
  // their own setup after the call returns, just as with a full group.
  EXPECT_EQ(calls, 0);
  step();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(AssetsLoader::sceneLoaded());
  step(3);
  EXPECT_EQ(calls, 1);
}

TEST_F(AssetsTest, MissingFilesAreSkippedAndTheCallbackStillRunsOnce) {
  ASSERT_EQ(loadUI(), 1);
  ASSERT_EQ(loadScene({"missing"}), 1);
  for (const char* path : {"graphics/absent.xml", "graphics/atf/absent.atf", "fonts/absent.fnt",
                           "skeletons/absent.xml", "binaries/nothing.xml", "sounds/silence.mp3"})
    EXPECT_TRUE(traced(std::string("'") + path + "'")) << path;
  for (const char* name : {"absent", "absentTexture", "absent-hero", "nothing", "silence"})
    EXPECT_EQ(Assets::instance->getAsset(name), nullptr) << name;
  EXPECT_FALSE(disp::TextField::getBitmapFont("AbsentFont"));
  EXPECT_FALSE(disp::TextField::getBitmapFont("NoSheet")) << "a font without its glyph sheet is skipped";
  EXPECT_TRUE(traced("no glyph sheet \"no-such-region\""));
  // Failed items never enter the scene list, so a later unload has no names to look up for them.
  EXPECT_TRUE(Assets::instance->_sceneAssetsList.empty());
  // Items leave the queue when they fail as well as when they load; one left behind could be
  // handled again by the next load.
  EXPECT_EQ(AssetsLoader::sceneLoader()->numChildren(), 0u);
}

// A file over its kind's size limit is refused like a missing one, and one
// line names it: the registry and the loader learn it failed and add none.
TEST_F(AssetsTest, AFileOverItsLimitIsNamedOnceAndSkippedLikeAMissingOne) {
  namespace fs = std::filesystem;
  const fs::path copy = vktest::scratchPath("assets-refused");
  // One bundle file to make too large, with a probe for the asset that depends on it. The probe is
  // a function because it has to look at the registry after the load, not when the table is built.
  struct Case {
    const char* rel;
    std::function<bool()> loaded;
    int reads = 1;  // one line per read of the file
  };
  // File and asset names can differ: fonts/TestFont.fnt provides the scene's "SceneFont". An atlas
  // needs both its description and its texture, so losing either file loses "scene".
  const Case cases[] = {
      {"graphics/scene.xml", [] { return Assets::getAtlas("scene") != nullptr; }},
      {"graphics/atf/scene.atf", [] { return Assets::getAtlas("scene") != nullptr; }},
      {"graphics/atf/scene_bg.atf", [] { return Assets::getTexture("scene_bg") != nullptr; }, 2},  // two textures
      {"fonts/TestFont.fnt", [] { return disp::TextField::getBitmapFont("SceneFont") != nullptr; }},
      {"skeletons/hero.xml", [] { return Assets::instance->getAsset("scene-hero") != nullptr; }},
      {"levels/egypt-sections.dat", [] { return Assets::getBinary("egypt-sections") != nullptr; }},
      {"binaries/notes.txt", [] { return Assets::getBinary("notes") != nullptr; }},
      {"sounds/theme.mp3", [] { return Assets::instance->getAsset("theme") != nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rel);
    fs::remove_all(copy);
    fs::copy(std::string(VK_TEST_DATA_DIR) + "/bundle", copy, fs::copy_options::recursive);
    // One byte over the limit is the smallest size that is refused. The limit is asked for by
    // path, since it depends on the kind of file.
    fs::resize_file(copy / c.rel, rt::bundleFileLimit(c.rel) + 1);  // sparse: nothing written
    AssetsLoader::release();
    Assets::destroyForTests();
    // A "SceneFont" left from an earlier case would make the font probe return true although its
    // file was refused in this one.
    disp::TextField::unregisterAllBitmapFonts();
    runtime.reset();
    startRuntime(copy.string());
    AssetsLoader::init(testing::fixtureManifest());
    ASSERT_EQ(loadUI(), 1);
    // Cleared after the interface load, so the counts below cover the scene load alone, even for a
    // file that both groups read.
    traces.clear();
    ASSERT_EQ(loadScene({"scene"}), 1) << "the scene loads on without the file";
    EXPECT_FALSE(c.loaded());
    // This counts every line that names the file and the next check counts the refusal lines. Both
    // must equal `reads`, so no further line about the file came from the registry or the loader.
    EXPECT_EQ(countTraces(c.rel), c.reads) << traces.text();
    EXPECT_EQ(countTraces(std::string("'") + c.rel + "': refused: "), c.reads) << traces.text();
  }
  fs::remove_all(copy);
}

TEST_F(AssetsTest, UndecodableTexturesAtlasesAndSkeletonsAreSkipped) {
  ASSERT_EQ(loadUI(), 1);
  ASSERT_EQ(loadScene({"broken"}), 1);
  step(10);  // a texture given up on must not resume the loop later
  for (const char* name : {"garbage", "broken", "brokenAtlas", "badxml", "not-a-skeleton"})
    EXPECT_EQ(Assets::instance->getAsset(name), nullptr) << name;
  EXPECT_EQ(countTraces("cannot be decoded"), 2 + 1);
  EXPECT_TRUE(traced("[Assets] atlas \"badxml\""));
  EXPECT_TRUE(traced("[Assets] skeleton \"not-a-skeleton\""));
  // The registry still works afterwards.
  ASSERT_EQ(loadScene({"scene"}), 1);
  EXPECT_TRUE(Assets::getAtlas("scene"));
}

// A texture whose upload reports at once must not re-enter the loop
// before its own item is registered: the loop goes on in the next frame.
TEST_F(AssetsTest, TextureCompletingAtOnceResumesOnTheNextFrame) {
  struct Call {
    uint64_t frame;
    std::set<std::string> registered;
  };
  std::vector<Call> calls;
  Assets::setTextureMakerForTests([&](std::span<const uint8_t> b, double scale, bool mip, disp::TextureCallback done) {
    // The names are noted before the texture is made, so each record shows what had been
    // registered by the time the maker was called.
    calls.push_back({runtime->frameCount(), registeredNames()});
    // Made without the callback, so that `done` runs once, from the line below, and not again when
    // the upload finishes.
    auto t = disp::Texture::fromPngBytes(b, scale, mip);
    // At this point the maker has not returned, so the registry does not have the texture yet. A
    // loop resuming here would ask for the second texture in the same frame, with "scene" still
    // missing from the noted names.
    if (done) done(t);  // "uploaded" inside the call
    return t;
  });
  ASSERT_EQ(loadScene({"scene"}), 1);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_GT(calls[1].frame, calls[0].frame);
  EXPECT_TRUE(calls[1].registered.count("scene")) << "the first texture's atlas was registered first";
  EXPECT_EQ(registeredNames().size(), 7u);
}

TEST_F(AssetsTest, FilteredAtlasIsANewAtlasOfRenamedRegions) {
  ASSERT_EQ(loadUI(), 1);
  disp::TextureAtlasPtr stored = Assets::getAtlas("ui");
  // An empty prefix filters nothing and returns the stored atlas itself, not a copy.
  EXPECT_EQ(Assets::getAtlas("ui", ""), stored);
  disp::TextureAtlasPtr a = Assets::getAtlas("ui", "pfx");
  disp::TextureAtlasPtr b = Assets::getAtlas("ui", "pfx");
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, stored);
  EXPECT_NE(a, b) << "a new atlas on each call";
  EXPECT_EQ(a->texture(), stored->texture());
  // The prefix selects the regions and is cut from their names: "pfx01" becomes "01". The texture
  // is shared with the stored atlas; only the table of regions is new.
  EXPECT_EQ(a->getNames(), (std::vector<std::string>{"01", "02"}));
  ASSERT_TRUE(a->getRegion("01") && stored->getRegion("pfx01"));
  EXPECT_EQ(*a->getRegion("01"), *stored->getRegion("pfx01"));
  ASSERT_TRUE(a->getFrame("01"));
  EXPECT_EQ(*a->getFrame("01"), *stored->getFrame("pfx01"));
  // The prefix need not end at a word or a separator: "ro" matches "rot" and leaves "t". The
  // rotation mark is carried over with the region.
  disp::TextureAtlasPtr rot = Assets::getAtlas("ui", "ro");
  EXPECT_TRUE(rot->getRotation("t"));
  EXPECT_TRUE(stored->hasRegion("pfx01") && stored->hasRegion("menus/btn")) << "the stored atlas is unchanged";
  EXPECT_FALSE(stored->hasRegion("01"));
  EXPECT_EQ(Assets::getAtlas("nope", "pfx"), nullptr);
  EXPECT_EQ(Assets::getAtlas("apps"), nullptr) << "a data file is no atlas";
  // A prefix that matches nothing gives an empty atlas, whereas an unknown atlas name gives null,
  // so callers have to tell the two apart.
  EXPECT_TRUE(Assets::getAtlas("ui", "zzz")->getNames().empty());
}

TEST_F(AssetsTest, ArmatureIsBuiltAnewOnEachCall) {
  ASSERT_EQ(loadUI(), 1);
  skel::ArmaturePtr a = Assets::getArmature("hero");
  skel::ArmaturePtr b = Assets::getArmature("hero");
  ASSERT_TRUE(a && b);
  // Two calls share neither the armature nor its display, so changing or placing one leaves the
  // other alone.
  EXPECT_NE(a, b);
  EXPECT_NE(a->display(), b->display());
  EXPECT_TRUE(a->getBone("head")) << "the first armature of the data";
  EXPECT_EQ(a->display()->numChildren(), 2) << "pictures from the ui regions under \"hero/\"";
  EXPECT_EQ(Assets::getArmature("apps"), nullptr);
  EXPECT_EQ(Assets::getArmature("nope"), nullptr);
  EXPECT_EQ(countTraces("no skeleton \"nope\""), 1);
  EXPECT_EQ(countTraces("no skeleton \"apps\""), 1) << "a data file is no skeleton";
}

TEST_F(AssetsTest, RegionMarginsOncePerRegistrationOnPlainAndRotatedRegions) {
  ASSERT_EQ(loadUI(), 1);
  disp::TextureAtlasPtr ui = Assets::getAtlas("ui");
  // If this call left a mark for "menus/btn", the first valid call for that region below would be
  // ignored.
  Assets::setTextureRegionMargins("nope", "menus/btn", 1, 2);  // unknown atlas: nothing, not marked
  Assets::setTextureRegionMargins("ui", "no-region", 1, 2);
  EXPECT_EQ(*ui->getRegion("menus/btn"), disp::Rectangle(0, 0, 8, 8));

  Assets::setTextureRegionMargins("ui", "menus/btn", 1, 2);
  // Each margin is taken from both sides: x 0 + 1, y 0 + 2, width 8 - 2 * 1 = 6, height 8 - 2 * 2
  // = 4.
  EXPECT_EQ(*ui->getRegion("menus/btn"), disp::Rectangle(1, 2, 6, 4));
  Assets::setTextureRegionMargins("ui", "menus/btn", 1, 2);
  EXPECT_EQ(*ui->getRegion("menus/btn"), disp::Rectangle(1, 2, 6, 4)) << "once until the next registration";
  // Rotated: the margins swap axes.
  Assets::setTextureRegionMargins("ui", "rot", 1, 0);
  // The horizontal margin of 1 acts on y and height because the region lies rotated in the sheet:
  // y goes from 8 to 9 and height from 8 to 6, while x and width stay at 8 and 4.
  EXPECT_EQ(*ui->getRegion("rot"), disp::Rectangle(8, 9, 4, 6));
  Assets::setTextureRegionMargins("ui", "other", 0, 1);
  EXPECT_EQ(*ui->getRegion("other"), disp::Rectangle(0, 9, 8, 2));
  // Textures taken afterwards show the trimmed area.
  EXPECT_DOUBLE_EQ(ui->getTexture("menus/btn")->width(), 6);

  // The group is empty, yet completing it is enough to clear the marks, so the margins can be
  // applied again.
  ASSERT_EQ(loadScene({"no-such-group"}), 1);  // a registration completes
  Assets::setTextureRegionMargins("ui", "menus/btn", 1, 1);
  // Margins add up on the region as already trimmed, not on its first size: (1, 2, 6, 4) with
  // margins 1 and 1 becomes (2, 3, 4, 2).
  EXPECT_EQ(*ui->getRegion("menus/btn"), disp::Rectangle(2, 3, 4, 2));
  AssetsLoader::unloadScene();  // clears the marks as well
  Assets::setTextureRegionMargins("ui", "menus/btn", 1, 0);
  EXPECT_EQ(*ui->getRegion("menus/btn"), disp::Rectangle(3, 3, 2, 2));
}

TEST_F(AssetsTest, RemovingSceneAssetsReleasesThemAndKeepsTheInterface) {
  ASSERT_EQ(loadUI(), 1);
  ASSERT_EQ(loadScene({"scene"}), 1);
  // These pointers are held across the unload so that the objects can still be asked whether they
  // were disposed after the registry has let go of them.
  disp::TexturePtr bg = Assets::getTexture("scene_bg");
  disp::TextureAtlasPtr sceneAtlas = Assets::getAtlas("scene");
  disp::TextureAtlasPtr ui = Assets::getAtlas("ui");
  ASSERT_TRUE(bg && sceneAtlas && ui);
  // std::get throws if the entry holds another kind of asset, so this also checks that
  // "scene-hero" is a skeleton factory.
  auto heroFactory = std::get<skel::FactoryPtr>(*Assets::instance->getAsset("scene-hero"));
  auto theme = Assets::getSound("theme");

  AssetsLoader::unloadScene();
  EXPECT_FALSE(AssetsLoader::sceneLoaded());
  EXPECT_EQ(registeredNames(), (std::set<std::string>{"ui", "hero", "apps", "click"}));
  EXPECT_TRUE(bg->disposed()) << "the scene's textures are released";
  EXPECT_TRUE(heroFactory->disposed());
  EXPECT_TRUE(Assets::instance->_sceneAssetsList.empty());
  EXPECT_TRUE(Assets::instance->_sceneSoundLoaderList.empty());
  EXPECT_TRUE(theme && theme->bytes) << "holders keep what they took";
  // The scene skeleton used the whole interface atlas: the factory does not
  // dispose it.
  EXPECT_EQ(Assets::getAtlas("ui"), ui);
  EXPECT_FALSE(ui->texture()->disposed());
  EXPECT_TRUE(Assets::getArmature("hero"));
  // The scene's font keeps its glyph sheet while it is registered.
  disp::BitmapFontPtr font = disp::TextField::getBitmapFont("SceneFont");
  ASSERT_TRUE(font);
  // The glyphs are a part of the scene atlas, so its root texture must survive the unload or text
  // in this font would have nothing to draw from.
  EXPECT_FALSE(font->texture()->parent()->disposed());
  EXPECT_TRUE(font->texture()->parent()->sdlTexture());

  // Loading the scene again works; once no font draws from the scene
  // atlas, removing the scene releases it too.
  ASSERT_EQ(loadScene({"scene"}), 1);
  EXPECT_TRUE(Assets::getTexture("scene_bg"));
  disp::TextureAtlasPtr again = Assets::getAtlas("scene");
  ASSERT_TRUE(again);
  // Must come before unloadScene: with the font still registered, the unload would keep the sheet
  // alive, as the first half of the test shows.
  disp::TextField::unregisterBitmapFont("SceneFont", false);
  AssetsLoader::unloadScene();
  EXPECT_TRUE(again->texture()->disposed());
  EXPECT_FALSE(ui->texture()->disposed());
}

TEST_F(AssetsTest, NameRegisteredTwiceIsTracedAndReplaced) {
  ASSERT_EQ(loadUI(), 1);
  disp::TextureAtlasPtr first = Assets::getAtlas("ui");
  // The interface group goes through the scene queue here, so its names meet the entries already
  // registered by loadUI.
  ASSERT_EQ(loadScene({"ui"}), 1);  // the same entries once more
  for (const char* name : {"\"ui\"", "\"hero\"", "\"apps\"", "\"click\"", "\"TestFont\""})
    EXPECT_EQ(countTraces(std::string(name) + " is registered again"), 1) << name;
  // `first` keeps the old atlas alive, so the new one cannot happen to get the same address and
  // the pointers can be compared.
  EXPECT_NE(Assets::getAtlas("ui"), first);
}

// A native half of the sound extension that reports what the test says.
struct FakeSoundBackend {
  std::vector<std::string> reports;  // event types, in order, at the next frame
  std::vector<std::string> loads, unloads;
  std::map<int, std::string> paths;
  int next = 1;
};

// Needs a running runtime, since it registers with the current one. The lambdas hold the shared
// pointer, so the backend lives as long as the registration even if the test drops its own.
void installSoundNative(const std::shared_ptr<FakeSoundBackend>& b) {
  rt::Runtime::current()->extensions().registerExtension(
      "com.quorve.ane.QVSoundExtension", {[b] {
        return rt::ExtensionSetup{[b](const std::string&, rt::NativeContext&) {
          using Args = std::vector<val::Value>;
          return rt::FunctionTable{
              {"load",
               [b](rt::NativeContext& c, const Args& a) {
                 const int id = b->next++;
                 b->paths[id] = a.at(0).toString();
                 b->loads.push_back(b->paths[id]);
                 // The id travels as the event's text so that a report can be matched to its
                 // sound. The events are queued before `load` returns, but delivery is
                 // asynchronous, so the caller has the id by the time they arrive.
                 for (const std::string& type : b->reports) c.dispatchStatusEventAsync(type, std::to_string(id));
                 return val::Value(id);
               }},
              {"play", [](rt::NativeContext&, const Args&) { return val::Value(); }},
              {"unload",
               [b](rt::NativeContext&, const Args& a) {
                 b->unloads.push_back(b->paths[a.at(0).toInt()]);
                 return val::Value();
               }},
          };
        }};
      }});
  QVSoundExtension::resetForTests();
}

TEST_F(AssetsTest, NativeSoundsCompleteOnLoadCompleteAndFailOnLoadFailedOrError) {
  // The last report decides the outcome. A STATUS event alone neither completes nor fails the
  // load, so the second case still has to wait for LOAD_COMPLETE.
  struct Case {
    std::vector<std::string> reports;
    bool registered;
  };
  const std::vector<Case> cases = {
      {{QVSoundEvent::LOAD_COMPLETE}, true},
      {{QVSoundEvent::STATUS, QVSoundEvent::LOAD_COMPLETE}, true},
      {{QVSoundEvent::LOAD_FAILED}, false},
      {{QVSoundEvent::ERROR}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reports.back());
    AssetsLoader::release();
    disp::TextField::unregisterAllBitmapFonts();
    // On Android a sound goes to the native extension unless its manifest entry says
    // native="false", so the platform has to be set before the loader is initialised again.
    Config::platform = Config::PLATFORM_ANDROID;
    // A new backend for each case keeps `loads` free of entries from the case before.
    auto backend = std::make_shared<FakeSoundBackend>();
    backend->reports = c.reports;
    installSoundNative(backend);
    AssetsLoader::init(testing::fixtureManifest());
    ASSERT_EQ(loadUI(), 1) << "the queue never hangs";
    EXPECT_EQ(backend->loads, std::vector<std::string>{"sounds/click.mp3"});
    EXPECT_EQ(Assets::getQVSound("click") != nullptr, c.registered);
    EXPECT_EQ(Assets::getSound("click"), nullptr) << "a native sound is no ordinary sound";
    if (!c.registered) {
      EXPECT_TRUE(traced("'sounds/click.mp3'"));
    }
  }
}

TEST_F(AssetsTest, NativeSoundsWithoutTheExtensionFailAtOnce) {
  AssetsLoader::release();
  Config::platform = Config::PLATFORM_ANDROID;
  AssetsLoader::init(testing::fixtureManifest());
  ASSERT_EQ(loadUI(), 1);
  // No native half is registered in this test, so the sound fails with the extension's own message
  // while the rest of the group still loads.
  EXPECT_TRUE(traced(QVSoundExtension::NOT_SUPPORTED));
  EXPECT_EQ(Assets::getQVSound("click"), nullptr);
  EXPECT_TRUE(Assets::getAtlas("ui"));
}

TEST_F(AssetsTest, QVSoundVersusSound) {
  ASSERT_EQ(loadUI(), 1);  // iOS: every sound is ordinary
  EXPECT_TRUE(Assets::getSound("click"));
  EXPECT_EQ(Assets::getQVSound("click"), nullptr);

  AssetsLoader::release();
  disp::TextField::unregisterAllBitmapFonts();
  Config::platform = Config::PLATFORM_ANDROID;
  auto backend = std::make_shared<FakeSoundBackend>();
  backend->reports = {QVSoundEvent::LOAD_COMPLETE};
  installSoundNative(backend);
  AssetsLoader::init(testing::fixtureManifest());
  ASSERT_EQ(loadUI(), 1);
  ASSERT_EQ(loadScene({"scene"}), 1);
  QVSoundPtr click = Assets::getQVSound("click");
  ASSERT_TRUE(click);
  // Native sounds are stored under "nativesound" plus their name, so "click" is found at
  // "nativesoundclick". Asking getSound for that full key still gives null, because the entry is
  // of the other kind.
  EXPECT_EQ(std::get<QVSoundPtr>(*Assets::instance->getAsset("nativesoundclick")), click);
  EXPECT_EQ(Assets::getSound("click"), nullptr);
  EXPECT_EQ(Assets::getSound("nativesoundclick"), nullptr);
  EXPECT_TRUE(Assets::getQVSound("theme"));
  EXPECT_TRUE(Assets::getSound("click2")) << "native=\"false\"";
  // Unloading the scene unloads its native sounds, not the interface's.
  AssetsLoader::unloadScene();
  EXPECT_EQ(backend->unloads, std::vector<std::string>{"sounds/theme.mp3"});
  // `click` belongs to the interface, so it must still be loaded after the scene's "theme" has
  // been unloaded.
  EXPECT_TRUE(click->loaded());
}

// A plain TEST without the fixture, so no runtime is started for it and no native half is
// registered.
TEST(QVSoundWithoutExtension, TracesAndNeverCallsBack) {
  std::vector<std::string> lines;
  rt::setTraceSink([&](std::string_view l) { lines.emplace_back(l); });
  bool called = false;
  EXPECT_EQ(QVSound::load("sounds/click.mp3", [&](QVSoundEvent&) { called = true; }), nullptr);
  QVSound s("sounds/x.mp3");
  s.play();
  s.unload();
  // The sink holds a reference to `lines`, so it is removed before the test returns; a later trace
  // would otherwise write to a destroyed vector.
  rt::setTraceSink({});
  EXPECT_FALSE(called);
  // Four equal lines, one for each of the four calls: a failed load does not go on to trace a
  // second line for a constructor.
  EXPECT_EQ(lines, std::vector<std::string>(4, "QVSoundExtension not supported on this platform."))
      << "load, the constructor, play, unload";
}

}  // namespace
}  // namespace vostrelka
