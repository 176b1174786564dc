#pragma once
// The asset registry: every object made from the loader's queues, by asset
// name. When a queue has loaded, the registry walks its items in queue
// order: textures are created one at a time (asynchronously when a
// completion callback is waiting), atlases over their textures, bitmap
// fonts registered with the text fields, skeleton factories over their
// atlases, data files copied into byte arrays, sounds kept. What the scene
// queue registered is tracked and disposed together by removeSceneAssets.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "ane/QVSound.h"
#include "assets/Sound.h"
#include "platform/display/texture.h"
#include "platform/display/texture_atlas.h"
#include "platform/loader/loader_queue.h"
#include "platform/skeleton/armature.h"
#include "platform/skeleton/factory.h"

namespace vostrelka {

class Assets {
 public:
  // A registered data file: a copy of the file's bytes.
  using ByteArray = std::shared_ptr<const std::vector<uint8_t>>;
  // A registered object.
  using Asset = std::variant<disp::TextureAtlasPtr, disp::TexturePtr, skel::FactoryPtr, ByteArray, SoundPtr,
                             QVSoundPtr>;
  using Callback = std::function<void()>;

  // ---- asset names the game looks up
  static inline const std::string ATLAS_INDIA_ELEMENTS = "india_elements";
  static inline const std::string ATLAS_INDIA_SCROLLING = "india_scrolling";
  static inline const std::string ATLAS_ROME_ELEMENTS = "rome_elements";
  static inline const std::string ATLAS_ROME_SCROLLING = "rome_scrolling";
  static inline const std::string ATLAS_CHINA_ELEMENTS = "china_elements";
  static inline const std::string ATLAS_CHINA_SCROLLING = "china_scrolling";
  static inline const std::string ATLAS_MAYA_ELEMENTS = "maya_elements";
  static inline const std::string ATLAS_MAYA_SCROLLING = "maya_scrolling";
  static inline const std::string ATLAS_EGYPT_ELEMENTS = "egypt_elements";
  static inline const std::string ATLAS_EGYPT_SCROLLING = "egypt_scrolling";
  static inline const std::string ATLAS_STORY = "story";
  static inline const std::string ATLAS_UI = "ui";
  static inline const std::string ATLAS_UI_EMPIRES = "ui_empires";
  static inline const std::string ATLAS_UI_HOME = "ui_home";
  static inline const std::string ATLAS_EMPIRE_SUMMARY = "empire_summary";
  static inline const std::string ATLAS_CHINA_SUMMARY = "china_summary";
  static inline const std::string ATLAS_INDIA_SUMMARY = "india_summary";
  static inline const std::string ATLAS_EGYPT_SUMMARY = "egypt_summary";
  static inline const std::string ATLAS_MAYA_SUMMARY = "maya_summary";
  static inline const std::string ATLAS_ROME_SUMMARY = "rome_summary";
  static inline const std::string ATLAS_END_SCREEN = "end_screen";
  static inline const std::string ARMATURE_HOME_MAYA_SUMMARY = "home-maya-summary-male";
  static inline const std::string ARMATURE_HOME_HERO = "home-hero";
  static inline const std::string ARMATURE_EGYPT_HERO_BOY = "boy-egypt";
  static inline const std::string ARMATURE_EGYPT_ENEMY_MUMMY = "egypt-mummy";
  static inline const std::string ARMATURE_EGYPT_ENEMY_CHAMPION = "egypt-champion";
  static inline const std::string ARMATURE_MAYA_HERO = "maya-hero";
  static inline const std::string ARMATURE_MAYA_ENEMY = "maya-enemy";
  static inline const std::string ARMATURE_MAYA_CHAMPION = "maya-champion";
  static inline const std::string ARMATURE_CHINA_HERO = "china-hero";
  static inline const std::string ARMATURE_CHINA_ENEMY = "china-enemy";
  static inline const std::string ARMATURE_CHINA_MYSTICAL_CREATURE = "china-mystical-creature";
  static inline const std::string ARMATURE_CHINA_CHAMPION = "china-champion";
  static inline const std::string ARMATURE_ROME_HERO = "rome-hero";
  static inline const std::string ARMATURE_ROME_ENEMY = "rome-enemy";
  static inline const std::string ARMATURE_ROME_CHAMPION = "rome-champion";
  static inline const std::string ARMATURE_INDIA_HERO = "india-hero";
  static inline const std::string ARMATURE_INDIA_ENEMY = "india-enemy";
  static inline const std::string ARMATURE_INDIA_CHAMPION = "india-champion";
  static inline const std::string ARMATURE_CHINA_SUMMARY_MALE = "china-summary-male";
  static inline const std::string ARMATURE_EGYPT_SUMMARY_MALE = "egypt-summary-male";
  static inline const std::string ARMATURE_MAYA_SUMMARY_MALE = "maya-summary-male";
  static inline const std::string ARMATURE_ROME_SUMMARY_MALE = "rome-summary-male";
  static inline const std::string ARMATURE_INDIA_SUMMARY_MALE = "india-summary-male";
  static inline const std::string FONT_POPULAIRE_55 = "Populaire55";
  static inline const std::string FONT_HELVETICA_ROUNDED_25 = "HelveticaRounded25";
  static inline const std::string FONT_BOWLBY_ONE_17 = "Bowlby17";
  static inline const std::string FONT_HUD_WHITE_50 = "HUDPopulaireWhite";
  static inline const std::string FONT_HUD_GOLD_50 = "HUDPopulaireGold";
  static inline const std::string FONT_HUD_SILVER_50 = "HUDPopulaireSilver";

  // The registry (made by the asset loader at start-up; null before).
  static Assets* instance;

  // Makes itself `instance`.
  Assets();
  ~Assets();
  Assets(const Assets&) = delete;
  Assets& operator=(const Assets&) = delete;

  // Register the essentials, interface or scene queue of the asset loader;
  // `asyncCallback` runs once every item is registered (textures are then
  // created asynchronously; without a callback at once). Only the scene
  // queue's objects are tracked for the scene.
  void initEssentials(Callback asyncCallback = nullptr);
  void initUI(Callback asyncCallback = nullptr);
  void initScene(Callback asyncCallback = nullptr);
  // The registration loop over `queue` (items leave it as they are handled).
  void _initAssets(const loader::QueuePtr& queue, bool forScene = false);
  // Resumes the registration once a texture is on the GPU.
  void textureAsyncCallback();

  // The registered object, or nothing.
  const Asset* getAsset(const std::string& name) const;
  // Disposes what the scene queue registered (essentials, interface assets
  // and fonts stay): atlases and textures are disposed (unless a registered
  // font draws from them), skeleton factories disposed without their shared
  // atlases, sound items unloaded; byte arrays and sounds are forgotten (a
  // holder keeps its copy alive until it lets go).
  void removeSceneAssets();

  // ---- lookups (nothing for an unknown name or another kind of object)
  // Without a filter the stored atlas; with one, a new atlas over the same
  // texture holding the regions whose names begin with `filter`, renamed
  // without it.
  static disp::TextureAtlasPtr getAtlas(const std::string& name, const std::string& filter = "");
  // The texture of that name keeps its PNG bytes until a screen first wants
  // its pixels (an empire's run and summary atlases); others decode at once.
  static bool decodedOnFirstUse(const std::string& textureName);
  static disp::TexturePtr getTexture(const std::string& name);
  // A new armature (the first of the skeleton's data) on each call.
  static skel::ArmaturePtr getArmature(const std::string& name);
  static ByteArray getBinary(const std::string& name);
  static SoundPtr getSound(const std::string& name);
  // The native sound registered as "nativesound" + name (never on iOS).
  static QVSoundPtr getQVSound(const std::string& name);
  // Trims a region of a stored atlas by the margins (in place), at most once
  // per region name between two registrations.
  static void setTextureRegionMargins(const std::string& atlas, const std::string& item, int xMargin, int yMargin);

  // The sound object made from a sound item's bytes.
  static SoundPtr makeSound(const std::string& name, const std::string& path, std::vector<uint8_t> bytes);

  // ---- tools and tests
  // Registers a copy of `bytes` as the data file `name` (creating the
  // registry when there is none), replacing an earlier one.
  static void registerBinary(const std::string& name, std::vector<uint8_t> bytes);
  // Forgets the data file `name` (nothing when absent).
  static void removeBinary(const std::string& name);
  // Replaces how textures are made from their bytes (empty: the display
  // kit's PNG textures). The function gets the bytes, scale, mipmaps and
  // the completion callback (empty when the texture is wanted at once).
  using TextureMaker =
      std::function<disp::TexturePtr(std::span<const uint8_t>, double, bool, disp::TextureCallback)>;
  static void setTextureMakerForTests(TextureMaker maker);
  // Forgets the registry made by registerBinary (not the loader's).
  static void destroyForTests();

  // ---- state (read by tests)
  std::map<std::string, Asset, std::less<>> _assetsCollection;
  std::vector<std::string> _sceneAssetsList;
  std::vector<loader::ItemPtr> _sceneSoundLoaderList;
  std::map<std::string, bool, std::less<>> _atlasRegionMargins;
  Callback asyncCallback;
  int32_t asyncCallbackTotal = 0;
  loader::QueuePtr currentLoder;
  bool currentForScene = false;

 private:
  void registerAsset(const std::string& name, Asset asset, bool forScene);
  // Starts the texture of `item`; false when its bytes are no texture.
  bool startTexture(const loader::ItemPtr& item, disp::TexturePtr& out, bool& waiting);
  void finishRegistration();

  bool registering_ = false;        // inside _initAssets
  std::uint64_t waitingTicket_ = 0;  // the texture upload the loop waits for (0: none)
  std::uint64_t nextTicket_ = 1;
  bool resumeQueued_ = false;
  // Whether a registered font draws from this root texture.
  bool holdsRegisteredFont(const disp::TexturePtr& root) const;
  std::vector<std::string> fontNames_;  // fonts registered by the registry
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vostrelka
