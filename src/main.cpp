#include <SDL2/SDL.h>

#include "platform/runtime/runtime.h"

namespace {

// What the game does once the runtime stands. For now: a dark device screen.
void start(rt::Runtime& runtime) {
  runtime.addRenderLayer(rt::LAYER_VIDEO - 1, [](SDL_Renderer* r) {
    SDL_SetRenderDrawColor(r, 16, 18, 28, 255);
    SDL_RenderClear(r);
  });
}

}  // namespace

int main(int argc, char** argv) { return rt::runMain(argc, argv, "vostrelka", start); }
