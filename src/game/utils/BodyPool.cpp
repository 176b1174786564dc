/*
 * Recycles physics bodies so that a running level rarely has to build one. getBody looks for a
 * match in the free lists, then among the bodies made ahead, and builds only when both are empty.
 * Every body is also recorded with a free flag, which returnBody checks before filing it again.
 * All calls share one pool without locking, so they must come from one thread.
 */
#include "game/utils/BodyPool.h"

#include <array>
#include <optional>
#include <unordered_map>
#include <vector>

#include "game/utils/BodyTypes.h"
#include "game/utils/BodyUserData.h"
#include "platform/runtime/trace.h"

namespace vostrelka {

namespace {

// How a body of each callback type is built. A body is reused with the
// shape, material, filter and callback types it was built with.
struct Kind {
  phys::CbType type;
  phys::BodyType body = phys::BodyType::Kinematic;
  bool circle = false;  // radius width / 2 around the origin; else the box (0, 0)-(width, height)
  // build() applies mass and rotation to dynamic bodies only.
  double mass = 0;      // dynamic bodies
  bool rotates = false;
  std::optional<phys::Filter> filter = std::nullopt;  // else the engine default
  std::optional<phys::Material> material = std::nullopt;
  bool sensor = false;
  bool breakableToo = false;  // also carries BREAKABLE
};

const std::vector<Kind>& kinds() {
  using BT = BodyTypes;
  constexpr auto dynamic = phys::BodyType::Dynamic;
  // The enemy mask is 1 | 2 | 8 = 11, which leaves out objects (4) and other enemies (16).
  static const std::vector<Kind> table = {
      {.type = BT::ENEMY, .body = dynamic, .mass = 2,
       .filter = phys::Filter{BT::GROUP_ENEMIES, BT::GROUP_GROUNDS | BT::GROUP_PLATFORMS | BT::GROUP_HERO},
       .material = phys::Material{0, 0, 0}},
      {.type = BT::PARTICLE, .body = dynamic, .mass = 1, .filter = phys::Filter{BT::GROUP_NONE}},
      {.type = BT::ROLLING, .body = dynamic, .circle = true, .mass = 10, .rotates = true,
       .filter = phys::Filter{BT::GROUP_OBJECTS}},
      {.type = BT::BREAKABLE, .filter = phys::Filter{BT::GROUP_OBJECTS}},
      {.type = BT::UNBREAKABLE, .filter = phys::Filter{BT::GROUP_OBJECTS}},
      {.type = BT::PLATFORM, .filter = phys::Filter{BT::GROUP_PLATFORMS}},
      {.type = BT::FLOOR, .filter = phys::Filter{BT::GROUP_GROUNDS}},
      {.type = BT::COIN, .sensor = true, .breakableToo = true},
      {.type = BT::DYK, .sensor = true, .breakableToo = true},
  };
  return table;
}

// Types without a row, such as HERO, get the fallback; build() still tags the body with the type
// asked for.
const Kind& kindOf(phys::CbType type) {
  static const Kind other{};  // any other type: a kinematic box with the defaults
  for (const Kind& k : kinds())
    if (k.type == type) return k;
  return other;
}

phys::BodyPtr build(phys::CbType type, int width, int height) {
  const Kind& kind = kindOf(type);
  auto body = phys::Body::create(kind.body);
  // A circle ignores the height: width 40 gives radius 20.
  phys::Shape& shape = kind.circle ? body->addCircle(width / 2.0) : body->addRectangle(width, height);
  if (kind.body == phys::BodyType::Dynamic) {
    body->setMass(kind.mass);
    body->setAllowRotation(kind.rotates);
  }
  if (kind.material) shape.setMaterial(*kind.material);
  if (kind.filter) shape.setFilter(*kind.filter);
  shape.setSensor(kind.sensor);
  body->addCbType(type);
  // The second type lets listeners for BREAKABLE meet these pick-ups too.
  if (kind.breakableToo) body->addCbType(BodyTypes::BREAKABLE);
  // returnBody rebuilds the pool key from these three values, so nothing else may change them.
  BodyUserData& u = userData(*body);
  u.type = type;
  u.width = width;
  u.height = height;
  return body;
}

struct Key {
  std::uint64_t type;
  int width, height;
  bool operator==(const Key&) const = default;
};
// Only spreads keys over buckets; equality still compares all three fields. The unsigned casts
// keep a negative size well defined.
struct KeyHash {
  std::size_t operator()(const Key& k) const {
    return std::hash<std::uint64_t>()(k.type) ^ (std::size_t(std::uint32_t(k.width)) * 0x9E3779B1u) ^
           (std::size_t(std::uint32_t(k.height)) << 17);
  }
};

// Owns a reference, so the body outlives its users and its address stays a valid key in `made`.
struct Made {
  phys::BodyPtr body;
  bool free = false;
};

struct Pool {
  std::unordered_map<Key, std::vector<phys::BodyPtr>, KeyHash> freeLists;
  // Built ahead and never handed out: they stand in for new bodies.
  std::unordered_map<Key, std::vector<phys::BodyPtr>, KeyHash> aheadLists;
  std::unordered_map<const phys::Body*, Made> made;  // every body the pool built
};

Pool& pool() {
  static Pool p;
  return p;
}

}  // namespace

phys::BodyPtr BodyPool::getBody(phys::Space& space, double x, double y, int width, int height, phys::CbType type,
                                disp::DisplayObjectPtr display, std::uint32_t) {
  Pool& p = pool();
  const Key key{type.bit(), width, height};
  auto& list = p.freeLists[key];
  phys::BodyPtr body;
  if (!list.empty()) {
    body = std::move(list.back());
    list.pop_back();
    // Only rolling bodies may turn, so the last roll's spin and angle must not carry over.
    if (type == BodyTypes::ROLLING) {
      body->setVelocity({0, 0});
      body->setAngularVelocity(0);
      body->setRotation(0);
    }
  } else if (auto ahead = p.aheadLists.find(key); ahead != p.aheadLists.end() && !ahead->second.empty()) {
    body = std::move(ahead->second.back());
    ahead->second.pop_back();
  } else {
    body = build(type, width, height);
    p.made[body.get()].body = body;
  }
  // From here returnBody will accept the body.
  p.made[body.get()].free = false;
  body->setPosition({x, y});
  // Just these two fields are renewed; speed, armature, colour and the rest keep their last values
  // until a caller sets them.
  BodyUserData& u = userData(*body);
  u.display = std::move(display);
  u.ignore = false;
  if (!body->inSpace()) body->setSpace(&space);
  return body;
}

void BodyPool::makeAhead(phys::CbType type, int width, int height, std::size_t count) {
  Pool& p = pool();
  const Key key{type.bit(), width, height};
  auto free = p.freeLists.find(key);
  // Free bodies count towards the target: with 2 free, 1 ahead and a count of 5, two are built.
  // Repeating the call then builds none.
  const std::size_t waiting = free == p.freeLists.end() ? 0 : free->second.size();
  auto& ahead = p.aheadLists[key];
  while (waiting + ahead.size() < count) {
    ahead.push_back(build(type, width, height));
    // Not handed out: free for inUseCount, and refused by returnBody.
    p.made[ahead.back().get()] = Made{ahead.back(), true};
  }
}

bool BodyPool::returnBody(const phys::BodyPtr& body) {
  Pool& p = pool();
  // A null pointer takes the same path as an unknown body and is refused.
  auto it = body ? p.made.find(body.get()) : p.made.end();
  if (it == p.made.end()) {
    rt::trace("[BodyPool] returnBody: refused a body the pool did not make");
    return false;
  }
  if (it->second.free) {
    rt::trace("[BodyPool] returnBody: refused a body that is already free");
    return false;
  }
  it->second.free = true;
  const BodyUserData& u = userData(*body);
  p.freeLists[Key{u.type.bit(), u.width, u.height}].push_back(body);
  return true;
}

void BodyPool::returnAll() {
  Pool& p = pool();
  std::vector<phys::BodyPtr> out;
  // Free bodies are cleaned as well, since returnBody may have left them in a space or holding a
  // display object.
  for (auto& [raw, m] : p.made) {
    BodyUserData& u = userData(*m.body);
    u.display = nullptr;
    u.graphic = nullptr;
    u.armature = nullptr;
    m.body->setSpace(nullptr);
    if (!m.free) out.push_back(m.body);
  }
  // returnBody sets the flag and files each one under its key, ready for the next run.
  for (auto& b : out) returnBody(b);
}

void BodyPool::reset() {
  Pool& p = pool();
  // Out of their spaces first, so no space keeps a body the pool forgets.
  for (auto& [raw, m] : p.made) m.body->setSpace(nullptr);
  p.freeLists.clear();
  p.aheadLists.clear();
  // Bodies still held by callers survive this, but returnBody will refuse them as unknown.
  p.made.clear();
}

// Leaves out bodies made ahead, which sit in their own lists.
std::size_t BodyPool::freeCount(phys::CbType type, int width, int height) {
  auto& lists = pool().freeLists;
  auto it = lists.find(Key{type.bit(), width, height});
  return it == lists.end() ? 0 : it->second.size();
}

std::size_t BodyPool::inUseCount() {
  std::size_t n = 0;
  for (auto& [raw, m] : pool().made)
    if (!m.free) ++n;
  return n;
}

}  // namespace vostrelka
