/*
 * Builds loader items from manifest entries and runs them through three queues. A static call
 * stores the caller's callbacks in the single instance, appends the items of the requested groups
 * to a queue and starts it. The queue's completion comes back through one shared handler, which
 * marks that load as done and hands the callback to the registry. One pair of callbacks serves all
 * queues, which is why loads must not overlap. Reading ahead builds the same items without
 * queueing them, so both paths arrive at the same file names. Config must be filled before init,
 * because the constructor reads it.
 */
#include "assets/AssetsLoader.h"

#include <set>

#include "assets/Assets.h"
#include "assets/Embed.h"
#include "assets/QVSoundLoader.h"
#include "core/Config.h"
#include "platform/audio/decoded_ahead.h"
#include "platform/display/texture.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/trace.h"
#include "platform/value/xml.h"

namespace vostrelka {

AssetsLoader* AssetsLoader::instance = nullptr;
std::shared_ptr<pugi::xml_document> AssetsLoader::assetsDictionary;

namespace {

// Holds the ownership, while `instance` is a plain pointer to the same object for quick access.
// The two are set together in init and let go together in release.
std::unique_ptr<AssetsLoader>& owned() {
  static std::unique_ptr<AssetsLoader> loader;
  return loader;
}

std::string attr(const pugi::xml_node& n, const char* name) { return val::xml::attr(n, name); }

// True when a manifest file name stays inside the bundle: not empty, not
// absolute, no "..", backslash, NUL or empty component.
bool staysInBundle(const std::string& path) {
  if (path.empty() || path.front() == '/') return false;
  if (path.find('\\') != std::string::npos || path.find('\0') != std::string::npos) return false;
  size_t start = 0;
  // Checks each component between slashes. The <= lets the loop run once more when the path ends
  // in a slash: for "a/", start becomes 2, equal to the size, and the empty last part is refused.
  // "a//b" fails in the same way on its middle part.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string_view part(path.data() + start, end - start);
    if (part.empty() || part == "..") return false;
    start = end + 1;
  }
  return true;
}

// Returns true when the entry must be skipped. The trace names the entry by its "name", or by its
// "face" when that is empty, as fonts are registered by face.
bool refuse(const pugi::xml_node& entry, const std::string& group, const std::string& file, bool traced) {
  if (staysInBundle(file)) return false;
  if (!traced) return true;
  rt::tracef("[AssetsLoader] refused ", entry.name(), " entry \"", attr(entry, "name").empty() ? attr(entry, "face") : attr(entry, "name"),
             "\" of group \"", group, "\": file name \"", file, "\" leaves the bundle");
  return true;
}

}  // namespace

// ---------------------------------------------------------------- static operations

AssetsLoader* AssetsLoader::init(std::shared_ptr<pugi::xml_document> xml, const std::string& assetsPath) {
  if (!instance) {
    owned() = std::make_unique<AssetsLoader>(std::move(xml), assetsPath);
    instance = owned().get();
  }
  return instance;
}

// Guards the static operations that use the instance. When it returns false the caller's callback
// is dropped and will not run.
static bool needInstance(const char* op) {
  if (AssetsLoader::instance) return true;
  rt::tracef("[AssetsLoader] ", op, " before init; ignored");
  return false;
}

void AssetsLoader::loadEssentials(Callback callback, ProgressCallback progress) {
  if (!needInstance("loadEssentials")) return;
  // Both callbacks are stored before the queue starts, since its handlers read them from the
  // instance.
  instance->callbackComplete = std::move(callback);
  instance->callbackProgress = std::move(progress);
  instance->_loadEssentials();
}

void AssetsLoader::loadUI(Callback callback, ProgressCallback progress) {
  if (!needInstance("loadUI")) return;
  instance->callbackComplete = std::move(callback);
  instance->callbackProgress = std::move(progress);
  instance->_loadUI();
}

void AssetsLoader::loadScene(Callback callback, ProgressCallback progress, const std::vector<val::Value>& rest) {
  if (!needInstance("loadScene")) return;
  instance->callbackComplete = std::move(callback);
  instance->callbackProgress = std::move(progress);
  instance->_loadScene(rest);
}

void AssetsLoader::loadScene(Callback callback, ProgressCallback progress, const std::vector<std::string>& groups) {
  // The whole list becomes one array value, so {"a", "b"} reaches the other overload as a single
  // element holding two names, which _loadScene opens again.
  std::vector<val::Value> names(groups.begin(), groups.end());
  loadScene(std::move(callback), std::move(progress), std::vector<val::Value>{val::Value::array(std::move(names))});
}

void AssetsLoader::unloadScene() {
  if (!needInstance("unloadScene")) return;
  instance->assets->removeSceneAssets();
  instance->_sceneLoaded = false;
}

void AssetsLoader::readAhead(const std::vector<std::string>& groups) {
  rt::Runtime* runtime = rt::Runtime::current();
  // Decoded data is let go even when there is no loader or runtime, so this stands before the
  // check for them.
  if (groups.empty()) {
    disp::Texture::forgetDecodedAhead();
    audio::forgetDecodedAhead();
  }
  if (!instance || !runtime) return;
  std::vector<std::string> files;
  // The pictures that the registry decodes as soon as it makes their
  // textures, and the sounds it decodes as it registers them (a scene's),
  // are decoded on the worker as they are read.
  std::set<std::string> pictures, sounds;
  for (const std::string& group : groups) {
    // Only sounds outside these two groups are decoded ahead; those of "essentials" and "ui" are
    // still read, but stay undecoded.
    const bool scene = group != "essentials" && group != "ui";
    // The items serve only to work out file names and types; they are never queued and go when the
    // loop ends. Refused entries are not traced here, as the real load reports them.
    for (const loader::ItemPtr& item : instance->itemsOfGroup(group, false)) {
      // Native sounds are the sound extension's to load, not bundle reads.
      if (dynamic_cast<const QVSoundLoader*>(item.get())) continue;
      files.push_back(item->url());
      const std::string type = item->vars()["type"].toString();
      // 3D textures carry another type and so are read but not decoded here, like the textures
      // that the registry decodes on first use.
      if (type == TYPE_TEXTURE && !Assets::decodedOnFirstUse(item->name()))
        pictures.insert(item->url());
      else if (type == TYPE_SOUND && scene)
        sounds.insert(item->url());
    }
  }
  // Without a decoder for this the sound files remain in `files`, so they are still read ahead as
  // plain bytes.
  if (!sounds.empty() && !audio::canDecodeAhead()) sounds.clear();
  // The sets move into the callback because it needs them after this function has returned. It
  // finds a file's kind by its path, so the sets must hold the same url strings as `files`. With
  // an empty group list the call is still made, with no files.
  runtime->readAhead(files, [pictures = std::move(pictures), sounds = std::move(sounds)](
                                const std::string& rel, const std::vector<uint8_t>& bytes) {
    if (pictures.count(rel)) disp::Texture::decodeAhead(bytes);
    else if (sounds.count(rel)) audio::decodeAhead(bytes);
  });
}

bool AssetsLoader::essentialsLoaded() { return instance && instance->_essentialsLoaded; }
bool AssetsLoader::uiLoaded() { return instance && instance->_uiLoaded; }
bool AssetsLoader::sceneLoaded() { return instance && instance->_sceneLoaded; }
loader::QueuePtr AssetsLoader::essentialsLoader() { return instance ? instance->_essentialsLoader : nullptr; }
loader::QueuePtr AssetsLoader::uiLoader() { return instance ? instance->_uiLoader : nullptr; }
loader::QueuePtr AssetsLoader::sceneLoader() { return instance ? instance->_sceneLoader : nullptr; }

void AssetsLoader::release() {
  disp::Texture::forgetDecodedAhead();
  audio::forgetDecodedAhead();
  // The destructor runs here and still uses the members' own order of release. The manifest is
  // static and outlives the loader, so it is reset separately.
  owned().reset();
  instance = nullptr;
  assetsDictionary.reset();
}

// ---------------------------------------------------------------- instance

AssetsLoader::AssetsLoader(std::shared_ptr<pugi::xml_document> xml, std::string path) {
  // The manifest is shared by the class, so constructing a loader replaces it. The path must be
  // set before initLoader, which builds the texture folder from it. During init, `instance` is
  // still null while this constructor runs.
  if (xml)
    assetsDictionary = std::move(xml);
  else
    initXML();
  assetsPath = std::move(path);
  initLoader();
  assets = std::make_unique<Assets>();
}

AssetsLoader::~AssetsLoader() {
  // Queues first: their items may still report; the registry goes after.
  _essentialsLoader.reset();
  _uiLoader.reset();
  _sceneLoader.reset();
  assets.reset();
  // A loader constructed directly, not through init, leaves the pointer to the other one alone.
  if (instance == this) instance = nullptr;
}

void AssetsLoader::initXML() {
  std::vector<uint8_t> bytes = Embed::ASSETS_DICTIONNARY_XML();
  auto doc = std::make_shared<pugi::xml_document>();
  // load_buffer keeps its own copy of the text, so `bytes` may go when this function returns.
  pugi::xml_parse_result r = doc->load_buffer(bytes.data(), bytes.size());
  if (!r || !doc->document_element())
    rt::tracef("[AssetsLoader] the built-in asset manifest cannot be read (", r ? "no root element" : r.description(),
               " at byte ", r.offset, "); no assets");
  // Stored even after a failed read, so the pointer is set either way; a document without a root
  // simply yields no entries.
  assetsDictionary = doc;
}

void AssetsLoader::initLoader() {
  retinaSuffix = Config::retinaGraphics ? RETINA_SUFFIX : "";
  if (Config::platform == Config::PLATFORM_IOS)
    platformTextureFolder = assetsPath + FOLDER_GRAPHICS_IOS;
  else if (Config::platform == Config::PLATFORM_ANDROID)
    platformTextureFolder = assetsPath + FOLDER_GRAPHICS_ANDROID;
  else
    platformTextureFolder = assetsPath + FOLDER_GRAPHICS_DESKTOP;

  // The handlers hold a plain `this`, so the queues must not report after the loader is gone. All
  // three share `complete`, which tells them apart by e.queue.
  auto complete = [this](loader::LoaderEvent& e) { invokeCallback(e); };
  auto progress = [this](loader::LoaderEvent& e) { onProgress(e); };
  _essentialsLoader = loader::LoaderQueue::create({.name = "essentialsLoader", .onComplete = complete});
  _uiLoader = loader::LoaderQueue::create({.name = "uiLoader", .onComplete = complete, .onProgress = progress});
  _sceneLoader = loader::LoaderQueue::create({.name = "sceneLoader", .onComplete = complete, .onProgress = progress});
}

void AssetsLoader::_loadEssentials() {
  queueAssetsByType("essentials", _essentialsLoader);
  _essentialsLoader->load();
}

void AssetsLoader::_loadUI() {
  queueAssetsByType("ui", _uiLoader);
  _uiLoader->load();
}

// Appends all groups before the single load() call, so the scene completes once for all of them.
// For example, {"a", ["b", "c"]} queues a, b and c in that order.
void AssetsLoader::_loadScene(const std::vector<val::Value>& types) {
  for (const val::Value& t : types) {
    if (t.isArray()) {
      for (size_t i = 0; i < t.size(); ++i) queueAssetsByType(val::Value(t[i]).toString(), _sceneLoader);
    } else {
      queueAssetsByType(t.toString(), _sceneLoader);
    }
  }
  _sceneLoader->load();
}

// A font file must match the resolution of its texture, so its suffix follows the texture's flag.
// The search covers textures of all groups and the first match wins. Only the exact text "false"
// turns the flag off; a missing attribute leaves it on.
bool AssetsLoader::retinaFlagOfTexture(const std::string& textureName, bool traced) const {
  pugi::xml_node root = assetsDictionary ? assetsDictionary->document_element() : pugi::xml_node();
  for (pugi::xml_node section : root.children("textures"))
    for (pugi::xml_node t : section.children("texture"))
      if (attr(t, "name") == textureName) return attr(t, "retina") != "false";
  if (traced) rt::tracef("[AssetsLoader] no texture entry \"", textureName, "\" for a font; its retina flag is taken as on");
  return true;
}

void AssetsLoader::queueAssetsByType(const std::string& type, const loader::QueuePtr& queue) {
  rt::tracef("[AssetsLoader] load ", type, " in ", queue->name());
  for (loader::ItemPtr& item : itemsOfGroup(type, true)) queue->append(std::move(item));
}

// Both queueAssetsByType and readAhead rely on this, so a changed path rule reaches both at once.
// An unknown group gives an empty list.
std::vector<loader::ItemPtr> AssetsLoader::itemsOfGroup(const std::string& type, bool traceRefusals) const {
  std::vector<loader::ItemPtr> items;
  pugi::xml_node root = assetsDictionary ? assetsDictionary->document_element() : pugi::xml_node();
  // Collects matching entries from all sections of that name, in document order, so a manifest may
  // split a section into several.
  auto entries = [&](const char* section, const char* entry) {
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node s : root.children(section))
      for (pugi::xml_node e : s.children(entry))
        if (attr(e, "type") == type) out.push_back(e);
    return out;
  };
  using val::Value;

  for (pugi::xml_node e : entries("textures", "texture")) {
    std::string name = attr(e, "name"), file = attr(e, "file");
    if (refuse(e, type, file, traceRefusals)) continue;
    bool retina = attr(e, "retina") != "false";
    std::string suffix = retina ? retinaSuffix : "";
    if (attr(e, "atlas") == "true")
      items.push_back(loader::DataItem::create(assetsPath + FOLDER_GRAPHICS + file + suffix + EXT_ATLAS,
                                             Value::object({{"name", name + LOADER_SUFFIX_ATLAS}, {"type", TYPE_ATLAS}})));
    items.push_back(loader::DataItem::create(
        platformTextureFolder + file + suffix + EXT_TEXTURE,
        Value::object({{"name", name},
                       {"retina", retina},
                       {"mipmaps", attr(e, "mipmaps") == "true"},
                       {"type", attr(e, "away3d") == "true" ? TYPE_3DTEXTURE : TYPE_TEXTURE}})));
  }
  for (pugi::xml_node e : entries("fonts", "font")) {
    std::string fnt = attr(e, "fnt"), texture = attr(e, "texture");
    if (refuse(e, type, fnt, traceRefusals)) continue;
    std::string suffix = retinaFlagOfTexture(texture, traceRefusals) ? retinaSuffix : "";
    items.push_back(loader::DataItem::create(assetsPath + FOLDER_FONTS + fnt + suffix + EXT_FONT,
                                           Value::object({{"name", attr(e, "face")},
                                                          {"size", attr(e, "size")},
                                                          {"type", TYPE_FONT},
                                                          {"texture", texture},
                                                          {"item", attr(e, "item")}})));
  }
  for (pugi::xml_node e : entries("skeletons", "skeleton")) {
    std::string file = attr(e, "file");
    if (refuse(e, type, file, traceRefusals)) continue;
    items.push_back(loader::DataItem::create(assetsPath + FOLDER_SKELETONS + file + EXT_SKELETON,
                                           Value::object({{"name", attr(e, "name")},
                                                          {"type", TYPE_SKELETON},
                                                          {"texture", attr(e, "texture")},
                                                          {"subtexture", attr(e, "subtexture")}})));
  }
  for (pugi::xml_node e : entries("levels", "level")) {
    std::string file = attr(e, "file");
    if (refuse(e, type, file, traceRefusals)) continue;
    items.push_back(loader::DataItem::create(assetsPath + FOLDER_LEVELS + file + EXT_LEVEL,
                                           Value::object({{"name", attr(e, "name")}, {"type", TYPE_BINARY}})));
  }
  // Shares its type with levels, but no extension is added here: the manifest's file name must
  // include it.
  for (pugi::xml_node e : entries("binaries", "binary")) {
    std::string file = attr(e, "file");
    if (refuse(e, type, file, traceRefusals)) continue;
    items.push_back(loader::DataItem::create(assetsPath + FOLDER_BINARIES + file,
                                           Value::object({{"name", attr(e, "name")}, {"type", TYPE_BINARY}})));
  }
  for (pugi::xml_node e : entries("sounds", "sound")) {
    std::string name = attr(e, "name"), file = attr(e, "file");
    if (refuse(e, type, file, traceRefusals)) continue;
    std::string path = assetsPath + FOLDER_SOUNDS + file + EXT_SOUND;
    // On Android a sound is native unless the manifest says "false"; on other platforms the
    // attribute has no effect. The native name gets a prefix, so "click" becomes
    // "nativesoundclick".
    bool native = Config::platform == Config::PLATFORM_ANDROID && attr(e, "native") != "false";
    if (native)
      items.push_back(QVSoundLoader::create(
          path, Value::object({{"name", TYPE_NATIVE_SOUND + name}, {"type", TYPE_NATIVE_SOUND}})));
    else
      items.push_back(loader::SoundItem::create(
          path, Value::object({{"name", name}, {"type", TYPE_SOUND}, {"autoPlay", false}})));
  }
  return items;
}

void AssetsLoader::invokeCallback(loader::LoaderEvent& e) {
  // Cleared before the completion callback can run, because that callback may start the next load
  // and store its own progress callback, which clearing later would wipe out.
  callbackProgress = nullptr;
  if (e.queue == _essentialsLoader.get()) {
    // The flag is set before the registry gets the callback, so code run from it already sees this
    // group as loaded.
    _essentialsLoaded = true;
    assets->initEssentials(callbackComplete);
  } else if (e.queue == _uiLoader.get()) {
    _uiLoaded = true;
    assets->initUI(callbackComplete);
  } else if (e.queue == _sceneLoader.get()) {
    _sceneLoaded = true;
    assets->initScene(callbackComplete);
  }
}

void AssetsLoader::onProgress(loader::LoaderEvent& e) {
  if (callbackProgress) callbackProgress(e.progress);
}

}  // namespace vostrelka
