/*
 * Gives the nodes of the display tree their shared behaviour: a local transform, conversion
 * between coordinate spaces, tweening by property name and the upward path of events. The
 * transform fields are turned into a matrix afresh on each call, so no setter has a cache to
 * refresh. getTransformationMatrix() chains those matrices along the parent links, while sizes,
 * pivot alignment and the basic hit test go through getBounds(), which subclasses define.
 */
#include "platform/display/display_object.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/display/display_object_container.h"
#include "platform/display/stage.h"

namespace disp {

DisplayObject::DisplayObject() = default;
DisplayObject::~DisplayObject() = default;

namespace {
// fmod keeps the sign and leaves an angle between -2pi and 2pi, so one correction by a full turn
// is enough: 3pi/2 becomes -pi/2. Infinity and NaN become 0.
double normalizeAngle(double a) {
  if (!std::isfinite(a)) return 0;
  constexpr double pi = std::numbers::pi;
  a = std::fmod(a, 2 * pi);
  if (a < -pi) a += 2 * pi;
  if (a > pi) a -= 2 * pi;
  return a;
}
}  // namespace

void DisplayObject::setRotation(double v) { rotation_ = normalizeAngle(v); }
void DisplayObject::setSkewX(double v) { skewX_ = normalizeAngle(v); }
void DisplayObject::setSkewY(double v) { skewY_ = normalizeAngle(v); }
void DisplayObject::setAlpha(double v) {
  // NaN would fail both comparisons below and be stored as it is.
  if (std::isnan(v)) v = 0;
  alpha_ = v < 0 ? 0 : (v > 1 ? 1 : v);
}

double DisplayObject::width() const { return getBounds(parent_).width; }
double DisplayObject::height() const { return getBounds(parent_).height; }

void DisplayObject::setWidth(double v) {
  // The unscaled width along the x axis decides the new scale.
  double oldScale = scaleX_;
  // Measuring at scale 1 lets an object collapsed to scale 0 regain a size. One that measures 50
  // here and is asked for 200 gets scale 4.
  scaleX_ = 1;
  double w = width();
  scaleX_ = w != 0 ? v / w : oldScale;
}

void DisplayObject::setHeight(double v) {
  double oldScale = scaleY_;
  scaleY_ = 1;
  double h = height();
  scaleY_ = h != 0 ? v / h : oldScale;
}

DisplayObject* DisplayObject::root() {
  DisplayObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

Stage* DisplayObject::stage() { return root()->asStage(); }

bool DisplayObject::heardInSubtree(std::string_view type) {
  if (hasEventListener(type)) return true;
  DisplayObjectContainer* c = asContainer();
  if (!c) return false;
  for (const auto& child : c->children())
    if (child->heardInSubtree(type)) return true;
  return false;
}

void DisplayObject::removeFromParent(bool dispose) {
  if (parent_) {
    // This may drop the last owner of the object, which then dies with the returned pointer, so no
    // member may be touched afterwards.
    parent_->removeChild(this, dispose);
  } else if (dispose) {
    this->dispose();
  }
}

void DisplayObject::dispose() { removeEventListeners(); }

Matrix DisplayObject::transformationMatrix() const {
  Matrix m;
  if (skewX_ == 0 && skewY_ == 0) {
    if (rotation_ == 0) {
      // (x, y) is where the pivot lands: with scaleX 2, pivotX 10 and x 100, tx is 80 and local x
      // 10 maps to 100.
      m = Matrix(scaleX_, 0, 0, scaleY_, x_ - pivotX_ * scaleX_, y_ - pivotY_ * scaleY_);
      return m;
    }
    double cs = std::cos(rotation_), sn = std::sin(rotation_);
    m.a = scaleX_ * cs;
    m.b = scaleX_ * sn;
    m.c = -scaleY_ * sn;
    m.d = scaleY_ * cs;
  } else {
    // scale, then skew (x axis turned by skewY, y axis by skewX), then rotation
    double a = scaleX_ * std::cos(skewY_), b = scaleX_ * std::sin(skewY_);
    double c = -scaleY_ * std::sin(skewX_), d = scaleY_ * std::cos(skewX_);
    m = Matrix(a, b, c, d, 0, 0);
    if (rotation_ != 0) m.rotate(rotation_);
  }
  // Must follow the rotation, since the pivot is carried through the final a, b, c and d.
  m.tx = x_ - pivotX_ * m.a - pivotY_ * m.c;
  m.ty = y_ - pivotX_ * m.b - pivotY_ * m.d;
  return m;
}

Matrix DisplayObject::getTransformationMatrix(const DisplayObject* targetSpace) const {
  if (targetSpace == this) return Matrix();
  if (targetSpace == parent_ && targetSpace) return transformationMatrix();

  // local -> common ancestor (or the root when targetSpace is null)
  std::vector<const DisplayObject*> mine;
  for (const DisplayObject* o = this; o; o = o->parent_) mine.push_back(o);
  const DisplayObject* common = nullptr;
  if (targetSpace) {
    // Climbing from the target, the first node also in `mine` is the nearest common ancestor. The
    // break leaves just the inner loop; `!common` ends the outer one.
    for (const DisplayObject* t = targetSpace; t && !common; t = t->parent_)
      for (auto* o : mine)
        if (o == t) { common = t; break; }
    if (!common) return Matrix();  // different trees: no relation
  }
  Matrix m;
  // With a null target the walk takes in the root's own matrix too.
  for (const DisplayObject* o = this; o != common && o; o = o->parent_) m.concat(o->transformationMatrix());
  if (!targetSpace) return m;
  Matrix t;  // targetSpace -> common
  for (const DisplayObject* o = targetSpace; o != common; o = o->parent_) t.concat(o->transformationMatrix());
  // Inverted, t leads from the ancestor down to the target. For siblings merely moved to x 30
  // (this) and x 10 (target), the origin maps to 30, then to 20.
  t.invert();
  m.concat(t);
  return m;
}

Point DisplayObject::localToGlobal(const Point& p) const { return getTransformationMatrix(nullptr).transform(p); }

Point DisplayObject::globalToLocal(const Point& p) const {
  return getTransformationMatrix(nullptr).inverted().transform(p);
}

DisplayObject* DisplayObject::hitTest(const Point& local, bool forTouch) {
  if (forTouch && (!visible_ || !touchable_)) return nullptr;
  return getBounds(this).contains(local) ? this : nullptr;
}

// x and y stay as they are, so the picture shifts when the pivot changes. Unrecognised words
// centre.
void DisplayObject::alignPivot(std::string_view hAlign, std::string_view vAlign) {
  Rectangle b = getBounds(this);
  if (hAlign == "left") pivotX_ = b.x;
  else if (hAlign == "right") pivotX_ = b.x + b.width;
  else pivotX_ = b.x + b.width / 2;
  if (vAlign == "top") pivotY_ = b.y;
  else if (vAlign == "bottom") pivotY_ = b.y + b.height;
  else pivotY_ = b.y + b.height / 2;
}

bool DisplayObject::getTweenProperty(std::string_view n, double& out) {
  if (n == "x") out = x_;
  else if (n == "y") out = y_;
  else if (n == "scaleX") out = scaleX_;
  else if (n == "scaleY") out = scaleY_;
  else if (n == "rotation") out = rotation_;
  else if (n == "alpha") out = alpha_;
  else if (n == "pivotX") out = pivotX_;
  else if (n == "pivotY") out = pivotY_;
  else if (n == "skewX") out = skewX_;
  else if (n == "skewY") out = skewY_;
  else if (n == "width") out = width();
  else if (n == "height") out = height();
  else return Tweenable::getTweenProperty(n, out);
  return true;
}

bool DisplayObject::setTweenProperty(std::string_view n, double v) {
  if (n == "x") x_ = v;
  else if (n == "y") y_ = v;
  else if (n == "scaleX") scaleX_ = v;
  else if (n == "scaleY") scaleY_ = v;
  else if (n == "rotation") setRotation(v);
  else if (n == "alpha") setAlpha(v);
  else if (n == "pivotX") pivotX_ = v;
  else if (n == "pivotY") pivotY_ = v;
  else if (n == "skewX") setSkewX(v);
  else if (n == "skewY") setSkewY(v);
  else if (n == "width") setWidth(v);
  else if (n == "height") setHeight(v);
  else return Tweenable::setTweenProperty(n, v);
  return true;
}

EventDispatcher* DisplayObject::bubbleParent() const { return parent_; }

std::shared_ptr<void> DisplayObject::keepAlive() {
  // lock() gives null for an object no shared pointer owns, where shared_from_this() would throw.
  std::shared_ptr<DisplayObject> self = weak_from_this().lock();
  return self;
}

void DisplayObject::broadcastEvent(Event& event) { dispatchEvent(event); }

void DisplayObject::broadcastEventWith(std::string type, val::Value data) {
  // Not bubbling, since a broadcast already visits the descendants one by one.
  Event e(std::move(type), false, std::move(data));
  broadcastEvent(e);
}

}  // namespace disp
