#pragma once
// Points, rectangles and 2D affine matrices of the display kit.
//
// Matrices map a point (x, y) to (a*x + c*y + tx, b*x + d*y + ty). `concat(m)`
// appends m: the result first applies this matrix, then m.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "platform/display/tweenable.h"

namespace disp {

struct Point {
  double x = 0;
  double y = 0;
  Point() = default;
  Point(double px, double py) : x(px), y(py) {}
  double length() const { return std::sqrt(x * x + y * y); }
  bool operator==(const Point&) const = default;
};

// An axis-aligned rectangle. It is also tweenable ("x", "y", "width",
// "height") so that a clip rectangle can be animated in place.
class Rectangle : public Tweenable {
 public:
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  Rectangle() = default;
  Rectangle(double rx, double ry, double rw, double rh) : x(rx), y(ry), width(rw), height(rh) {}
  Rectangle(const Rectangle& o) : Tweenable(), x(o.x), y(o.y), width(o.width), height(o.height) {}
  Rectangle& operator=(const Rectangle& o) {
    x = o.x; y = o.y; width = o.width; height = o.height;
    return *this;
  }
  bool operator==(const Rectangle& o) const {
    return x == o.x && y == o.y && width == o.width && height == o.height;
  }

  double left() const { return x; }
  double top() const { return y; }
  double right() const { return x + width; }
  double bottom() const { return y + height; }
  bool isEmpty() const { return width <= 0 || height <= 0; }
  void setTo(double rx, double ry, double rw, double rh) { x = rx; y = ry; width = rw; height = rh; }
  // Left and top edges inclusive, right and bottom exclusive.
  bool contains(double px, double py) const {
    return px >= x && py >= y && px < x + width && py < y + height;
  }
  bool contains(const Point& p) const { return contains(p.x, p.y); }
  // The overlap; an empty rectangle (0 size) when they do not meet.
  Rectangle intersection(const Rectangle& o) const {
    double l = std::max(x, o.x), t = std::max(y, o.y);
    double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
    if (r <= l || b <= t) return Rectangle();
    return Rectangle(l, t, r - l, b - t);
  }
  bool intersects(const Rectangle& o) const { return !intersection(o).isEmpty(); }
  // The smallest rectangle holding both (an empty one does not count).
  Rectangle unionWith(const Rectangle& o) const {
    if (isEmpty()) return o;
    if (o.isEmpty()) return *this;
    double l = std::min(x, o.x), t = std::min(y, o.y);
    double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
    return Rectangle(l, t, r - l, b - t);
  }

  bool getTweenProperty(std::string_view name, double& out) override;
  bool setTweenProperty(std::string_view name, double v) override;
};

struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Matrix() = default;
  Matrix(double ma, double mb, double mc, double md, double mtx, double mty)
      : a(ma), b(mb), c(mc), d(md), tx(mtx), ty(mty) {}
  void identity() { *this = Matrix(); }
  bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }

  Point transform(double x, double y) const { return Point(a * x + c * y + tx, b * x + d * y + ty); }
  Point transform(const Point& p) const { return transform(p.x, p.y); }

  // this = this followed by m.
  void concat(const Matrix& m) {
    Matrix r(a * m.a + b * m.c, a * m.b + b * m.d, c * m.a + d * m.c, c * m.b + d * m.d,
             tx * m.a + ty * m.c + m.tx, tx * m.b + ty * m.d + m.ty);
    *this = r;
  }
  // this = m followed by this.
  void prepend(const Matrix& m) {
    Matrix r = m;
    r.concat(*this);
    *this = r;
  }
  void translate(double dx, double dy) { tx += dx; ty += dy; }
  void scale(double sx, double sy) { concat(Matrix(sx, 0, 0, sy, 0, 0)); }
  void rotate(double angle) {
    double cs = std::cos(angle), sn = std::sin(angle);
    concat(Matrix(cs, sn, -sn, cs, 0, 0));
  }
  double determinant() const { return a * d - b * c; }
  // A singular matrix inverts to one that maps everything to the origin's
  // image of the translation (no division by zero).
  void invert() {
    double det = determinant();
    if (det == 0) {
      *this = Matrix(0, 0, 0, 0, -tx, -ty);
      return;
    }
    Matrix r(d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det);
    *this = r;
  }
  Matrix inverted() const {
    Matrix m = *this;
    m.invert();
    return m;
  }
  // The axis-aligned bounds of a rectangle transformed by this matrix.
  Rectangle transformRect(const Rectangle& r) const {
    Point p[4] = {transform(r.x, r.y), transform(r.right(), r.y), transform(r.x, r.bottom()),
                  transform(r.right(), r.bottom())};
    double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
    for (auto& q : p) {
      l = std::min(l, q.x); t = std::min(t, q.y);
      rr = std::max(rr, q.x); bb = std::max(bb, q.y);
    }
    return Rectangle(l, t, rr - l, bb - t);
  }
};

}  // namespace disp
