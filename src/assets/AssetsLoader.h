#pragma once
// Turns asset group names into loaded files: reads the asset manifest (built
// into the game, or given to init), queues each group's files into one of
// three loader queues (essentials, interface, scene) and, once a queue has
// loaded, has the asset registry (Assets) turn its items into objects
// before the caller's completion callback runs.
//
// Only one load may be under way at a time: start the next one from the
// completion callback of the previous one.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "platform/loader/loader_queue.h"
#include "platform/value/value.h"

namespace vostrelka {

class Assets;

class AssetsLoader {
 public:
  using Callback = std::function<void()>;
  using ProgressCallback = std::function<void(double)>;

  static inline const std::string RETINA_SUFFIX = "@2x";
  static inline const std::string FOLDER_GRAPHICS = "graphics/";
  static inline const std::string FOLDER_FONTS = "fonts/";
  static inline const std::string FOLDER_LEVELS = "levels/";
  static inline const std::string FOLDER_SKELETONS = "skeletons/";
  static inline const std::string FOLDER_BINARIES = "binaries/";
  static inline const std::string FOLDER_SOUNDS = "sounds/";
  static inline const std::string FOLDER_GRAPHICS_IOS = "graphics/atf/";
  static inline const std::string FOLDER_GRAPHICS_DESKTOP = "graphics/atf/";
  static inline const std::string FOLDER_GRAPHICS_ANDROID = "graphics/atf/";
  static inline const std::string EXT_TEXTURE = ".atf";
  static inline const std::string EXT_FONT = ".fnt";
  static inline const std::string EXT_LEVEL = ".dat";
  static inline const std::string EXT_SKELETON = ".xml";
  static inline const std::string EXT_ATLAS = ".xml";
  static inline const std::string EXT_SOUND = ".mp3";
  static inline const std::string LOADER_SUFFIX_ATLAS = "Atlas";

  // Item types, written into each item's vars under "type".
  static inline const std::string TYPE_TEXTURE = "texture";
  static inline const std::string TYPE_3DTEXTURE = "3dtexture";
  static inline const std::string TYPE_ATLAS = "atlas";
  static inline const std::string TYPE_FONT = "font";
  static inline const std::string TYPE_BINARY = "binary";
  static inline const std::string TYPE_SKELETON = "skeleton";
  static inline const std::string TYPE_SOUND = "sound";
  static inline const std::string TYPE_NATIVE_SOUND = "nativesound";

  // The one loader (null until init).
  static AssetsLoader* instance;
  // The parsed manifest.
  static std::shared_ptr<pugi::xml_document> assetsDictionary;

  // Returns the loader, creating it on the first call with these arguments
  // (no xml: the embedded manifest). Later calls ignore their arguments.
  static AssetsLoader* init(std::shared_ptr<pugi::xml_document> xml = nullptr,
                            const std::string& assetsPath = "");

  // Load the group "essentials" / "ui" into its queue; `callback` runs once
  // the group's assets are registered.
  static void loadEssentials(Callback callback, ProgressCallback progress = nullptr);
  static void loadUI(Callback callback, ProgressCallback progress = nullptr);
  // Loads scene groups into the scene queue. Each element of `rest` is a
  // group name or an array of group names (one level of arrays is opened;
  // anything else is taken as text).
  static void loadScene(Callback callback, ProgressCallback progress, const std::vector<val::Value>& rest);
  // The same with one list of group names (what the state machine passes).
  // A braced list of literals matches both forms: name the vector type.
  static void loadScene(Callback callback, ProgressCallback progress, const std::vector<std::string>& groups);
  // Disposes the scene's assets; sceneLoaded() becomes false.
  static void unloadScene();
  // Has the runtime read the files of these groups ahead, for their loads
  // to come, and decode on its worker the pictures decoded at load and the
  // sounds of scene groups (which register decoded); an empty list lets go
  // of what was read ahead and not loaded. Queues nothing and changes no
  // loaded flag.
  static void readAhead(const std::vector<std::string>& groups);

  static bool essentialsLoaded();
  static bool uiLoaded();
  static bool sceneLoaded();
  static loader::QueuePtr essentialsLoader();
  static loader::QueuePtr uiLoader();
  static loader::QueuePtr sceneLoader();

  // The game's end: the loader and its registry let go, with the pictures of
  // the renderer that goes with it; the next init (a game started later in
  // the same process) creates new ones and loads everything again.
  static void release();

  AssetsLoader(std::shared_ptr<pugi::xml_document> xml, std::string assetsPath);
  ~AssetsLoader();
  AssetsLoader(const AssetsLoader&) = delete;
  AssetsLoader& operator=(const AssetsLoader&) = delete;

  // ---- instance state (read by the registry and tests)
  std::string assetsPath;
  std::string retinaSuffix;
  std::string platformTextureFolder;
  Callback callbackComplete;
  ProgressCallback callbackProgress;
  std::unique_ptr<Assets> assets;

  void initXML();
  void initLoader();
  void _loadEssentials();
  void _loadUI();
  void _loadScene(const std::vector<val::Value>& types);
  // Appends the items of the group `type`, sections in their fixed order.
  void queueAssetsByType(const std::string& type, const loader::QueuePtr& queue);
  // The items of the group `type` in queue order (refused entries traced
  // when `traceRefusals`).
  std::vector<loader::ItemPtr> itemsOfGroup(const std::string& type, bool traceRefusals) const;
  void invokeCallback(loader::LoaderEvent& e);
  void onProgress(loader::LoaderEvent& e);

  loader::QueuePtr _essentialsLoader;
  loader::QueuePtr _uiLoader;
  loader::QueuePtr _sceneLoader;
  bool _essentialsLoaded = false;
  bool _uiLoaded = false;
  bool _sceneLoaded = false;

 private:
  bool retinaFlagOfTexture(const std::string& textureName, bool traced) const;
};

}  // namespace vostrelka
