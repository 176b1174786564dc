/*
 * Checks that phys::newSpace writes nothing to standard output and that the handle it returns
 * works with plain Chipmunk calls.
 */
#include "platform/physics/space.h"

#include <chipmunk/chipmunk.h>
#include <gtest/gtest.h>

TEST(PhysicsSpace, CreatingSpacesPrintsNothing) {
  testing::internal::CaptureStdout();
  auto first = phys::newSpace();
  auto second = phys::newSpace();
  std::string out = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  EXPECT_EQ(out, "");
  // Standard output works again afterwards.
  testing::internal::CaptureStdout();
  std::printf("after\n");
  std::fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "after\n");
}

TEST(PhysicsSpace, ASpaceSteps) {
  auto space = phys::newSpace();
  cpSpaceSetGravity(space.get(), cpv(0, 5000));
  // The infinite moment keeps the body from turning; it has no shape, so gravity alone moves it,
  // to about 83 units/s.
  cpBody* body = cpSpaceAddBody(space.get(), cpBodyNew(1, INFINITY));
  cpSpaceStep(space.get(), 1.0 / 60);
  EXPECT_GT(cpBodyGetVelocity(body).y, 0);
  cpSpaceRemoveBody(space.get(), body);
  cpBodyFree(body);
}
