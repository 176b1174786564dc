#pragma once
// One tile of the empire summary's factoid list: the empire's factoid face
// ("bt/factoid_btn<texture>_up"/"_down") with the factoid's icon
// ("bt/factoid_icon_<icon>"), dimmed while the factoid is locked, marked
// "new" ("factoid_new" of "empire_summary", at (42, 37)) while it is
// unlocked and unread, and able to sparkle (animateNew). A tap reports
// "onout", "triggered" and "button" whether the factoid is locked or not;
// the owner decides what it means. The tile keeps the factoid's text and
// numbers for the owner and the factoid dialog.
#include <memory>
#include <string>

#include "platform/anim/juggler.h"
#include "platform/particles/particle_system.h"
#include "ui/buttons/IconButton.h"

namespace vostrelka {

class FactoidIconButton : public IconButton {
 public:
  // id: the tile's place in the list; factId: the factoid's id in the
  // factoid data, which also names its voice-over ("factoid_<factId>").
  FactoidIconButton(const std::string& empireTextureAtlasID, const std::string& icon, int id, int factId,
                    int texture = 1, const std::string& fact = "", bool active = false, bool viewed = false);
  static std::shared_ptr<FactoidIconButton> create(const std::string& empireTextureAtlasID, const std::string& icon,
                                                   int id, int factId, int texture = 1, const std::string& fact = "",
                                                   bool active = false, bool viewed = false) {
    return std::make_shared<FactoidIconButton>(empireTextureAtlasID, icon, id, factId, texture, fact, active, viewed);
  }

  const std::string& fact() const { return _fact; }
  const std::string& icon() const { return _icon; }
  bool viewed() const { return _viewed; }
  int id() const { return _id; }
  int factId() const { return _factId; }
  bool unlockedlocked() const { return _active; }

  // Starts the star sparkle between the face and the icon, advanced by
  // `juggler`; a second call first ends the running sparkle.
  void animateNew(const std::shared_ptr<anim::Juggler>& juggler);
  // Ends the sparkle at once and forgets it (nothing without one).
  void stopParticles();
  // Takes the "new" mark away (the tile is read) and ends any sparkle.
  void removeNew();

  // Refreshes the look only: full alpha when unlocked, else alphaWhenDisabled;
  // the tile stays tappable whatever the value.
  void setEnabled(bool value) override;
  void onTouchBegan() override;
  void onTouchEnd(const rt::NativeEvent* e = nullptr) override;
  void dispose() override;

  // ---- read access (owners and tests)
  const disp::ImagePtr& newImage() const { return _newImage; }
  const particles::ParticleSystemPtr& particleSystem() const { return _particleSystem; }

 private:
  void reattachParticles();

  disp::ImagePtr _newImage;
  particles::ParticleSystemPtr _particleSystem;
  std::string _fact, _icon;
  int _id = 0, _factId = 0;
  bool _viewed = false;
  std::weak_ptr<anim::Juggler> _juggler;
  bool _active = false;
};

using FactoidIconButtonPtr = std::shared_ptr<FactoidIconButton>;

}  // namespace vostrelka
