/*
 * Turns designer XML into a ParticleConfig by looking up each setting by element name and
 * overwriting the default only when a usable number is found. The small helpers build on one
 * another: child() finds the element, number() reads one attribute, and scalar(), vec() and
 * color() apply it to one, two or four fields. parse() fails only for text that does not parse or
 * lacks the root element; a bad single value never stops it.
 */
#include "platform/particles/particle_config.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <strings.h>

#include <pugixml.hpp>

namespace particles {

namespace {

// Designer files differ in the case of some names ("FinishParticleSizeVariance").
pugi::xml_node child(const pugi::xml_node& root, const char* name) {
  // Only direct children of the root are looked at and the first match wins; a missing element
  // gives a null node, which number() turns away.
  for (auto c : root.children())
    if (c.type() == pugi::node_element && strcasecmp(c.name(), name) == 0) return c;
  return {};
}

// Writes `out` only on success, so the caller's default survives every failure.
bool number(const pugi::xml_node& node, const char* attribute, double& out) {
  if (!node) return false;
  auto a = node.attribute(attribute);
  if (!a) return false;
  const char* text = a.value();
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it, so an older error would otherwise
  // reject a good value.
  errno = 0;
  double v = std::strtod(text, &end);
  // Refuses text with no number, "1e999" (out of range), "inf" and "nan". Spaces may follow the
  // number, so "12 " is 12 while "12px" is refused.
  if (end == text || errno == ERANGE || !std::isfinite(v)) return false;
  while (*end == ' ') ++end;
  if (*end) return false;
  out = v;
  return true;
}

void scalar(const pugi::xml_node& root, const char* name, double& out) { number(child(root, name), "value", out); }

void vec(const pugi::xml_node& root, const char* name, double& x, double& y) {
  auto n = child(root, name);
  number(n, "x", x);
  number(n, "y", y);
}

// Channels are read one by one: an element with only a red attribute keeps the other three as they
// were.
void color(const pugi::xml_node& root, const char* name, Color& c) {
  auto n = child(root, name);
  number(n, "red", c.r);
  number(n, "green", c.g);
  number(n, "blue", c.b);
  number(n, "alpha", c.a);
}

// The designer stores OpenGL blend factors.
std::string blendModeOf(double source, double destination) {
  // The destination is tested first, so a pair with destination 1 is "add" even when the source is
  // DST_COLOR.
  constexpr int ONE = 1, DST_COLOR = 0x0306;
  if (static_cast<int>(destination) == ONE) return "add";
  if (static_cast<int>(source) == DST_COLOR) return "multiply";
  return "normal";
}

}  // namespace

std::optional<ParticleConfig> ParticleConfig::parse(std::string_view xml, std::string* error) {
  pugi::xml_document doc;
  // load_buffer works on its own copy with an explicit size, so the view needs no terminating zero
  // and may go away after the call.
  auto result = doc.load_buffer(xml.data(), xml.size());
  if (!result) {
    if (error) *error = std::string("not XML: ") + result.description();
    return std::nullopt;
  }
  // Unlike the settings below it, the root name must match in case.
  auto root = doc.child("particleEmitterConfig");
  if (!root) {
    if (error) *error = "no <particleEmitterConfig> element";
    return std::nullopt;
  }
  ParticleConfig c;
  // scalar() writes doubles, so the integer settings pass through doubles that start at their
  // defaults.
  double type = 0, maxParticles = c.maxParticles;
  scalar(root, "emitterType", type);
  // The fraction is cut off and every value other than 1 means Gravity.
  c.emitterType = static_cast<int>(type) == 1 ? EmitterType::Radial : EmitterType::Gravity;
  scalar(root, "maxParticles", maxParticles);
  // A negative or absurd count would make the pool unbounded.
  c.maxParticles = static_cast<int>(std::clamp(maxParticles, 0.0, 10000.0));
  scalar(root, "duration", c.duration);
  vec(root, "sourcePositionVariance", c.sourceVarianceX, c.sourceVarianceY);
  scalar(root, "particleLifeSpan", c.lifespan);
  scalar(root, "particleLifespanVariance", c.lifespanVariance);
  scalar(root, "angle", c.angle);
  scalar(root, "angleVariance", c.angleVariance);
  scalar(root, "speed", c.speed);
  scalar(root, "speedVariance", c.speedVariance);
  vec(root, "gravity", c.gravityX, c.gravityY);
  scalar(root, "radialAcceleration", c.radialAcceleration);
  scalar(root, "radialAccelVariance", c.radialAccelerationVariance);
  scalar(root, "tangentialAcceleration", c.tangentialAcceleration);
  scalar(root, "tangentialAccelVariance", c.tangentialAccelerationVariance);
  // The radial settings are read for either emitter type.
  scalar(root, "maxRadius", c.maxRadius);
  scalar(root, "maxRadiusVariance", c.maxRadiusVariance);
  scalar(root, "minRadius", c.minRadius);
  scalar(root, "minRadiusVariance", c.minRadiusVariance);
  scalar(root, "rotatePerSecond", c.rotatePerSecond);
  scalar(root, "rotatePerSecondVariance", c.rotatePerSecondVariance);
  scalar(root, "startParticleSize", c.startSize);
  scalar(root, "startParticleSizeVariance", c.startSizeVariance);
  scalar(root, "finishParticleSize", c.endSize);
  scalar(root, "finishParticleSizeVariance", c.endSizeVariance);
  scalar(root, "rotationStart", c.startRotation);
  scalar(root, "rotationStartVariance", c.startRotationVariance);
  scalar(root, "rotationEnd", c.endRotation);
  scalar(root, "rotationEndVariance", c.endRotationVariance);
  color(root, "startColor", c.startColor);
  color(root, "startColorVariance", c.startColorVariance);
  color(root, "finishColor", c.endColor);
  color(root, "finishColorVariance", c.endColorVariance);
  // These defaults match neither special case in blendModeOf(), so a file without blend factors
  // gets "normal".
  double source = 770, destination = 771;
  scalar(root, "blendFuncSource", source);
  scalar(root, "blendFuncDestination", destination);
  c.blendMode = blendModeOf(source, destination);
  return c;
}

std::optional<ParticleConfig> ParticleConfig::parse(std::span<const std::uint8_t> bytes, std::string* error) {
  return parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

}  // namespace particles
