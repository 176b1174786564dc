#pragma once
// The pictures of the map loading screen at known sizes, for an atlas of
// empty pictures (addEmptyAtlas, addAtlas).
#include <map>
#include <string>
#include <utility>

namespace vostrelka::testing {

inline std::map<std::string, std::pair<int, int>> mapPictures() {
  std::map<std::string, std::pair<int, int>> p = {{"map/common/map_book", {900, 420}},
                                                  {"map/common/halo_top", {900, 80}},
                                                  {"map/common/pulse_location", {64, 64}},
                                                  {"map/common/txt_LOADING", {260, 50}}};
  for (const char* e : {"egypt", "rome", "maya", "china", "india"}) {
    std::string id = e;
    p["map/" + id + "/map"] = {120, 90};
    p["map/" + id + "/pointer"] = {140, 24};
    p["map/" + id + "/txt"] = {320, 56};
  }
  return p;
}

}  // namespace vostrelka::testing
