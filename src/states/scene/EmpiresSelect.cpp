#include "states/scene/EmpiresSelect.h"

#include "core/Config.h"
#include "core/SoundSeam.h"
#include "core/StageManager.h"
#include "core/StateManager.h"
#include "platform/display/touch.h"
#include "ui/StandInText.h"
#include "ui/modal/CrossPromo.h"
#include "ui/modal/WebView.h"

namespace vostrelka {

EmpiresSelect::EmpiresSelect() : StandInScene("home", 0x2E5E3A) {
  StageManager::backFunction = StageManager::BACK_LEAVE_APP;
  const double w = Config::stageWidth > 0 ? Config::stageWidth : 1024;
  const double h = Config::stageHeight > 0 ? Config::stageHeight : 768;
  struct Link {
    const char* text;
    void (EmpiresSelect::*open)();
  };
  const Link links[] = {{"terms", &EmpiresSelect::onTerms},
                        {"privacy", &EmpiresSelect::onPrivacy},
                        {"more apps", &EmpiresSelect::onCrosspromo}};
  for (int i = 0; i < 3; ++i) {
    auto caption = StandInText::create(links[i].text, w * 0.28, 50);
    caption->setPosition(w * (0.03 + 0.33 * i), h - 70);
    auto open = links[i].open;
    caption->addEventListener(disp::events::TOUCH, [this, open, c = caption.get()](disp::Event& e) {
      auto* t = e.asTouchEvent();
      if (!t || dialogOpen()) return;
      e.stopPropagation();  // not a tap on the screen
      if (t->getTouch(c, disp::touch_phase::ENDED)) (this->*open)();
    });
    addChild(caption);
  }
  readyNextFrame();
}

bool EmpiresSelect::dialogOpen() const {
  for (int i = 0; i < numChildren(); ++i)
    if (std::dynamic_pointer_cast<ModalDialog>(getChildAt(i))) return true;
  return false;
}

void EmpiresSelect::onTap() {
  if (dialogOpen()) return;  // taps on a dialog are the dialog's
  StateManager::changeState(StateManager::SCENE_EMPIRE_SUMMARY, val::Value::object({{"empire", "egypt"}}));
}

void EmpiresSelect::onTerms() {
  addChild(std::make_shared<WebView>(WebView::localPage("html/terms.html"), "tos"));
  SoundSeam::playSFX("button");
}

void EmpiresSelect::onPrivacy() {
  addChild(std::make_shared<WebView>(WebView::localPage("html/privacy.html"), "privacy"));
  SoundSeam::playSFX("button");
}

void EmpiresSelect::onCrosspromo() {
  addChild(std::make_shared<CrossPromo>());
  SoundSeam::playSFX("button");
}

}  // namespace vostrelka
