#pragma once
// Shared set-up for the save-data tests: a fresh store folder per test, the
// data files registered from fixtures, and the trace lines captured.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assets/Assets.h"
#include "managers/DyksManager.h"
#include "managers/EmpiresManager.h"
#include "managers/SaveManager.h"
#include "platform/runtime/shared_object.h"
#include "platform/runtime/trace.h"
#include "test_support.h"

namespace vostrelka::testing {

inline std::vector<uint8_t> readFile(const std::filesystem::path& p) { return vktest::readBytes(p); }

inline std::filesystem::path fixture(const std::string& name) { return std::filesystem::path(VK_TEST_DATA_DIR) / name; }

class SaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    dir_ = vktest::scratchPath("save-" + std::to_string(counter++));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    rt::SharedObject::setDirectory(dir_);
    SaveManager::close();
    SaveManager::resetMasterVolume = nullptr;
    EmpiresManager::resetForTests();
    EmpiresManager::currentSceneEmpire = nullptr;
    DyksManager::resetForTests();
    useData("challenges-five.xml", "factoids-five.xml");
    traces_.clear();
  }

  void TearDown() override {
    SaveManager::close();
    rt::SharedObject::setDirectory({});
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Registers the two data files from fixtures ("" leaves one out).
  void useData(const std::string& challenges, const std::string& factoids) {
    EmpiresManager::resetForTests();
    DyksManager::resetForTests();
    if (challenges.empty())
      Assets::removeBinary("challenges-config");
    else
      Assets::registerBinary("challenges-config", readFile(fixture(challenges)));
    if (factoids.empty())
      Assets::removeBinary("factoids");
    else
      Assets::registerBinary("factoids", readFile(fixture(factoids)));
  }

  // As a new launch: the store object is read again from its file.
  void restart() {
    SaveManager::close();
    EmpiresManager::resetForTests();
    DyksManager::resetForTests();
  }

  std::filesystem::path storeFile() const { return dir_ / "kelzVostrelka.json"; }

  // The save as the only generation on disk.
  void writeStoreFile(const std::string& text) {
    SaveManager::close();
    std::filesystem::remove(dir_ / "kelzVostrelka.json.previous");
    std::ofstream(storeFile(), std::ios::binary) << text;
  }

  bool traced(const std::string& part) const { return traces_.contains(part); }
  std::string allTraces() const { return traces_.text(); }

  std::filesystem::path dir_;
  vktest::TraceCapture traces_;
};

}  // namespace vostrelka::testing
