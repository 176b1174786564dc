#include "platform/runtime/trace.h"

int main() {
  rt::trace("Vostrelka");
  return 0;
}
