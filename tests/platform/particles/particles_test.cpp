// The particle kit on a manual clock: the configuration reader, the
// emission rate and cap, particle life and motion, stop, clear and the
// end of a timed emission.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/anim/juggler.h"
#include "platform/display/texture.h"
#include "platform/particles/particle_system.h"

namespace {

using particles::ParticleConfig;
using particles::ParticleSystem;

// The reader accepts only this root element, so the tests give just the fields inside it.
std::string emitter(const std::string& body) {
  return "<?xml version=\"1.0\"?><particleEmitterConfig>" + body + "</particleEmitterConfig>";
}

ParticleConfig config(const std::string& body) {
  std::string error;
  auto c = ParticleConfig::parse(emitter(body), &error);
  // A failed expectation does not end the function, so an unreadable body must not be dereferenced
  // on the next line. The caller then goes on with the defaults and the test is already marked as
  // failed.
  EXPECT_TRUE(c) << error;
  return c ? *c : ParticleConfig{};
}

// Ten particles of exactly one second each: ten a second.
const char* kSteady =
    "<maxParticles value=\"10\"/><particleLifeSpan value=\"1\"/><particleLifespanVariance value=\"0\"/>"
    "<speed value=\"0\"/><startParticleSize value=\"16\"/><finishParticleSize value=\"8\"/>";

void step(anim::Juggler& j, ParticleSystem& ps, double seconds, int steps) {
  (void)ps;
  // The time is cut into equal frames: 0.5 seconds in 30 steps are frames of 1/60 second.
  for (int i = 0; i < steps; ++i) j.advanceTime(seconds / steps);
}

TEST(ParticleConfigTest, ReadsTheDesignerFields) {
  auto c = config(
      "<emitterType value=\"1\"/><maxParticles value=\"40\"/><duration value=\"2.5\"/>"
      "<sourcePositionVariance x=\"20\" y=\"10\"/><particleLifeSpan value=\"1.5\"/>"
      "<particleLifespanVariance value=\"0.5\"/><angle value=\"270\"/><gravity x=\"1\" y=\"20\"/>"
      "<startColor red=\"1\" green=\"0.5\" blue=\"0.25\" alpha=\"0.75\"/>"
      "<FinishParticleSizeVariance value=\"4\"/><blendFuncSource value=\"770\"/>"
      "<blendFuncDestination value=\"1\"/>");
  EXPECT_EQ(c.emitterType, ParticleConfig::EmitterType::Radial);
  EXPECT_EQ(c.maxParticles, 40);
  EXPECT_DOUBLE_EQ(c.duration, 2.5);
  EXPECT_DOUBLE_EQ(c.sourceVarianceX, 20);
  EXPECT_DOUBLE_EQ(c.sourceVarianceY, 10);
  EXPECT_DOUBLE_EQ(c.lifespan, 1.5);
  EXPECT_DOUBLE_EQ(c.lifespanVariance, 0.5);
  EXPECT_DOUBLE_EQ(c.angle, 270);
  EXPECT_DOUBLE_EQ(c.gravityY, 20);
  EXPECT_DOUBLE_EQ(c.startColor.g, 0.5);
  EXPECT_DOUBLE_EQ(c.startColor.a, 0.75);
  EXPECT_DOUBLE_EQ(c.endSizeVariance, 4);  // the designer's capital F
  // The mode is worked out from the pair of source and destination factors, here 770 with 1. When
  // neither is given it is "normal", as the next test checks.
  EXPECT_EQ(c.blendMode, "add");
}

TEST(ParticleConfigTest, BadValuesKeepDefaultsAndBadFilesAreRefused) {
  // The fields cover text that is no number, a "nan", a missing attribute and an empty one. All of
  // them keep the default and do not fail the file.
  auto c = config("<maxParticles value=\"lots\"/><speed value=\"nan\"/><particleLifeSpan/><angle value=\"\"/>"
                  "<maxParticles value=\"-5\"/>");
  EXPECT_EQ(c.maxParticles, 100);  // the first element of a name counts
  EXPECT_DOUBLE_EQ(c.speed, 0);
  EXPECT_DOUBLE_EQ(c.lifespan, 1);
  EXPECT_EQ(c.blendMode, "normal");
  // As the first element this value does count. It is a valid number, so it is limited to 0 and
  // does not fall back to the default 100.
  EXPECT_EQ(config("<maxParticles value=\"-5\"/>").maxParticles, 0);
  std::string error;
  EXPECT_FALSE(ParticleConfig::parse(std::string_view("not xml <"), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(ParticleConfig::parse(std::string_view("<other/>"), &error));
  // For well-formed XML with another root the message names the element that was expected.
  EXPECT_NE(error.find("particleEmitterConfig"), std::string::npos);
}

TEST(ParticleSystemTest, EmitsAtMaxOverLifespanAndNeverMoreThanMax) {
  anim::Juggler j;
  auto ps = ParticleSystem::create(config(kSteady), disp::Texture::empty(32, 32));
  j.add(ps);
  // The rate is the maximum divided by the lifespan: 10 particles over 1 second. At that rate a
  // particle runs out about when a new one is due, which keeps the number near the maximum.
  EXPECT_DOUBLE_EQ(ps->emissionRate(), 10);
  j.advanceTime(0.5);
  EXPECT_EQ(ps->numParticles(), 0) << "nothing before start";
  ps->start();
  step(j, *ps, 0.5, 30);
  // Half a second at ten a second gives 5. The margin of 1 allows for a particle due right on the
  // edge of a frame.
  EXPECT_NEAR(ps->numParticles(), 5, 1);
  // Some 50 particles are emitted in this time, but each lives one second, so only about 10 exist
  // at once.
  step(j, *ps, 5, 300);
  EXPECT_LE(ps->numParticles(), 10);
  EXPECT_GE(ps->numParticles(), 9);
  // The same flow whatever the frame length.
  anim::Juggler j2;
  auto coarse = ParticleSystem::create(config(kSteady), disp::Texture::empty(32, 32));
  j2.add(coarse);
  coarse->start();
  // Two or three particles fall due within each of these long frames. Emitting at most one a frame
  // would leave only 2.
  j2.advanceTime(0.25);
  j2.advanceTime(0.25);
  EXPECT_NEAR(coarse->numParticles(), 5, 1);
}

TEST(ParticleSystemTest, ParticlesLiveTheirLifespanAndChangeOverIt) {
  anim::Juggler j;
  auto c = config(std::string(kSteady) + "<startColor red=\"1\" green=\"1\" blue=\"1\" alpha=\"1\"/>"
                                         "<finishColor red=\"1\" green=\"1\" blue=\"1\" alpha=\"0\"/>");
  auto ps = ParticleSystem::create(c, disp::Texture::empty(32, 32));
  j.add(ps);
  ps->start();
  // At ten a second the particles are 0.1 seconds apart, so this short frame makes just the first,
  // and the stop prevents a second.
  j.advanceTime(0.05);  // the first particle
  ps->stop();
  ASSERT_EQ(ps->numParticles(), 1);
  j.advanceTime(0.45);  // half its life
  const auto& p = ps->particles()[0];
  // The age is 0.05 + 0.45, so the particle already lived through the frame that made it. Halfway,
  // alpha has gone from 1 to 0.5 and the size from 16 to 12; the scale is relative to the 32 point
  // texture.
  EXPECT_NEAR(p.currentTime, 0.5, 1e-9);
  EXPECT_NEAR(p.color.a, 0.5, 1e-9);
  EXPECT_NEAR(p.scale * 32, 12, 1e-9);  // from 16 to 8 points
  // The age is now 0.99, just short of the lifespan. The next 0.02 take it to 1.01 and the
  // particle goes.
  j.advanceTime(0.49);
  EXPECT_EQ(ps->numParticles(), 1);
  j.advanceTime(0.02);
  EXPECT_EQ(ps->numParticles(), 0);
}

TEST(ParticleSystemTest, GravityEmitterMovesParticles) {
  anim::Juggler j;
  // One particle over a lifespan of 10 seconds is a rate of 0.1 a second, so a single particle can
  // be followed for the whole test.
  auto ps = ParticleSystem::create(
      config("<maxParticles value=\"1\"/><particleLifeSpan value=\"10\"/><speed value=\"40\"/>"
             "<angle value=\"0\"/><gravity x=\"0\" y=\"20\"/>"),
      disp::Texture::empty(32, 32));
  j.add(ps);
  ps->emitterX = 100;
  ps->start();
  for (int i = 0; i < 100; ++i) j.advanceTime(0.01);
  ASSERT_EQ(ps->numParticles(), 1);
  const auto& p = ps->particles()[0];
  // After about one second x is near 100 + 40 = 140. The loose margin covers motion that is added
  // up frame by frame.
  EXPECT_NEAR(p.x, 100 + 40 * p.currentTime, 0.5);  // moving right at 40
  EXPECT_GT(p.y, 0);                                  // pulled down
  EXPECT_NEAR(p.velocityY, 20 * p.currentTime, 0.5);
}

TEST(ParticleSystemTest, StopLetsParticlesRunOutAndClearRemovesThem) {
  anim::Juggler j;
  auto ps = ParticleSystem::create(config(kSteady), disp::Texture::empty(32, 32));
  j.add(ps);
  ps->start(ParticleSystem::FOREVER);
  step(j, *ps, 1, 60);
  int living = ps->numParticles();
  ASSERT_GT(living, 5);
  ps->stop();
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_EQ(ps->numParticles(), living) << "stop keeps the living particles";
  // After half a lifespan the older particles are gone and the younger ones remain. The 0.6
  // seconds further down bring the total to 1.1, past the life of even the youngest.
  step(j, *ps, 0.5, 30);
  EXPECT_LT(ps->numParticles(), living);
  EXPECT_GT(ps->numParticles(), 0);
  step(j, *ps, 0.6, 30);
  EXPECT_EQ(ps->numParticles(), 0);
  ps->start();
  step(j, *ps, 1, 60);
  // With true the living particles go at once, where the plain stop above let them run out.
  ps->stop(true);
  EXPECT_EQ(ps->numParticles(), 0);
  ps->start();
  step(j, *ps, 0.5, 30);
  ps->clear();
  EXPECT_EQ(ps->numParticles(), 0);
  EXPECT_TRUE(ps->isEmitting()) << "clear keeps emitting";
  // Off the juggler nothing moves.
  step(j, *ps, 0.2, 10);
  j.remove(ps.get());
  // The juggler is what moves the system's time. Three seconds would outlast every particle, yet
  // the number stays the same once it has been removed.
  int frozen = ps->numParticles();
  j.advanceTime(3);
  EXPECT_EQ(ps->numParticles(), frozen);
}

TEST(ParticleSystemTest, TimedEmissionCompletesOnceWhenTheLastParticleGoes) {
  anim::Juggler j;
  auto ps = ParticleSystem::create(config(kSteady), disp::Texture::empty(32, 32));
  j.add(ps);
  int completes = 0;
  ps->addEventListener(ParticleSystem::COMPLETE, [&](disp::Event&) { ++completes; });
  // At ten a second this emits about three particles. The emission ends by itself, and the
  // completion waits until they have run out.
  ps->start(0.3);
  step(j, *ps, 0.3, 30);
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_GT(ps->numParticles(), 0);
  EXPECT_EQ(completes, 0);
  // The last particle was made within the first 0.3 seconds, so 1.1 more are enough to outlive it.
  step(j, *ps, 1.1, 30);
  EXPECT_EQ(ps->numParticles(), 0);
  EXPECT_EQ(completes, 1);
  step(j, *ps, 1, 10);
  EXPECT_EQ(completes, 1);
  // A stopped emission does not complete.
  ps->start(0.3);
  j.advanceTime(0.1);
  // This stops at 0.1 of the 0.3 seconds and removes the particles. The system is then empty, but
  // it got there by a stop, so the count stays at 1.
  ps->stop(true);
  step(j, *ps, 1, 10);
  EXPECT_EQ(completes, 1);
}

TEST(ParticleSystemTest, OverriddenSettingsAndSameSeedRepeat) {
  auto c = config(std::string(kSteady) + "<speedVariance value=\"20\"/><angleVariance value=\"180\"/>");
  // Each run has its own juggler and system, so equal results can come only from an equal random
  // sequence. The lambda returns the particles by value, and the list outlives the system that
  // made it.
  auto run = [&](double speed) {
    anim::Juggler j;
    auto ps = ParticleSystem::create(c, disp::Texture::empty(32, 32));
    j.add(ps);
    ps->setLifespanVariance(0.5);
    ps->setSpeed(speed);
    ps->start();
    step(j, *ps, 0.5, 10);
    EXPECT_DOUBLE_EQ(ps->emissionRate(), 10) << "the variance leaves the rate";
    return ps->particles();
  };
  auto a = run(40), b = run(40);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_DOUBLE_EQ(a[i].x, b[i].x);
  for (const auto& p : a) {
    // The angle varies all round the circle, so only the length of the velocity can be checked. A
    // speed of 40 with a variance of 20 lies between 20 and 60.
    double v = std::hypot(p.velocityX, p.velocityY);
    EXPECT_GE(v, 20 - 1e-9);
    EXPECT_LE(v, 60 + 1e-9);
  }
}

TEST(ParticleSystemTest, HasNoSizeAndTakesNoTouches) {
  anim::Juggler j;
  auto ps = ParticleSystem::create(config(kSteady), disp::Texture::empty(32, 32));
  ps->setPosition(30, 40);
  j.add(ps);
  ps->start();
  j.advanceTime(1);
  auto b = ps->getBounds(nullptr);
  // Particles are alive at this point, yet the bounds are only the system's own position with no
  // width.
  EXPECT_DOUBLE_EQ(b.x, 30);
  EXPECT_DOUBLE_EQ(b.width, 0);
  EXPECT_EQ(ps->hitTest(disp::Point(0, 0), true), nullptr);
}

}  // namespace
