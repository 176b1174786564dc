#pragma once
// A page arrow of a swiped pager (the story, the how-to-play pages): a
// picture button centred on its pivot and added to `parent`. A tap calls
// `onTap`; its touches also go to the pager's own swipe handler and its
// "onout" to the pager, so that a swipe begun on an arrow still turns the
// page and the arrow springs back.
#include <functional>

#include "platform/display/event.h"
#include "platform/display/touch.h"
#include "ui/buttons/SimpleTextureButton.h"

namespace vostrelka {

SimpleTextureButtonPtr addPageArrow(disp::DisplayObjectContainer& parent, disp::TexturePtr up, disp::TexturePtr down,
                                    std::function<void()> onTap, std::function<void(disp::TouchEvent&)> onTouch,
                                    std::function<void(disp::Event&)> onOut);

}  // namespace vostrelka
