#pragma once
// The loading operations the state machine runs (the asset loader's three
// queues). The game's loader is behind `LoaderSeam::current()`; tests install
// a loader that completes on demand.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vostrelka {

class LoaderSeam {
 public:
  using Callback = std::function<void()>;
  virtual ~LoaderSeam() = default;

  virtual bool essentialsLoaded() const = 0;
  virtual bool uiLoaded() const = 0;
  virtual bool sceneLoaded() const = 0;
  virtual void loadEssentials(Callback done) = 0;
  virtual void loadUI(Callback done) = 0;
  // Loads the scene groups in their order.
  virtual void loadScene(Callback done, const std::vector<std::string>& groups) = 0;
  virtual void unloadScene() = 0;
  // Reads the files of these groups ahead while the curtain animates, for
  // the loads of the change to find them ready; an empty list lets go of
  // what was read ahead and not loaded. Loads nothing: the loaded flags and
  // the loads' order are untouched.
  virtual void readAhead(const std::vector<std::string>& groups) = 0;

  // The installed loader (the game's own when none was installed).
  static LoaderSeam& current();
  // Installs a loader (null: back to the game's own).
  static void install(std::shared_ptr<LoaderSeam> loader);
  // The game's loader is started (AssetsLoader::init) by the start-up code.
  static void initGameLoader();
};

}  // namespace vostrelka
