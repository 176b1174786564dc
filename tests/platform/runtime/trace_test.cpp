/*
 * Sends one trace line through a temporary sink and checks how its text and number pieces are
 * joined.
 */
#include "platform/runtime/trace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Trace, SinkReceivesFormattedLines) {
  std::vector<std::string> lines;
  rt::setTraceSink([&](std::string_view l) { lines.emplace_back(l); });
  rt::tracef("[Assets] load ", "ui", " in ", 2);
  // The sink holds a reference to the local vector, so it is removed before the test can return.
  rt::setTraceSink({});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "[Assets] load ui in 2");
}
