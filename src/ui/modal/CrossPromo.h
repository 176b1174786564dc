#pragma once
// The cross-promotion dialog: a large picture of another app over a
// darkened screen and a close button at the top left. Tapping the picture
// opens that app's page of the build's store (Config::store) from the
// "apps" data and the dialog vanishes at once; in the "apple" build the
// picture carries the store's badge and opens nothing. It runs the modal
// lifecycle on its own juggler; the close button (and the back key, from
// the start) closes it. It sends its owner nothing and removes itself.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/display/button.h"
#include "platform/display/quad.h"
#include "ui/buttons/SimpleTextureButton.h"
#include "ui/modal/ModalDialog.h"

namespace vostrelka {

class CrossPromo : public ModalDialog {
 public:
  CrossPromo();

  // The `link` of the first moreapps/app element's child named `store` in
  // the "apps" data; "" when anything of it is missing or the data is not
  // XML.
  static std::string readStoreLink(std::span<const std::uint8_t> apps, const std::string& store);

  void resetScene() override;
  void transitionIn() override;
  void activateButtons() override;
  void deactivateButtons() override;
  void transitionOut() override;
  void onTransitionOutComplete() override;

  void onLink();
  void onClose();
  void onOut(disp::Event& e);

  // ---- read access (tests)
  const std::string& storeLink() const { return storeLink_; }
  const disp::ButtonPtr& splash() const { return _splash; }
  const SimpleTextureButtonPtr& closeButton() const { return _btn_close; }
  bool hasBadge() const { return badge_ != nullptr; }

 private:
  std::shared_ptr<disp::Quad> bgQuad_;
  disp::ButtonPtr _splash;
  disp::DisplayObjectPtr badge_;
  SimpleTextureButtonPtr _btn_close;
  std::string storeLink_;
};

}  // namespace vostrelka
