// What the manifest reader queues: paths, names, vars, section and group
// order, and refused entries. No files are read here.
#include <string>
#include <vector>

#include "AssetsTestSupport.h"
#include "assets/Embed.h"
#include "assets/QVSoundLoader.h"

namespace vostrelka {
namespace {

using testing::json;
using testing::parseManifest;

// The table for the tests of queued items. The texture "flat" belongs to the group "other", so it
// is not queued with "g", yet the font F2 names it and takes its retina="false". The entry "ui"
// gives two items, its atlas and its picture, so group "g" makes eleven in all.
const char* kTableManifest = R"(<assets>
  <textures>
    <texture type="g" name="ui" file="ui" atlas="true"/>
    <texture type="g" name="bg" file="bg_file" retina="false" mipmaps="true"/>
    <texture type="g" name="model" file="model" away3d="true" retina="true"/>
    <texture type="other" name="flat" file="flat" retina="false" atlas="true"/>
  </textures>
  <fonts>
    <font type="g" fnt="F1" face="Face1" size="55" texture="ui" item="f1"/>
    <font type="g" fnt="F2" face="Face2" size="25" texture="flat" item="f2"/>
  </fonts>
  <skeletons>
    <skeleton type="g" name="hero" file="hero_file" texture="ui" subtexture="hero/"/>
  </skeletons>
  <levels>
    <level type="g" name="egypt-sections" file="egypt-sections"/>
  </levels>
  <binaries>
    <binary type="g" name="apps" file="apps.xml"/>
  </binaries>
  <sounds>
    <sound type="g" name="click" file="click"/>
    <sound type="g" name="theme" file="theme" native="false"/>
  </sounds>
</assets>)";

// The four visible facts of a queued item, with the vars as JSON text so that their order and
// types are compared too.
struct Row {
  std::string itemType, url, name, vars;
};

// Follows the order of the queue, so a comparison of rows is also a check of the loading order.
std::vector<Row> rows(const loader::QueuePtr& q) {
  std::vector<Row> out;
  for (const auto& item : q->children())
    out.push_back({item->itemType(), item->url(), item->name(), json(item->vars())});
  return out;
}

void expectRows(const std::vector<Row>& got, const std::vector<Row>& want) {
  // A fatal check, since the loop indexes both lists by the same i; it leaves this helper, not the
  // calling test.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].itemType, want[i].itemType);
    EXPECT_EQ(got[i].url, want[i].url);
    EXPECT_EQ(got[i].name, want[i].name);
    EXPECT_EQ(got[i].vars, want[i].vars);
  }
}

class AssetsLoaderTest : public testing::AssetsTestBase {};

TEST_F(AssetsLoaderTest, ItemTableWithRetinaOnAndOff) {
  for (bool retina : {true, false}) {
    SCOPED_TRACE(retina ? "retina" : "standard");
    // init() keeps an existing loader, so without the release the second round would still use the
    // retina setting of the first.
    AssetsLoader::release();
    Config::retinaGraphics = retina;
    std::string s = retina ? "@2x" : "";
    AssetsLoader* l = AssetsLoader::init(parseManifest(kTableManifest));
    EXPECT_EQ(l->retinaSuffix, s);
    EXPECT_EQ(l->platformTextureFolder, "graphics/atf/");
    auto q = loader::LoaderQueue::create({.name = "q"});
    l->queueAssetsByType("g", q);
    // The "retina" in the vars is the flag of the manifest entry, not the current setting: with
    // retina graphics off it stays true for "ui" while the suffix is "". A font is named by its
    // face but loaded by its fnt. A level gets ".dat" added and travels as a binary, while a
    // binary keeps the extension written in its file, as in "apps.xml".
    expectRows(rows(q), {
        {"DataLoader", "graphics/ui" + s + ".xml", "uiAtlas", R"({"name":"uiAtlas","type":"atlas"})"},
        {"DataLoader", "graphics/atf/ui" + s + ".atf", "ui",
         R"({"name":"ui","retina":true,"mipmaps":false,"type":"texture"})"},
        {"DataLoader", "graphics/atf/bg_file.atf", "bg",
         R"({"name":"bg","retina":false,"mipmaps":true,"type":"texture"})"},
        {"DataLoader", "graphics/atf/model" + s + ".atf", "model",
         R"({"name":"model","retina":true,"mipmaps":false,"type":"3dtexture"})"},
        {"DataLoader", "fonts/F1" + s + ".fnt", "Face1",
         R"({"name":"Face1","size":"55","type":"font","texture":"ui","item":"f1"})"},
        // The font's texture entry (another group) says retina="false".
        {"DataLoader", "fonts/F2.fnt", "Face2",
         R"({"name":"Face2","size":"25","type":"font","texture":"flat","item":"f2"})"},
        {"DataLoader", "skeletons/hero_file.xml", "hero",
         R"({"name":"hero","type":"skeleton","texture":"ui","subtexture":"hero/"})"},
        {"DataLoader", "levels/egypt-sections.dat", "egypt-sections", R"({"name":"egypt-sections","type":"binary"})"},
        {"DataLoader", "binaries/apps.xml", "apps", R"({"name":"apps","type":"binary"})"},
        {"MP3Loader", "sounds/click.mp3", "click", R"({"name":"click","type":"sound","autoPlay":false})"},
        {"MP3Loader", "sounds/theme.mp3", "theme", R"({"name":"theme","type":"sound","autoPlay":false})"},
    });
    EXPECT_TRUE(traced("[AssetsLoader] load g in q"));
  }
}

TEST_F(AssetsLoaderTest, AssetsPathPrefixesEveryPath) {
  AssetsLoader* l = AssetsLoader::init(parseManifest(kTableManifest), "pack/");
  EXPECT_EQ(l->platformTextureFolder, "pack/graphics/atf/");
  auto q = loader::LoaderQueue::create({.name = "q"});
  l->queueAssetsByType("g", q);
  // rfind with position 0 can match at the very start alone, so a result of 0 means that the path
  // begins with the prefix.
  for (const auto& item : q->children()) EXPECT_EQ(item->url().rfind("pack/", 0), 0u) << item->url();
}

TEST_F(AssetsLoaderTest, SoundsAreNativeOnlyOnAndroid) {
  for (const std::string& platform : {Config::PLATFORM_ANDROID, Config::PLATFORM_IOS, Config::PLATFORM_DESKTOP}) {
    SCOPED_TRACE(platform);
    AssetsLoader::release();
    Config::platform = platform;
    AssetsLoader* l = AssetsLoader::init(parseManifest(kTableManifest));
    auto q = loader::LoaderQueue::create({.name = "q"});
    l->queueAssetsByType("g", q);
    // Sounds are the last section to be queued, so the last two children are "click" and "theme",
    // in document order.
    auto click = q->getChildAt(q->numChildren() - 2);
    auto theme = q->getChildAt(q->numChildren() - 1);
    if (platform == Config::PLATFORM_ANDROID) {
      EXPECT_EQ(click->itemType(), "QVSoundLoader");
      EXPECT_NE(dynamic_cast<QVSoundLoader*>(click.get()), nullptr);
      // The native sound has a prefixed name, so it is filed apart from an ordinary sound; its
      // address stays that of the mp3.
      EXPECT_EQ(click->name(), "nativesoundclick");
      EXPECT_EQ(json(click->vars()), R"({"name":"nativesoundclick","type":"nativesound"})");
      EXPECT_EQ(click->url(), "sounds/click.mp3");
    } else {
      EXPECT_EQ(click->itemType(), "MP3Loader");
      EXPECT_EQ(click->name(), "click");
    }
    EXPECT_EQ(theme->itemType(), "MP3Loader") << "native=\"false\" is an ordinary sound everywhere";
    EXPECT_EQ(theme->name(), "theme");
  }
}

// Sections in their fixed order, entries in document order within each,
// groups in the order asked for.
TEST_F(AssetsLoaderTest, SectionAndGroupOrderWithNestedLists) {
  AssetsLoader::init(parseManifest(R"(<manifest>
    <sounds><sound type="game" name="s1" file="s1"/></sounds>
    <binaries><binary type="egypt_game" name="b2" file="b2"/><binary type="game" name="b1" file="b1"/></binaries>
    <levels><level type="egypt_game" name="l2" file="l2"/></levels>
    <skeletons><skeleton type="game" name="k1" file="k1" texture="t1"/></skeletons>
    <fonts><font type="game" fnt="f1" face="f1" size="1" texture="t1" item="x"/></fonts>
    <textures>
      <texture type="egypt_game" name="t2" file="t2"/>
      <texture type="game" name="t1" file="t1" atlas="true"/>
      <texture type="game" name="t3" file="t3"/>
    </textures>
    <textures><texture type="game" name="t4" file="t4"/></textures>
    <binaries><binary type="a,b" name="joined" file="joined"/></binaries>
  </manifest>)"));
  // Reads the scene queue anew at each call, since it is filled again further down.
  auto names = [] {
    std::vector<std::string> out;
    for (const auto& item : AssetsLoader::sceneLoader()->children()) out.push_back(item->name());
    return out;
  };
  AssetsLoader::loadScene(nullptr, nullptr, std::vector<std::string>{"game", "egypt_game"});
  // The manifest lists sounds first and textures last, yet textures come out first. Inside "game"
  // the second textures list follows the first (t1, t3, then t4). All of "game" comes before
  // "egypt_game", though b2 stands above b1 in the document.
  EXPECT_EQ(names(), (std::vector<std::string>{"t1Atlas", "t1", "t3", "t4", "f1", "k1", "b1", "s1", "t2", "l2", "b2"}));
  EXPECT_TRUE(traced("[AssetsLoader] load game in sceneLoader"));
  EXPECT_TRUE(traced("[AssetsLoader] load egypt_game in sceneLoader"));

  // The general form: names and lists; a list inside a list is taken as text.
  AssetsLoader::sceneLoader()->empty(true, true);
  // The queue was emptied above, so the names below come from this call alone. The inner list
  // becomes the text "a,b", which matches the entry whose type is written exactly so; it is not
  // read as two groups a and b.
  AssetsLoader::loadScene(nullptr, nullptr,
                          {val::Value("egypt_game"), val::Value::array({"game", val::Value::array({"a", "b"})})});
  EXPECT_EQ(names(), (std::vector<std::string>{"t2", "l2", "b2", "t1Atlas", "t1", "t3", "t4", "f1", "k1", "b1", "s1",
                                                "joined"}));
  EXPECT_TRUE(traced("[AssetsLoader] load a,b in sceneLoader"));
}

TEST_F(AssetsLoaderTest, InitTwiceKeepsTheFirstLoaderAndManifest) {
  auto first = parseManifest(kTableManifest);
  AssetsLoader* a = AssetsLoader::init(first, "one/");
  Assets* registry = Assets::instance;
  // The second manifest and path are dropped without an error: the caller gets the first loader
  // back, still with its own path.
  AssetsLoader* b = AssetsLoader::init(parseManifest("<assets/>"), "two/");
  EXPECT_EQ(a, b);
  EXPECT_EQ(AssetsLoader::instance, a);
  // Compares the shared pointer, so the dictionary must be the very document passed in, not a copy
  // of it.
  EXPECT_EQ(AssetsLoader::assetsDictionary, first);
  EXPECT_EQ(b->assetsPath, "one/");
  EXPECT_EQ(Assets::instance, registry);
  // Without arguments init() also serves to fetch the existing loader, and does not read the
  // built-in manifest over it.
  EXPECT_EQ(AssetsLoader::init(), a);
  // The three queues, created once.
  EXPECT_EQ(AssetsLoader::essentialsLoader()->name(), "essentialsLoader");
  EXPECT_EQ(AssetsLoader::uiLoader()->name(), "uiLoader");
  EXPECT_EQ(AssetsLoader::sceneLoader()->name(), "sceneLoader");
  EXPECT_FALSE(AssetsLoader::essentialsLoaded() || AssetsLoader::uiLoaded() || AssetsLoader::sceneLoaded());
}

TEST_F(AssetsLoaderTest, WithoutManifestArgumentTheBuiltInOneIsRead) {
  AssetsLoader::init();
  ASSERT_TRUE(AssetsLoader::assetsDictionary);
  pugi::xml_node root = AssetsLoader::assetsDictionary->document_element();
  // Checks that the six sections exist, not what they hold, so entries can be added without
  // touching this test.
  for (const char* section : {"textures", "fonts", "skeletons", "levels", "binaries", "sounds"})
    EXPECT_TRUE(root.child(section)) << section;
}

TEST_F(AssetsLoaderTest, EmbeddedLoadingBitmapsArePictures) {
  startRuntime();
  for (const std::string& name : {Embed::LOADING, Embed::LOADING_2X, Embed::LOADING_DOT, Embed::LOADING_DOT_2X}) {
    SCOPED_TRACE(name);
    std::span<const unsigned char> png = Embed::bitmap(name);
    // A PNG signature alone takes 8 bytes, so anything up to that length can't hold a picture.
    ASSERT_GT(png.size(), 8u);
    disp::TexturePtr t = disp::Texture::fromPngBytes(png);
    EXPECT_GT(t->rootPixelWidth(), 1);
  }
  // The doubled picture must be exactly twice as wide, or the loading screen would change size
  // with the retina setting.
  EXPECT_EQ(disp::Texture::fromPngBytes(Embed::bitmap(Embed::LOADING_2X))->rootPixelWidth(),
            2 * disp::Texture::fromPngBytes(Embed::bitmap(Embed::LOADING))->rootPixelWidth());
  // An unknown name gives an empty span, which callers can test for, not an exception.
  EXPECT_TRUE(Embed::bitmap("OTHER").empty());
  EXPECT_EQ(countTraces("[display]"), 0);
}

TEST_F(AssetsLoaderTest, EntriesWhoseFilesLeaveTheBundleAreRefused) {
  // Ways out of the bundle, and paths that are not in plain form. "a/../../b" goes one folder down
  // and two up, so it ends above its start; "a//b", "a/" and the empty text have an empty part.
  const std::vector<std::string> bad = {"../secret", "/etc/passwd", "a/../../b", "..", "dir\\file", "a//b", "", "a/"};
  for (const std::string& file : bad) {
    SCOPED_TRACE(file);
    AssetsLoader::release();
    // The count of refusals at the end is per path, so the lines of the previous one must go.
    traces.clear();
    pugi::xml_document probe;
    auto doc = parseManifest(R"(<assets><textures/><fonts/><skeletons/><levels/><binaries/><sounds/></assets>)");
    pugi::xml_node root = doc->document_element();
    // Gives the entry both a name and a face, because fonts are named by their face; the file
    // attribute is a parameter since fonts use "fnt" where the others use "file".
    auto add = [&](const char* section, const char* entry, const char* fileAttr) {
      pugi::xml_node e = root.child(section).append_child(entry);
      e.append_attribute("type") = "g";
      e.append_attribute("name") = "n";
      e.append_attribute("face") = "n";
      e.append_attribute("texture") = "n";
      e.append_attribute(fileAttr) = file.c_str();
    };
    add("textures", "texture", "file");
    add("fonts", "font", "fnt");
    add("skeletons", "skeleton", "file");
    add("levels", "level", "file");
    add("binaries", "binary", "file");
    add("sounds", "sound", "file");
    // One good entry after them still loads.
    pugi::xml_node ok = root.child("binaries").append_child("binary");
    // Stands after the bad binary in the same section, so it is reached only if a refusal skips
    // one entry and not the rest of the list. Its subfolder is allowed.
    ok.append_attribute("type") = "g";
    ok.append_attribute("name") = "ok";
    ok.append_attribute("file") = "sub/ok.xml";
    AssetsLoader* l = AssetsLoader::init(doc);
    auto q = loader::LoaderQueue::create({.name = "q"});
    l->queueAssetsByType("g", q);
    // The refused entries leave nothing behind in the queue, not even an item without an address.
    ASSERT_EQ(q->numChildren(), 1u);
    EXPECT_EQ(q->getChildAt(0)->url(), "binaries/sub/ok.xml");
    // One refusal for each of the six sections: the check covers them all, not just textures.
    EXPECT_EQ(countTraces("leaves the bundle"), 6);
  }
}

// Before init() there are no queues to work on: each of the four calls below traces one line and
// returns, and the completion callbacks do not run, so a caller that waits for one would wait for
// good.
TEST_F(AssetsLoaderTest, StaticOperationsBeforeInitAreTracedNotFatal) {
  bool called = false;
  AssetsLoader::loadEssentials([&] { called = true; });
  AssetsLoader::loadUI([&] { called = true; });
  AssetsLoader::loadScene([&] { called = true; }, nullptr, std::vector<std::string>{"story"});
  AssetsLoader::unloadScene();
  EXPECT_FALSE(called);
  EXPECT_EQ(countTraces("before init"), 4);
  // The accessor answers null here, and asking for the queue does not create it.
  EXPECT_EQ(AssetsLoader::sceneLoader(), nullptr);
}

}  // namespace
}  // namespace vostrelka
