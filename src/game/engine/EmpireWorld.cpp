/*
 * Fills in a BaseWorld from an EmpireWorldSpec: names and atlas in the constructor, layers through
 * the factories when init() calls the hooks, backdrop movement on each scroll.
 */
#include "game/engine/EmpireWorld.h"

#include "assets/Assets.h"
#include "platform/runtime/trace.h"

namespace vostrelka {

// init() comes last because its hooks read spec_ and the atlas. The spec is held by reference and
// must outlive the world.
EmpireWorld::EmpireWorld(Game* game, std::string challenge, const EmpireWorldSpec& spec)
    : BaseWorld(game, std::move(challenge)), spec_(spec) {
  heroArmatureAsset = spec.heroArmature;
  championArmatureAsset = spec.championArmature;
  enemyArmatureAsset = spec.enemyArmature;
  atlasElements = Assets::getAtlas(spec.elementAtlas);
  if (!atlasElements) rt::tracef("[EmpireWorld] no element atlas \"", spec.elementAtlas, "\"");
  layerEffectsClass = spec.effects;
  init();
}

// Added from back to front; an empty factory skips its layer.
void EmpireWorld::initBackgroundLayers() {
  if (spec_.sky) addChild(spec_.sky(*this));
  if (spec_.background) addChild(layerBackground = spec_.background(*this));
  if (spec_.background2) addChild(layerBackground2 = spec_.background2(*this));
}

void EmpireWorld::initLayerSections() {
  if (!spec_.sections) return;
  layerSections = spec_.sections(*this);
  addChild(layerSections);
}

void EmpireWorld::scrollEmpireLayers(double diff) {
  if (layerBackground) layerBackground->scrollContent(diff * spec_.farFactor);
  if (layerBackground2) layerBackground2->scrollContent(diff * spec_.nearFactor);
}

}  // namespace vostrelka
