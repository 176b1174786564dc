/*
 * Lets tweens read and write the extra fields of TweeningSprite and TweeningImage by name. Each
 * class has a table of names and member pointers, searched from the top by readField and
 * writeField. A name the table lacks goes on to the display base class, so one tween can mix these
 * fields with the built-in properties. A field missing from its table is therefore not reachable
 * through the table lookup.
 */
#include <cmath>
#include <cstdint>
#include <utility>

#include "game/utils/TweeningImage.h"
#include "game/utils/TweeningSprite.h"

namespace vostrelka {

namespace {

// One table per class: name -> field. Whole-number fields truncate what a
// tween writes, as an int field would.
template <typename T>
struct Field {
  std::string_view name;
  // One of the two pointers is set in each entry: i for a whole-number field, d for a fractional
  // one. The helpers test i first and use d without a check, so an entry with neither would
  // dereference a null member pointer.
  int T::*i = nullptr;
  double T::*d = nullptr;
};

template <typename T, std::size_t N>
bool readField(T& self, const Field<T> (&table)[N], std::string_view name, double& out) {
  for (const auto& f : table) {
    if (f.name != name) continue;
    // Whole numbers are widened, so a tween sees a double whichever kind of field it reads.
    out = f.i ? static_cast<double>(self.*(f.i)) : self.*(f.d);
    return true;
  }
  return false;
}

template <typename T, std::size_t N>
bool writeField(T& self, const Field<T> (&table)[N], std::string_view name, double value) {
  for (const auto& f : table) {
    if (f.name != name) continue;
    if (f.i) {
      // Truncation goes toward zero: 7.9 is stored as 7 and -7.9 as -7. NaN and infinities become
      // 0, because converting them to int is undefined.
      self.*(f.i) = std::isfinite(value) ? static_cast<int>(std::trunc(value)) : 0;
    } else {
      self.*(f.d) = value;
    }
    return true;
  }
  return false;
}

using S = TweeningSprite;
// Entries with a double field must pass nullptr for the int pointer first, as the initialisers
// follow the member order of Field.
const Field<S> SPRITE_FIELDS[] = {
    {"origX", &S::origX},           {"origY", &S::origY},           {"destX", &S::destX},
    {"destY", &S::destY},           {"destScaleX", &S::destScaleX}, {"destScaleY", &S::destScaleY},
    {"origWidth", &S::origWidth},   {"origHeight", &S::origHeight}, {"destWidth", &S::destWidth},
    {"destHeight", &S::destHeight}, {"destAlpha", nullptr, &S::destAlpha},
    {"destRotation", nullptr, &S::destRotation}, {"origRotation", nullptr, &S::origRotation},
};

using I = TweeningImage;
const Field<I> IMAGE_FIELDS[] = {
    {"origX", &I::origX},         {"origY", &I::origY},           {"destX", &I::destX},
    {"destY", &I::destY},         {"origWidth", &I::origWidth},   {"origHeight", &I::origHeight},
    {"destWidth", &I::destWidth}, {"destHeight", &I::destHeight}, {"destAlpha", nullptr, &I::destAlpha},
};

}  // namespace

bool TweeningSprite::getTweenProperty(std::string_view name, double& out) {
  // The base class is asked only when the table has no such name, so a table entry would win over
  // a base property of the same name.
  return readField(*this, SPRITE_FIELDS, name, out) || disp::Sprite::getTweenProperty(name, out);
}
bool TweeningSprite::setTweenProperty(std::string_view name, double value) {
  return writeField(*this, SPRITE_FIELDS, name, value) || disp::Sprite::setTweenProperty(name, value);
}
bool TweeningImage::getTweenProperty(std::string_view name, double& out) {
  return readField(*this, IMAGE_FIELDS, name, out) || disp::Image::getTweenProperty(name, out);
}
bool TweeningImage::setTweenProperty(std::string_view name, double value) {
  return writeField(*this, IMAGE_FIELDS, name, value) || disp::Image::setTweenProperty(name, value);
}

}  // namespace vostrelka
