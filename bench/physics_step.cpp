// Cost of one 60 Hz physics step of a run-sized space: two screens of
// kinematic level pieces, a few enemies and a spray of debris, with the
// listeners a run registers.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/physics/space.h"

namespace {

const phys::CbType PIECE = phys::CbType::create();
const phys::CbType RUNNER = phys::CbType::create();

phys::BodyPtr add(phys::Space& space, phys::BodyType type, double x, double y, double w, double h,
                  phys::Filter filter = {}) {
  auto b = phys::Body::create(type);
  b->addRectangle(w, h).setFilter(filter);
  b->addCbType(type == phys::BodyType::Dynamic ? RUNNER : PIECE);
  b->setPosition({x, y});
  if (type == phys::BodyType::Dynamic) {
    b->setMass(2);
    b->setAllowRotation(false);
  }
  b->setSpace(&space);
  return b;
}

void BM_PhysicsStepRun(benchmark::State& state) {
  const int pieces = static_cast<int>(state.range(0));
  phys::Space space({0, 5000});
  std::vector<phys::BodyPtr> bodies;
  bodies.push_back(add(space, phys::BodyType::Kinematic, 0, 668, 4000, 500));
  for (int i = 0; i < pieces; ++i)  // platforms, obstacles, coins
    bodies.push_back(add(space, phys::BodyType::Kinematic, 100 + i * 37, 300 + (i % 5) * 70, 60, 40, {4}));
  for (int i = 0; i < 4; ++i) bodies.push_back(add(space, phys::BodyType::Dynamic, 500 + i * 300, 548, 60, 100, {16, 11}));
  for (int i = 0; i < 30; ++i) bodies.push_back(add(space, phys::BodyType::Dynamic, 800 + i * 5, 200, 10, 10, {0}));
  int asked = 0;
  space.addPreListener({PIECE}, {RUNNER}, [&](const phys::Contact&) {
    ++asked;
    return phys::Answer::Accept;
  });
  space.step(0);
  for (auto _ : state) {
    space.step(1.0 / 60);
    benchmark::DoNotOptimize(asked);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(bodies.size()));
}
BENCHMARK(BM_PhysicsStepRun)->Arg(40)->Arg(120);

}  // namespace
