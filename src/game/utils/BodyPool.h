#pragma once
// The pool of physics bodies of the level, the enemies and the debris. A
// body is built once per (callback type, width, height) with the kind
// that goes with its type, handed out, given back and handed out again for
// the same key, last in first out. The pool lives as long as the program
// (across runs) until reset().
#include <cstddef>
#include <cstdint>

#include "platform/display/display_object.h"
#include "platform/physics/body.h"
#include "platform/physics/space.h"
#include "platform/physics/types.h"

namespace vostrelka {

class BodyPool {
 public:
  BodyPool() = delete;

  // A body of `type` and size from the free list of (type, width, height),
  // or a new one. Either way: position (x, y), user data display = display
  // and ignore = false, and it joins `space` when it is in no space (a
  // body still in a space stays there). A reused ROLLING body also starts
  // at rest and upright. `color` is not used.
  static phys::BodyPtr getBody(phys::Space& space, double x, double y, int width, int height, phys::CbType type,
                               disp::DisplayObjectPtr display = nullptr, std::uint32_t color = 0);

  // Makes bodies of (type, width, height) until `count` of them wait for
  // getBody, free or made ahead, so that the step that needs them does not
  // build them. Made-ahead bodies are handed out where new ones would be
  // built: after the free ones, and as new ones are.
  static void makeAhead(phys::CbType type, int width, int height, std::size_t count);

  // Files the body as free under the type and size of its user data. It
  // neither takes the body out of its space nor clears its user data.
  // A body the pool did not make, or one already free, is refused (trace
  // line, false).
  static bool returnBody(const phys::BodyPtr& body);

  // The end of a run: every body the pool made leaves its space, those
  // handed out and not returned are returned, and the display objects and
  // armatures in their user data are dropped (they belong to the finished
  // run).
  static void returnAll();

  // Forgets every body (program shutdown and tests).
  static void reset();

  // Free bodies under a key, and bodies handed out and not returned.
  static std::size_t freeCount(phys::CbType type, int width, int height);
  static std::size_t inUseCount();
};

}  // namespace vostrelka
