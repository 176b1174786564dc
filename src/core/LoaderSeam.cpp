/*
 * Hands out the loader the state machine works with: an installed one, or else an adapter over
 * AssetsLoader made on first use. Operations that start work call AssetsLoader::init first, while
 * the queries and unloadScene only look at an existing instance and never create one.
 */
#include "core/LoaderSeam.h"

#include "assets/AssetsLoader.h"

namespace vostrelka {

namespace {

// The game's loader: the asset loader's three queues.
class GameLoader : public LoaderSeam {
 public:
  // Before AssetsLoader exists the three queries answer false, so the state machine goes on to ask
  // for the load.
  bool essentialsLoaded() const override { return AssetsLoader::instance && AssetsLoader::essentialsLoaded(); }
  bool uiLoaded() const override { return AssetsLoader::instance && AssetsLoader::uiLoaded(); }
  bool sceneLoaded() const override { return AssetsLoader::instance && AssetsLoader::sceneLoaded(); }
  void loadEssentials(Callback done) override {
    AssetsLoader::init();
    AssetsLoader::loadEssentials(std::move(done));
  }
  void loadUI(Callback done) override {
    AssetsLoader::init();
    AssetsLoader::loadUI(std::move(done));
  }
  void loadScene(Callback done, const std::vector<std::string>& groups) override {
    AssetsLoader::init();
    AssetsLoader::loadScene(std::move(done), nullptr, groups);
  }
  void unloadScene() override {
    if (AssetsLoader::instance) AssetsLoader::unloadScene();
  }
  void readAhead(const std::vector<std::string>& groups) override {
    AssetsLoader::init();
    AssetsLoader::readAhead(groups);
  }
};

std::shared_ptr<LoaderSeam> g_installed;
std::shared_ptr<LoaderSeam> g_game;

}  // namespace

LoaderSeam& LoaderSeam::current() {
  if (g_installed) return *g_installed;
  if (!g_game) g_game = std::make_shared<GameLoader>();
  return *g_game;
}

// Null also drops the cached adapter, and the next current() makes a new one. A reference taken
// from current() earlier may dangle after this call.
void LoaderSeam::install(std::shared_ptr<LoaderSeam> loader) {
  g_installed = std::move(loader);
  if (!g_installed) g_game.reset();
}

void LoaderSeam::initGameLoader() {
  if (!g_game) g_game = std::make_shared<GameLoader>();
  AssetsLoader::init(nullptr, "");
}

}  // namespace vostrelka
