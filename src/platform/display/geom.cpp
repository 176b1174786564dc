/*
 * Lets a tween read and write a rectangle's four numbers by name; a name not matched here goes on
 * to Tweenable, whose result tells the caller whether it was known.
 */
#include "platform/display/geom.h"

namespace disp {

bool Rectangle::getTweenProperty(std::string_view name, double& out) {
  if (name == "x") out = x;
  else if (name == "y") out = y;
  else if (name == "width") out = width;
  else if (name == "height") out = height;
  else return Tweenable::getTweenProperty(name, out);
  return true;
}

bool Rectangle::setTweenProperty(std::string_view name, double v) {
  if (name == "x") x = v;
  else if (name == "y") y = v;
  else if (name == "width") width = v;
  else if (name == "height") height = v;
  else return Tweenable::setTweenProperty(name, v);
  return true;
}

}  // namespace disp
