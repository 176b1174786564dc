#include "core/LoaderSeam.h"

#include "core/Delay.h"
#include "platform/runtime/trace.h"

namespace vostrelka {

namespace {

// Until the asset loader is part of the game: every queue completes on the
// next frame and loads nothing.
class ImmediateLoader : public LoaderSeam {
 public:
  bool essentialsLoaded() const override { return essentials_; }
  bool uiLoaded() const override { return ui_; }
  bool sceneLoaded() const override { return scene_; }
  void loadEssentials(Callback done) override { complete(essentials_, "essentials", std::move(done)); }
  void loadUI(Callback done) override { complete(ui_, "ui", std::move(done)); }
  void loadScene(Callback done, const std::vector<std::string>& groups) override {
    std::string names;
    for (const auto& g : groups) names += (names.empty() ? "" : ",") + g;
    complete(scene_, names, std::move(done));
  }
  void unloadScene() override { scene_ = false; }

 private:
  void complete(bool& flag, const std::string& what, Callback done) {
    rt::tracef("[AssetsLoader] load ", what, " (nothing to load)");
    flag = true;
    Delay::callNextFrame([done = std::move(done)] {
      if (done) done();
    });
  }
  bool essentials_ = false, ui_ = false, scene_ = false;
};

std::shared_ptr<LoaderSeam> g_installed;
std::shared_ptr<LoaderSeam> g_game;

}  // namespace

LoaderSeam& LoaderSeam::current() {
  if (g_installed) return *g_installed;
  if (!g_game) g_game = std::make_shared<ImmediateLoader>();
  return *g_game;
}

void LoaderSeam::install(std::shared_ptr<LoaderSeam> loader) {
  g_installed = std::move(loader);
  if (!g_installed) g_game.reset();
}

void LoaderSeam::initGameLoader() {
  if (!g_game) g_game = std::make_shared<ImmediateLoader>();
}

}  // namespace vostrelka
