/*
 * Turns loader queues into registered game objects and answers lookups by name through the static
 * instance. An init call stores its callback and enters one loop that removes each item from the
 * front of the queue and builds what its type calls for. With a callback waiting, each texture
 * started suspends the loop, and its completion re-enters it with the saved queue and scene flag;
 * without one, the whole queue is handled before init returns. Fonts and skeletons look up atlases
 * that are already registered, so queue order matters. Scene names and sound items are also
 * listed, so that leaving a scene can dispose them.
 */
#include "assets/Assets.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "assets/AssetsLoader.h"
#include "assets/QVSoundLoader.h"
#include "core/Config.h"
#include "platform/display/bitmap_font.h"
#include "platform/display/png_header.h"
#include "platform/display/text_field.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/trace.h"
#include "platform/skeleton/skeleton_parser.h"

namespace vostrelka {

Assets* Assets::instance = nullptr;

namespace {

// The registry made by registerBinary when no loader has made one.
std::unique_ptr<Assets>& toolRegistry() {
  // Built on first use and owned apart from a loader's registry, so resetting it cannot destroy
  // one that the loader made.
  static std::unique_ptr<Assets> r;
  return r;
}

Assets::TextureMaker& textureMaker() {
  // Starts as an empty function, which makes startTexture fall back to makePngTexture. A maker set
  // here stays in force for every later registry until it is replaced.
  static Assets::TextureMaker m;
  return m;
}

std::string_view asText(const std::vector<uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The display kit's PNG texture; null when the bytes cannot be decoded
// (the kit itself would hand back a 1 x 1 stand-in).
disp::TexturePtr makePngTexture(std::span<const uint8_t> bytes, double scale, bool mipmaps,
                                disp::TextureCallback done, disp::Texture::Decode decode) {
  // The size in the PNG header is the reference for the check below. Without a readable header no
  // texture is created and the callback is dropped unrun.
  const auto size = disp::pngSize(bytes);
  if (!size) return nullptr;
  disp::TexturePtr t = disp::Texture::fromPngBytes(bytes, scale, mipmaps, std::move(done), decode);
  if (!t || t->rootPixelWidth() != static_cast<int>(size->width) ||
      t->rootPixelHeight() != static_cast<int>(size->height)) {
    if (t) t->dispose();
    return nullptr;
  }
  return t;
}

bool isType(const std::string& type, const std::string& constant) { return type == constant; }

// The atlases of an empire's run and summary: they share one asset list, so
// each is loaded with the other's screen. Decoded when a screen first
// wants their pixels (each screen prepares its own while it is built),
// and let go when a screen is left, so that only the screen's own are held.
disp::Texture::Decode decodeOf(const std::string& texture) {
  // Holds pointers to the name constants, so the table copies no strings. An atlas is matched by
  // the name of its texture item, not that of its description.
  static const std::string* const onFirstUse[] = {
      &Assets::ATLAS_EMPIRE_SUMMARY, &Assets::ATLAS_CHINA_SUMMARY,   &Assets::ATLAS_EGYPT_SUMMARY,
      &Assets::ATLAS_INDIA_SUMMARY,  &Assets::ATLAS_MAYA_SUMMARY,    &Assets::ATLAS_ROME_SUMMARY,
      &Assets::ATLAS_CHINA_ELEMENTS, &Assets::ATLAS_CHINA_SCROLLING, &Assets::ATLAS_EGYPT_ELEMENTS,
      &Assets::ATLAS_EGYPT_SCROLLING, &Assets::ATLAS_INDIA_ELEMENTS, &Assets::ATLAS_INDIA_SCROLLING,
      &Assets::ATLAS_MAYA_ELEMENTS,  &Assets::ATLAS_MAYA_SCROLLING,  &Assets::ATLAS_ROME_ELEMENTS,
      &Assets::ATLAS_ROME_SCROLLING};
  for (const std::string* name : onFirstUse)
    if (*name == texture) return disp::Texture::Decode::onFirstUse;
  return disp::Texture::Decode::now;
}

}  // namespace

Assets::Assets() { instance = this; }

Assets::~Assets() {
  *alive_ = false;
  // The test matters when registerBinary assigns a new registry over an old one: the new
  // constructor has already set instance by the time the old object is destroyed, and clearing it
  // then would lose the new registry.
  if (instance == this) instance = nullptr;
}

void Assets::initEssentials(Callback cb) {
  // The callback must be stored before the loop starts, because startTexture reads it to choose
  // between asynchronous and immediate creation. Callback, queue and scene flag are single fields,
  // so one registration has to finish before the next begins.
  asyncCallback = std::move(cb);
  _initAssets(AssetsLoader::essentialsLoader(), false);
}

void Assets::initUI(Callback cb) {
  asyncCallback = std::move(cb);
  _initAssets(AssetsLoader::uiLoader(), false);
}

void Assets::initScene(Callback cb) {
  asyncCallback = std::move(cb);
  // The true flag is saved for resumed passes too, so objects made after a texture wait are still
  // tracked for the scene.
  _initAssets(AssetsLoader::sceneLoader(), true);
}

// Replacing an entry releases the registry's reference to the earlier object without disposing it.
// A scene name registered twice is also listed twice, which removeSceneAssets tolerates.
void Assets::registerAsset(const std::string& name, Asset asset, bool forScene) {
  auto it = _assetsCollection.find(name);
  if (it != _assetsCollection.end()) {
    rt::tracef("[Assets] \"", name, "\" is registered again; the new object replaces the earlier one");
    it->second = std::move(asset);
  } else {
    _assetsCollection.emplace(name, std::move(asset));
  }
  if (forScene) _sceneAssetsList.push_back(name);
}

bool Assets::startTexture(const loader::ItemPtr& item, disp::TexturePtr& out, bool& waiting) {
  const val::Value& vars = item->vars();
  double scale = 1;
  if (vars["retina"].toBoolean()) {
    scale = Config::graphicsScale;
    // Written as a negation so that NaN is caught along with zero and negative values; infinity
    // needs the second test.
    if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
  }
  bool mipmaps = vars["mipmaps"].toBoolean();
  // Counts textures started, including those that then fail, and is not lowered on completion.
  ++asyncCallbackTotal;
  waiting = false;
  disp::TextureCallback done;
  std::uint64_t ticket = 0;
  if (asyncCallback) {
    ticket = nextTicket_++;
    // Set before the maker is called, because the completion may run inside that call and must
    // already find its ticket here. Tickets start at 1, leaving 0 to mean that nothing is awaited.
    waitingTicket_ = ticket;
    std::weak_ptr<bool> alive = alive_;
    done = [this, alive, ticket](disp::TexturePtr) {
      // The weak pointer expires with the registry and is tested first, so no member is read after
      // destruction. If ticket 5 failed and was reset to 0, or ticket 6 is now awaited, a late
      // completion for 5 does nothing.
      if (alive.expired() || ticket != waitingTicket_) return;  // a texture given up on
      waitingTicket_ = 0;
      if (registering_) {
        resumeQueued_ = true;  // finished during its own creation: resume after this item
        return;
      }
      textureAsyncCallback();
    };
  }
  std::span<const uint8_t> bytes(item->bytes());
  const TextureMaker& maker = textureMaker();
  out = maker ? maker(bytes, scale, mipmaps, std::move(done))
              : makePngTexture(bytes, scale, mipmaps, std::move(done), decodeOf(item->name()));
  if (!out) {
    // Giving up the ticket makes a late completion harmless. Clearing the resume flag covers a
    // completion that ran during the failed creation, so the loop goes straight on to the next
    // item.
    if (ticket && waitingTicket_ == ticket) waitingTicket_ = 0;
    resumeQueued_ = false;
    // A file that failed to load has had its line already.
    if (!item->failed())
      rt::tracef("[Assets] texture \"", item->name(), "\" (", item->url(), "): cannot be decoded; skipped");
    return false;
  }
  // True even when the completion has already run; the loop tells the two cases apart by
  // resumeQueued_.
  waiting = ticket != 0;
  return true;
}

void Assets::_initAssets(const loader::QueuePtr& queue, bool forScene) {
  // On a resumed pass the argument is this very field, so the assignment changes nothing and the
  // loop continues with the items that remain.
  currentLoder = queue;
  currentForScene = forScene;
  if (!queue) {
    finishRegistration();
    return;
  }
  registering_ = true;
  resumeQueued_ = false;
  // The front item is taken each time, so every path through the body must remove it or the loop
  // would not end.
  while (queue->numChildren() > 0) {
    // This shared pointer keeps the item, and the name reference taken from it, alive after the
    // queue lets it go.
    loader::ItemPtr item = queue->getChildAt(0);
    const std::string type = item->vars()["type"].isString() ? item->vars()["type"].toString() : "";
    const std::string& name = item->name();
    bool waiting = false;
    // Empty bytes count as a failure except for a QVSoundLoader, whose result is read from its
    // sound object instead.
    bool failedFile = item->failed() || (item->bytes().empty() && !dynamic_cast<QVSoundLoader*>(item.get()));
    // A failed item has been traced already (the runtime names the file it
    // could not read, a custom item says why it failed): one line is
    // enough. Only an empty file is news here.
    const bool told = item->failed();

    if (isType(type, AssetsLoader::TYPE_ATLAS)) {
      // The text is copied out before the item is disposed, since both the check and the atlas
      // need it afterwards.
      std::string description(asText(item->bytes()));
      item->dispose(true);
      queue->remove(item.get());
      // With the description removed, the front item is its texture. It is consumed even when the
      // description is bad, so that it is not registered as a plain texture on the next turn.
      loader::ItemPtr texItem = queue->getChildAt(0);
      if (!texItem) {
        rt::tracef("[Assets] atlas description \"", name, "\" is not followed by its texture; skipped");
        continue;
      }
      pugi::xml_document doc;
      bool ok = !failedFile && doc.load_buffer(description.data(), description.size()) &&
                doc.child("TextureAtlas");
      disp::TexturePtr texture;
      if (!ok) {
        if (!told)
          rt::tracef("[Assets] atlas \"", texItem->name(), "\": description ", item->url(),
                     failedFile ? " not loaded" : " cannot be read", "; skipped");
      } else if (startTexture(texItem, texture, waiting)) {
        // The atlas is registered while its texture may still be uploading; the wait comes at the
        // end of the loop body.
        registerAsset(texItem->name(), disp::TextureAtlas::create(texture, description), forScene);
      }
      texItem->dispose(true);
      queue->remove(texItem.get());
    } else if (isType(type, AssetsLoader::TYPE_TEXTURE)) {
      disp::TexturePtr texture;
      if (!failedFile && startTexture(item, texture, waiting))
        registerAsset(name, texture, forScene);
      else if (failedFile && !told)
        rt::tracef("[Assets] texture \"", name, "\" (", item->url(), ") not loaded; skipped");
    } else if (isType(type, AssetsLoader::TYPE_FONT)) {
      std::string atlasName = item->vars()["texture"].toString();
      std::string region = item->vars()["item"].toString();
      pugi::xml_document doc;
      // The atlas has to come from an earlier item or an earlier queue; a later one is not waited
      // for.
      disp::TextureAtlasPtr atlas = getAtlas(atlasName);
      disp::TexturePtr glyphs = atlas ? atlas->getTexture(region) : nullptr;
      if (failedFile) {
        if (!told) rt::tracef("[Assets] font \"", name, "\" (", item->url(), ") not loaded; skipped");
      } else if (!doc.load_buffer(item->bytes().data(), item->bytes().size()) || !doc.child("font")) {
        // load_buffer parses a private copy, so the item's bytes are still intact when the font is
        // created from them.
        rt::tracef("[Assets] font \"", name, "\" (", item->url(), ") cannot be read; skipped");
      } else if (!glyphs) {
        rt::tracef("[Assets] font \"", name, "\": no glyph sheet \"", region, "\" in atlas \"", atlasName,
                   "\"; skipped");
      } else {
        if (disp::TextField::getBitmapFont(name))
          rt::tracef("[Assets] font \"", name, "\" is registered again; the new font replaces the earlier one");
        disp::TextField::registerBitmapFont(disp::BitmapFont::create(glyphs, asText(item->bytes())), name);
        // The name is noted once, so holdsRegisteredFont can find the font later. Fonts belong to
        // the text fields and get no entry in the collection.
        if (std::find(fontNames_.begin(), fontNames_.end(), name) == fontNames_.end()) fontNames_.push_back(name);
      }
    } else if (isType(type, AssetsLoader::TYPE_BINARY)) {
      // Only a failed item is skipped here: an empty file that loaded is registered as an empty
      // array.
      if (!told) registerAsset(name, std::make_shared<const std::vector<uint8_t>>(item->takeBytes()), forScene);
    } else if (isType(type, AssetsLoader::TYPE_SOUND) || isType(type, AssetsLoader::TYPE_NATIVE_SOUND)) {
      auto* native = dynamic_cast<QVSoundLoader*>(item.get());
      if (item->failed() || (native && !native->sound())) {
        if (!told) rt::tracef("[Assets] sound \"", name, "\" (", item->url(), ") not loaded; skipped");
      } else {
        // A native loader already holds its finished sound; for other items the bytes are moved
        // out without copying.
        Asset content = native ? Asset(native->sound())
                               : Asset(makeSound(name, item->url(), item->takeBytes()));
        // A scene's sounds are decoded while it loads: the first play of an
        // effect comes in the middle of a run, where decoding it is a
        // hitch of up to a millisecond.
        if (auto* made = std::get_if<SoundPtr>(&content); made && forScene) {
          (*made)->decoded = audio::Sound::fromMp3((*made)->bytes, name);
          (*made)->decoded->prepare();
        }
        registerAsset(name, std::move(content), forScene);
        // The item leaves the queue undisposed: its sound stays loaded.
        queue->remove(item.get());
        // Keeping the item lets removeSceneAssets unload the sound by disposing it.
        if (forScene) _sceneSoundLoaderList.push_back(item);
        continue;
      }
    } else if (isType(type, AssetsLoader::TYPE_SKELETON)) {
      skel::ParseResult parsed;
      if (failedFile) {
        if (!told) rt::tracef("[Assets] skeleton \"", name, "\" (", item->url(), ") not loaded; skipped");
      } else if (!(parsed = skel::parseSkeletonXml(asText(item->bytes()))).ok()) {
        rt::tracef("[Assets] skeleton \"", name, "\" (", item->url(), ") cannot be read: ", parsed.error,
                   "; skipped");
      } else {
        std::string atlasName = item->vars()["texture"].toString();
        // The subtexture is a name prefix. With "hero/", the region "hero/arm" reaches the
        // skeleton as "arm"; an empty prefix shares the stored atlas itself.
        std::string subtexture = item->vars()["subtexture"].isString() ? item->vars()["subtexture"].toString() : "";
        auto factory = skel::Factory::create();
        if (disp::TextureAtlasPtr atlas = getAtlas(atlasName, subtexture))
          factory->addTextureAtlas(atlas, name);
        else
          rt::tracef("[Assets] skeleton \"", name, "\": atlas \"", atlasName, "\" is not loaded; no pictures");
        // Atlas and data go in under the skeleton's own name, the one getArmature later passes to
        // the factory. A missing atlas does not stop the registration.
        factory->addSkeletonData(parsed.data, name);
        registerAsset(name, factory, forScene);
      }
    }
    // Anything else ("3dtexture", unknown types) makes nothing.

    item->dispose(true);
    queue->remove(item.get());
    if (waiting || resumeQueued_) {
      // Cleared before leaving, so a completion that arrives later resumes the loop directly
      // instead of only setting the flag.
      registering_ = false;
      if (resumeQueued_) {
        // The texture finished during its own creation: go on in the next
        // frame, never from inside this loop.
        resumeQueued_ = false;
        if (rt::Runtime* runtime = rt::Runtime::current()) {
          std::weak_ptr<bool> alive = alive_;
          runtime->post([this, alive] {
            if (!alive.expired()) textureAsyncCallback();
          });
          return;
        }
        // The finished texture needs no further wait, so the loop goes on as before, and
        // completions during the next creation are again deferred.
        registering_ = true;  // no frames to wait for: carry on
        continue;
      }
      // The pending completion re-enters through textureAsyncCallback; the queue now starts at the
      // next item.
      return;
    }
  }
  registering_ = false;
  finishRegistration();
}

void Assets::finishRegistration() {
  _atlasRegionMargins.clear();
  // The callback is moved out and the field emptied before the call, so it runs once and may
  // itself start another registration with a new callback.
  Callback cb = std::move(asyncCallback);
  asyncCallback = nullptr;
  if (cb) cb();
}

void Assets::textureAsyncCallback() { _initAssets(currentLoder, currentForScene); }

bool Assets::decodedOnFirstUse(const std::string& textureName) {
  return decodeOf(textureName) == disp::Texture::Decode::onFirstUse;
}

// The pointer refers to the map entry: it stays valid while other names are added, but not once
// this entry is erased. Registering the name again changes the object behind it.
const Assets::Asset* Assets::getAsset(const std::string& name) const {
  auto it = _assetsCollection.find(name);
  return it == _assetsCollection.end() ? nullptr : &it->second;
}

void Assets::removeSceneAssets() {
  std::vector<loader::ItemPtr> sounds;
  // Both lists are emptied by swapping before anything is disposed, so a second call finds nothing
  // to do.
  sounds.swap(_sceneSoundLoaderList);
  for (auto& item : sounds) item->dispose(true);  // unloads its sound

  std::vector<std::string> names;
  names.swap(_sceneAssetsList);
  for (const std::string& name : names) {
    auto it = _assetsCollection.find(name);
    // Reached for a name listed twice, whose entry went on the first pass, or for one already
    // taken out by removeBinary.
    if (it == _assetsCollection.end()) continue;
    Asset& a = it->second;
    if (auto* atlas = std::get_if<disp::TextureAtlasPtr>(&a)) {
      // A registered font keeps drawing from its atlas: only forget it then.
      if (*atlas && !holdsRegisteredFont((*atlas)->texture())) (*atlas)->dispose();
    } else if (auto* texture = std::get_if<disp::TexturePtr>(&a)) {
      if (*texture && !holdsRegisteredFont(*texture)) (*texture)->dispose();
    } else if (auto* factory = std::get_if<skel::FactoryPtr>(&a)) {
      if (*factory) (*factory)->dispose(false);  // its atlases are shared
    }
    // Byte arrays and sounds are only forgotten; holders keep their copy.
    _assetsCollection.erase(it);
  }
  // The trimmed regions went with their atlases; a reloaded atlas has fresh regions that must be
  // open to trimming again.
  _atlasRegionMargins.clear();
}

// A glyph sheet is usually a region of a larger texture, so each font's texture is followed up
// through its parents and the topmost one compared by identity. The argument must therefore be a
// root itself.
bool Assets::holdsRegisteredFont(const disp::TexturePtr& root) const {
  if (!root) return false;
  for (const std::string& name : fontNames_) {
    disp::BitmapFontPtr font = disp::TextField::getBitmapFont(name);
    disp::TexturePtr t = font ? font->texture() : nullptr;
    while (t && t->parent()) t = t->parent();
    if (t == root) return true;
  }
  return false;
}

// ---------------------------------------------------------------- lookups

disp::TextureAtlasPtr Assets::getAtlas(const std::string& name, const std::string& filter) {
  if (!instance) return nullptr;
  const Asset* a = instance->getAsset(name);
  const auto* stored = a ? std::get_if<disp::TextureAtlasPtr>(a) : nullptr;
  if (!stored || !*stored) return nullptr;
  if (filter.empty()) return *stored;
  disp::TextureAtlasPtr atlas = *stored;
  // Each filtered call builds a separate atlas that is not registered, so callers that need it
  // repeatedly should keep the result.
  auto filtered = disp::TextureAtlas::create(atlas->texture());
  for (const std::string& region : atlas->getNames(filter)) {
    const disp::Rectangle* r = atlas->getRegion(region);
    const disp::Rectangle* f = atlas->getFrame(region);
    filtered->addRegion(region.substr(filter.size()), *r, f ? std::optional<disp::Rectangle>(*f) : std::nullopt,
                        atlas->getRotation(region));
  }
  return filtered;
}

disp::TexturePtr Assets::getTexture(const std::string& name) {
  if (!instance) return nullptr;
  const Asset* a = instance->getAsset(name);
  const auto* t = a ? std::get_if<disp::TexturePtr>(a) : nullptr;
  return t ? *t : nullptr;
}

skel::ArmaturePtr Assets::getArmature(const std::string& name) {
  if (!instance) return nullptr;
  const Asset* a = instance->getAsset(name);
  const auto* f = a ? std::get_if<skel::FactoryPtr>(a) : nullptr;
  if (!f || !*f) {
    // Traced both for an unknown name and for a name that holds another kind of object.
    rt::tracef("[Assets] no skeleton \"", name, "\" is loaded; nothing is shown for it");
    return nullptr;
  }
  return (*f)->buildArmature({}, name);
}

Assets::ByteArray Assets::getBinary(const std::string& name) {
  if (!instance) return nullptr;
  const Asset* a = instance->getAsset(name);
  const auto* b = a ? std::get_if<ByteArray>(a) : nullptr;
  return b ? *b : nullptr;
}

SoundPtr Assets::getSound(const std::string& name) {
  if (!instance) return nullptr;
  const Asset* a = instance->getAsset(name);
  const auto* s = a ? std::get_if<SoundPtr>(a) : nullptr;
  return s ? *s : nullptr;
}

QVSoundPtr Assets::getQVSound(const std::string& name) {
  if (!instance) return nullptr;
  // Native sounds are stored under prefixed names, so one can share its plain name with an
  // ordinary sound without replacing it.
  const Asset* a = instance->getAsset(AssetsLoader::TYPE_NATIVE_SOUND + name);
  const auto* s = a ? std::get_if<QVSoundPtr>(a) : nullptr;
  return s ? *s : nullptr;
}

void Assets::setTextureRegionMargins(const std::string& atlasName, const std::string& item, int xMargin,
                                     int yMargin) {
  if (!instance) return;
  auto& done = instance->_atlasRegionMargins;
  // The key is the region name alone, so a region of the same name in a second atlas counts as
  // done.
  if (auto it = done.find(item); it != done.end() && it->second) return;
  disp::TextureAtlasPtr atlas = getAtlas(atlasName);
  disp::Rectangle* r = atlas ? atlas->getRegion(item) : nullptr;
  if (!r) return;
  if (!atlas->getRotation(item)) {
    // The origin moves in by one margin and the size shrinks by two, keeping the centre: x 100,
    // width 50 and margin 2 give x 102, width 46.
    r->x += xMargin;
    r->width -= 2 * xMargin;
    r->y += yMargin;
    r->height -= 2 * yMargin;
  } else {
    // A rotated region lies on its side in the atlas, so the picture's horizontal margin applies
    // to the stored y and height.
    r->y += xMargin;
    r->height -= 2 * xMargin;
    r->x += yMargin;
    r->width -= 2 * yMargin;
  }
  // Marked only after a real trim, so a call made before the atlas is loaded can be repeated
  // later.
  done[item] = true;
}

SoundPtr Assets::makeSound(const std::string& name, const std::string& path, std::vector<uint8_t> bytes) {
  auto s = std::make_shared<Sound>();
  s->name = name;
  s->path = path;
  // The bytes become shared and constant, so a holder can keep them after the registry forgets the
  // sound. Nothing is decoded here.
  s->bytes = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
  return s;
}

// ---------------------------------------------------------------- tools and tests

void Assets::registerBinary(const std::string& name, std::vector<uint8_t> bytes) {
  // The constructor sets instance, which the next line relies on. An existing registry, the
  // loader's included, is used as it is.
  if (!instance) toolRegistry() = std::make_unique<Assets>();
  instance->_assetsCollection[name] = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
}

void Assets::removeBinary(const std::string& name) {
  if (!instance) return;
  auto it = instance->_assetsCollection.find(name);
  // The kind is checked so that an atlas, sound or other object under the same name stays
  // registered.
  if (it != instance->_assetsCollection.end() && std::holds_alternative<ByteArray>(it->second))
    instance->_assetsCollection.erase(it);
}

void Assets::setTextureMakerForTests(TextureMaker maker) { textureMaker() = std::move(maker); }

// The destructor clears instance only if it still points to this registry, so a loader's registry
// stays reachable.
void Assets::destroyForTests() { toolRegistry().reset(); }

}  // namespace vostrelka
