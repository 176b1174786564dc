/*
 * Wires three callbacks of a pager to the events of a new SimpleTextureButton; the button's
 * listeners keep the callbacks, so anything these refer to must live as long as the button.
 */
#include "ui/buttons/PageArrow.h"

#include "ui/buttons/ButtonTouch.h"

namespace vostrelka {

SimpleTextureButtonPtr addPageArrow(disp::DisplayObjectContainer& parent, disp::TexturePtr up, disp::TexturePtr down,
                                    std::function<void()> onTap, std::function<void(disp::TouchEvent&)> onTouch,
                                    std::function<void(disp::Event&)> onOut) {
  // A disabled alpha of 1.0 keeps a disabled arrow as bright as an enabled one.
  auto b = std::make_shared<SimpleTextureButton>(std::move(up), std::move(down), 1.0);
  b->alignPivot();
  b->addEventListener(disp::events::TRIGGERED, [onTap = std::move(onTap)](disp::Event&) { onTap(); });
  b->addEventListener(disp::events::TOUCH, [onTouch = std::move(onTouch)](disp::Event& e) {
    if (auto* t = e.asTouchEvent()) onTouch(*t);
  });
  b->addEventListener(buttons::ON_OUT, [onOut = std::move(onOut)](disp::Event& e) { onOut(e); });
  parent.addChild(b);
  return b;
}

}  // namespace vostrelka
