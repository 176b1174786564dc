/*
 * Shows a local HTML page in a rectangle of the screen: litehtml parses and lays it out, cairo
 * paints it into a memory surface, and SDL copies that into a texture drawn on the view's render
 * layer. Impl holds all the state and is also the container litehtml calls back for fonts,
 * measuring, painting and link clicks. A requested address waits until the next frame callback
 * loads it, so a load never runs inside loadURL or a tap. The viewport, touches and the texture
 * are in device pixels, while layout, scroll and litehtml's rectangles are in page pixels, with
 * zoom as the factor between them. Changes set a dirty flag, and the page is repainted only when
 * that is set. Once released, a view shows and loads nothing more.
 */
#include "platform/runtime/web_view.h"

#include <SDL2/SDL.h>
#include <cairo.h>
#include <litehtml/litehtml.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/runtime/listener_list.h"
#include "platform/runtime/render_thread.h"
#include "platform/runtime/trace.h"

namespace fs = std::filesystem;

namespace rt {
namespace {

// Pages larger than this are refused (they are short local documents).
constexpr size_t kMaxPageBytes = 1 << 20;
// A finger that moves further than this (device pixels) scrolls, not taps.
constexpr double kTapSlop = 12;
constexpr const char* kFontFamily = "Quicksand";

// The default look of HTML elements; pages style themselves on top of it.
constexpr const char* kMasterCss = R"(
html, body, div, p, h1, h2, h3, h4, h5, h6, ul, ol, dl, dt, dd, blockquote, pre, address,
header, footer, section, article, nav, main, aside, center, hr, form, fieldset, table caption { display: block; }
head, script, style, title, link, meta, noscript, template, iframe, object, embed { display: none; }
li { display: list-item; }
table { display: table; } tr { display: table-row; } td, th { display: table-cell; }
body { margin: 8px; color: #000000; font-size: 16px; }
h1 { font-size: 2em; margin: 0.67em 0; font-weight: bold; }
h2 { font-size: 1.5em; margin: 0.83em 0; font-weight: bold; }
h3 { font-size: 1.17em; margin: 1em 0; font-weight: bold; }
h4, h5, h6 { margin: 1.33em 0; font-weight: bold; }
p, ul, ol, dl, blockquote, pre { margin: 1em 0; }
ul, ol { padding-left: 40px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
b, strong, th { font-weight: bold; }
i, em { font-style: italic; }
a { color: #0645ad; text-decoration: underline; }
hr { border-top: 1px solid #999999; margin: 0.5em 0; }
br { display: block; }
)";

// What a litehtml font handle points to. It owns one reference to the cairo font and gives it back
// when destroyed; the sizes are whole page pixels.
struct Font {
  cairo_scaled_font_t* scaled = nullptr;
  bool underline = false;
  bool strike = false;
  int ascent = 0, descent = 0, height = 0;
  ~Font() {
    if (scaled) cairo_scaled_font_destroy(scaled);
  }
};

void setColour(cairo_t* cr, const litehtml::web_color& c) {
  cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
}

// Whether `s` is well-formed UTF-8 (no overlong forms, no surrogates).
bool validUtf8(std::string_view s) {
  // The loop steps by whole sequences, so i always stands on a lead byte. Empty text passes.
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte tells how many continuation bytes follow; -1 marks a byte that cannot start a
    // sequence, such as a stray continuation byte.
    const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    // The last byte of the sequence must lie inside the text, so a page cut off in the middle of a
    // character is refused before anything past the end is read.
    if (extra < 0 || i + extra >= s.size()) return false;
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
    // extra bytes. For C3 A9 this gives 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
    std::uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      const auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // Smallest code point that needs each length. C0 80 decodes to 0, below 0x80, and is refused
    // as overlong.
    static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

// A bundle-relative path for a page address, or nullopt (with `why`).
std::optional<std::string> bundleRelative(const fs::path& bundle, std::string_view url, std::string& why) {
  std::string_view rest = url;
  // A query or fragment is no part of the file name: "help/a.html#top" becomes "help/a.html".
  if (auto cut = rest.find_first_of("?#"); cut != std::string_view::npos) rest = rest.substr(0, cut);
  auto lower = [](std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
  };
  if (lower(rest.substr(0, 7)) == "file://") {
    fs::path abs(std::string(rest.substr(7)));
    if (!abs.is_absolute()) {
      why = "not an absolute file address";
      return std::nullopt;
    }
    std::error_code ec;
    // Both paths are resolved first, so that symbolic links and ".." parts are gone before they
    // are compared by name.
    fs::path real = fs::weakly_canonical(abs, ec);
    fs::path root = fs::weakly_canonical(bundle, ec);
    fs::path rel = real.lexically_relative(root);
    // A relative path that starts with ".." leads out of the bundle; an empty one means the two
    // paths have no common root.
    if (ec || rel.empty() || *rel.begin() == "..") {
      why = "outside the bundle";
      return std::nullopt;
    }
    return rel.string();
  }
  auto colon = rest.find(':');
  auto slash = rest.find('/');
  if (colon != std::string_view::npos && (slash == std::string_view::npos || colon < slash)) {
    why = "only pages of the bundle are shown (no network)";
    return std::nullopt;
  }
  return std::string(rest);
}

}  // namespace

// ------------------------------------------------------------------ container

struct StageWebView::Impl final : litehtml::document_container {
  StageWebView* self = nullptr;
  Runtime* runtime = nullptr;
  Token layerToken = 0, hookToken = 0, frameToken = 0, shutdownToken = 0;
  ListenerList<WebViewEvent> listeners;
  bool shown = false, disposed = false;
  ViewPort viewPort;
  double zoom = 1;

  litehtml::context context;
  litehtml::document::ptr document;
  // Owns the fonts behind litehtml's handles. Each is allocated on its own, so its address stays
  // valid when the vector grows.
  std::vector<std::unique_ptr<Font>> fonts;
  // `location` is the address as it was requested; `base` is the folder of that page within the
  // bundle, against which relative links are resolved.
  std::string location, base;
  std::optional<std::string> pendingLoad;  // address to load at the next frame
  // Width in page pixels of the last layout; 0 forces a new one, as layout() never asks for less
  // than 1.
  int layoutWidth = 0;
  // Page pixels hidden above the top edge of the view, kept between 0 and maxScroll().
  double scroll = 0;

  // Drawing
  cairo_surface_t* surface = nullptr;
  SDL_Texture* texture = nullptr;
  int texW = 0, texH = 0;
  bool dirty = true;
  // The clip rectangles in force, innermost last; beginDraw() intersects them all.
  std::vector<litehtml::position> clips;

  // Touch
  bool tracking = false, scrolling = false;
  double downX = 0, downY = 0, downScroll = 0;
  std::string clicked;  // the anchor litehtml reported during a tap

  ~Impl() { releaseDrawing(); }

  // ---- page
  int dispatching = 0;  // a listener may destroy the view meanwhile
  // The counter goes up and down rather than being a flag, because a listener may cause another
  // event to be sent before it returns.
  void send(WebViewEvent& e) {
    ++dispatching;
    listeners.dispatch(e.type, e);
    --dispatching;
  }

  // Only the latest request counts: a second one before the next frame replaces the first.
  void requestLoad(std::string_view url) {
    pendingLoad = std::string(url);
  }

  void loadNow(const std::string& url) {
    std::string why;
    auto rel = bundleRelative(runtime->bundleDir(), url, why);
    std::optional<std::vector<std::uint8_t>> bytes;
    // A page the runtime could not read has had its line, naming the file.
    bool told = false;
    if (rel) {
      bytes = runtime->readBundleFile(*rel);
      told = !bytes;
      // Exactly 1048576 bytes still pass; one more drops the bytes and takes the error path below.
      if (bytes && bytes->size() > kMaxPageBytes) {
        why = "page too large";
        bytes.reset();
      }
    }
    if (!bytes) {
      if (!told) tracef("[StageWebView] refused '", url, "': ", why);
      WebViewEvent e{ERROR, url, false};
      send(e);
      return;
    }
    std::string html(bytes->begin(), bytes->end());
    // From here on the old page is given up. A refused address returned above, so it leaves the
    // earlier page and `location` as they were.
    fonts.clear();
    location = url;
    base = fs::path(*rel).parent_path().string();
    // The new document has not been laid out yet, even if the view is as wide as before; without
    // this reset layout() would skip render() and the height would be missing.
    layoutWidth = 0;
    scroll = 0;
    // A page that is not text, or that lays out to nothing, leaves the view
    // empty; the owner still gets "complete" and shows its own frame.
    const char* unusable = nullptr;
    if (!validUtf8(html)) {
      unusable = "not UTF-8 text";
    } else {
      document = litehtml::document::createFromUTF8(html.c_str(), this, &context);
      layout();
      if (!document) unusable = "not HTML";
      else if (document->height() <= 0 || !hasVisibleText()) unusable = "nothing to show";
    }
    if (unusable) {
      tracef("[StageWebView] page '", url, "' cannot be laid out (", unusable, "); the view stays empty");
      document.reset();
    }
    // Sent last, when the state is complete, because a listener may ask for another page or
    // destroy the view.
    WebViewEvent e{COMPLETE, url, false};
    send(e);
  }

  // Fits the page to the viewport. An 800 pixel wide view at zoom 2 gives a 400 pixel wide page;
  // render() runs only if that width has changed.
  void layout() {
    if (!document) return;
    int w = std::max(1, static_cast<int>(viewPort.width / zoom));
    if (w != layoutWidth) {
      document->render(w);
      layoutWidth = w;
    }
    // A new width or view height can make the page end earlier, so the old scroll position may now
    // be past the end.
    scroll = std::clamp(scroll, 0.0, maxScroll());
    dirty = true;
  }

  std::string bodyText() const {
    std::string out;
    if (document && document->root())
      if (auto body = document->root()->select_one(std::string("body"))) body->get_text(out);
    return out;
  }
  // White space alone does not count as text, so a body of blanks or line breaks is treated as
  // nothing to show.
  bool hasVisibleText() const {
    const std::string text = bodyText();
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return !std::isspace(c); });
  }

  double viewHeightCss() const { return viewPort.height / zoom; }
  // A page 1000 high in a view of 600 device pixels at zoom 2 shows 300 of its pixels and can
  // scroll by 700. A page that fits gives 0.
  double maxScroll() const {
    if (!document) return 0;
    return std::max(0.0, document->height() - viewHeightCss());
  }

  // A link's address resolved against the page: bundle-relative pages stay
  // relative, others (web addresses, other schemes) are handed on as they are.
  std::string resolve(const std::string& href) const {
    // An empty or fragment-only link yields the current address, which navigate() recognises as a
    // jump within the page.
    if (href.empty() || href[0] == '#') return location;
    auto colon = href.find(':');
    auto slash = href.find('/');
    if (colon != std::string::npos && (slash == std::string::npos || colon < slash)) return href;
    // A leading slash means the root of the bundle: "/a.html" becomes "a.html".
    if (href[0] == '/') return href.substr(1);
    // With base "help", "../index.html" becomes "index.html" and "more.html" becomes
    // "help/more.html".
    fs::path joined = (fs::path(base) / href).lexically_normal();
    return joined.string();
  }

  // A tap on a link: the owner may cancel it; otherwise the linked page loads.
  void navigate(const std::string& href) {
    std::string target = resolve(href);
    if (target == location) return;  // a jump within the page
    WebViewEvent e{LOCATION_CHANGING, target, true};
    send(e);
    // The listener may have disposed of or destroyed the view. In the second case the destructor
    // keeps this Impl alive until a posted task, so `disposed` can still be read here.
    if (e.isDefaultPrevented() || disposed) return;
    WebViewEvent changed{LOCATION_CHANGE, target, false};
    send(changed);
    if (!disposed) requestLoad(target);
  }

  // ---- frames
  void onFrame() {
    if (disposed) return;
    if (pendingLoad) {
      // The request is taken out before loading, so that an address a listener asks for during
      // loadNow() is kept for the next frame and not wiped.
      std::string url = std::move(*pendingLoad);
      pendingLoad.reset();
      loadNow(url);
    }
  }

  void onInput(NativeEvent& e) {
    // Without a page the view takes no input, and events go on to whatever lies below.
    if (!shown || !document) return;
    const bool inside = e.x >= viewPort.x && e.y >= viewPort.y && e.x < viewPort.x + viewPort.width &&
                        e.y < viewPort.y + viewPort.height;
    if (e.type == "mouseDown") {
      if (inside) e.stopPropagation();
    } else if (e.type == "touchBegin") {
      if (!inside) return;
      tracking = true;
      scrolling = false;
      downX = e.x;
      downY = e.y;
      // Moves are measured from the start of the touch, not from the last event, so rounding does
      // not add up while the finger drags.
      downScroll = scroll;
      e.stopPropagation();
    } else if (e.type == "touchMove") {
      // A drag that began inside goes on when the finger leaves the view; one that began outside
      // is left to others.
      if (!tracking) return;
      // Once past the slop the touch stays a scroll, even if the finger comes back to where it
      // started, so its end does not open a link.
      if (!scrolling && std::hypot(e.x - downX, e.y - downY) > kTapSlop) scrolling = true;
      // The page follows the finger: moving up by 40 device pixels at zoom 2 raises the scroll by
      // 20.
      if (scrolling) setScroll(downScroll - (e.y - downY) / zoom);
      e.stopPropagation();
    } else if (e.type == "touchEnd") {
      if (!tracking) return;
      tracking = false;
      e.stopPropagation();
      if (!scrolling) tap(e.x, e.y);
    }
  }

  void tap(double x, double y) {
    // Turns a screen point into a page point. With the view at (100, 50), zoom 2 and scroll 30, a
    // tap at (140, 90) lands on (20, 50).
    int dx = static_cast<int>((x - viewPort.x) / zoom);
    int dy = static_cast<int>((y - viewPort.y) / zoom + scroll);
    litehtml::position::vector redraw;
    clicked.clear();
    document->on_lbutton_down(dx, dy, dx, dy, redraw);
    // litehtml reports a link through on_anchor_click() during this call. That only notes the
    // address, so that listeners run after litehtml has finished with the document.
    document->on_lbutton_up(dx, dy, dx, dy, redraw);
    if (!redraw.empty()) dirty = true;
    if (!clicked.empty()) {
      std::string href = clicked;
      clicked.clear();
      navigate(href);
    }
  }

  void setScroll(double y) {
    double v = std::clamp(y, 0.0, maxScroll());
    if (v != scroll) {
      scroll = v;
      dirty = true;
    }
  }

  // ---- drawing
  void releaseDrawing() {
    // The surface belongs to this side alone and goes at once; the texture is handed to the render
    // thread, with its pointer copied because the member is cleared right after.
    if (surface) cairo_surface_destroy(surface);
    surface = nullptr;
    if (texture)
      RenderThread::later(runtime ? runtime->renderer() : nullptr, [t = texture] { SDL_DestroyTexture(t); });
    texture = nullptr;
    texW = texH = 0;
  }

  void draw(SDL_Renderer* renderer) {
    if (!shown || !document || viewPort.width < 1 || viewPort.height < 1) return;
    // Rounded up so that a fractional viewport is fully covered: 300.4 gives 301.
    const int w = static_cast<int>(std::ceil(viewPort.width)), h = static_cast<int>(std::ceil(viewPort.height));
    // A viewport that only moves keeps its texture; a new size in whole pixels needs a new pair.
    if (!texture || texW != w || texH != h) {
      releaseDrawing();
      surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
      texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
      if (!texture || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        tracef("[StageWebView] cannot make a ", w, "x", h, " texture");
        // Drops whichever half was made. The sizes go back to 0 and the next draw tries again.
        releaseDrawing();
        return;
      }
      texW = w;
      texH = h;
      dirty = true;
    }
    if (dirty) {
      paint();
      // cairo may still hold back drawing; the pixels may be read directly only after a flush.
      cairo_surface_flush(surface);
      // Both formats are 32-bit ARGB words in native byte order, so the rows are copied without
      // conversion. The stride comes from cairo, which may pad a row.
      SDL_UpdateTexture(texture, nullptr, cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface));
      dirty = false;
    }
    SDL_Rect dst{static_cast<int>(std::lround(viewPort.x)), static_cast<int>(std::lround(viewPort.y)), w, h};
    SDL_RenderCopy(renderer, texture, nullptr, &dst);
  }

  void paint() {
    cairo_t* cr = cairo_create(surface);
    // The white ground makes every pixel opaque, so cairo's premultiplied alpha needs no
    // conversion for SDL.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, zoom, zoom);
    // The part of the page in view, in page pixels. The extra row covers the fraction cut off the
    // scroll position.
    litehtml::position clip(0, static_cast<int>(scroll), layoutWidth, static_cast<int>(std::ceil(viewHeightCss())) + 1);
    // Scrolling moves the picture by whole page pixels, matching the clip: a scroll of 30.7 uses
    // 30 in both.
    cairo_translate(cr, 0, -std::floor(scroll));
    document->draw(reinterpret_cast<litehtml::uint_ptr>(cr), 0, 0, &clip);
    cairo_destroy(cr);
  }

  // Applies the clip rectangles litehtml has set (it gives no context with them).
  void beginDraw(cairo_t* cr) {
    // Opens a saved state that each caller must close with cairo_restore(); otherwise its clip
    // would carry over into the next element drawn.
    cairo_save(cr);
    for (const auto& c : clips) {
      cairo_rectangle(cr, c.x, c.y, c.width, c.height);
      cairo_clip(cr);
    }
  }

  // ---- litehtml::document_container
  litehtml::uint_ptr create_font(const litehtml::tchar_t*, int size, int weight, litehtml::font_style italic,
                                 unsigned int decoration, litehtml::font_metrics* fm) override {
    // One family for every page: the game's rounded, child-friendly face.
    cairo_font_face_t* face = cairo_toy_font_face_create(
        kFontFamily, italic == litehtml::fontStyleItalic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
        weight >= 600 ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_matrix_t fontMatrix, ctm;
    // The font is measured at its page size with no zoom, because litehtml lays out in page
    // pixels.
    cairo_matrix_init_scale(&fontMatrix, size, size);
    cairo_matrix_init_identity(&ctm);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    // Advances stay unrounded, so text widths keep their proportions when the page is drawn at
    // another zoom.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    auto font = std::make_unique<Font>();
    font->scaled = cairo_scaled_font_create(face, &fontMatrix, &ctm, options);
    // The scaled font keeps what it needs from the options and the face, so both are given back
    // here.
    cairo_font_options_destroy(options);
    cairo_font_face_destroy(face);
    cairo_font_extents_t fe;
    cairo_scaled_font_extents(font->scaled, &fe);
    cairo_text_extents_t xe;
    cairo_scaled_font_text_extents(font->scaled, "x", &xe);
    // Rounded up so that no glyph is cut: 12.3 and 4.1 become 13 and 5, a line height of 18.
    font->ascent = static_cast<int>(std::ceil(fe.ascent));
    font->descent = static_cast<int>(std::ceil(fe.descent));
    font->height = font->ascent + font->descent;
    font->underline = (decoration & litehtml::font_decoration_underline) != 0;
    font->strike = (decoration & litehtml::font_decoration_linethrough) != 0;
    if (fm) {
      fm->ascent = font->ascent;
      fm->descent = font->descent;
      fm->height = font->height;
      // The bearing is negative for a glyph that rises above the baseline, hence the sign change.
      fm->x_height = static_cast<int>(std::ceil(-xe.y_bearing));
      // Spaces paint nothing unless a line runs under or through them; without this the line would
      // break between words.
      fm->draw_spaces = font->underline || font->strike;
    }
    fonts.push_back(std::move(font));
    return reinterpret_cast<litehtml::uint_ptr>(fonts.back().get());
  }

  void delete_font(litehtml::uint_ptr h) override {
    auto* f = reinterpret_cast<Font*>(h);
    std::erase_if(fonts, [&](const auto& p) { return p.get() == f; });
  }

  int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr h) override {
    auto* f = reinterpret_cast<Font*>(h);
    if (!f || !text) return 0;
    cairo_text_extents_t te;
    cairo_scaled_font_text_extents(f->scaled, text, &te);
    // Rounded up so that the box litehtml reserves is never narrower than the text.
    return static_cast<int>(std::ceil(te.x_advance));
  }

  void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr h,
                 litehtml::web_color color, const litehtml::position& pos) override {
    auto* cr = reinterpret_cast<cairo_t*>(hdc);
    auto* f = reinterpret_cast<Font*>(h);
    if (!cr || !f || !text) return;
    beginDraw(cr);
    cairo_set_scaled_font(cr, f->scaled);
    setColour(cr, color);
    // litehtml gives the top left corner, while cairo starts text at the baseline, one ascent
    // lower.
    cairo_move_to(cr, pos.x, pos.y + f->ascent);
    cairo_show_text(cr, text);
    if (f->underline || f->strike) {
      int w = text_width(text, h);
      // For a box at y 100 with an ascent of 20, an underline lies at 122 and a strike-through at
      // 113.
      double y = f->underline ? pos.y + f->ascent + 2 : pos.y + f->ascent * 0.65;
      cairo_rectangle(cr, pos.x, y, w, 1);
      cairo_fill(cr);
    }
    cairo_restore(cr);
  }

  // Multiplied before dividing, to keep precision in whole numbers: 12 pt gives 1152 / 72 = 16 px.
  int pt_to_px(int pt) const override { return pt * 96 / 72; }
  int get_default_font_size() const override { return 16; }
  const litehtml::tchar_t* get_default_font_name() const override { return kFontFamily; }

  void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override {
    auto* cr = reinterpret_cast<cairo_t*>(hdc);
    beginDraw(cr);
    setColour(cr, marker.color);
    const auto& p = marker.pos;
    if (marker.marker_type == litehtml::list_style_type_square) {
      cairo_rectangle(cr, p.x, p.y, p.width, p.height);
    } else {
      cairo_arc(cr, p.x + p.width / 2.0, p.y + p.height / 2.0, std::min(p.width, p.height) / 2.0, 0, 2 * M_PI);
    }
    if (marker.marker_type == litehtml::list_style_type_circle) {
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    } else {
      cairo_fill(cr);
    }
    cairo_restore(cr);
  }

  // Pictures are not fetched: they keep no room and draw nothing.
  void load_image(const litehtml::tchar_t*, const litehtml::tchar_t*, bool) override {}
  void get_image_size(const litehtml::tchar_t*, const litehtml::tchar_t*, litehtml::size& sz) override {
    sz.width = sz.height = 0;
  }

  void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override {
    if (bg.color.alpha == 0) return;
    auto* cr = reinterpret_cast<cairo_t*>(hdc);
    beginDraw(cr);
    setColour(cr, bg.color);
    cairo_rectangle(cr, bg.clip_box.x, bg.clip_box.y, bg.clip_box.width, bg.clip_box.height);
    cairo_fill(cr);
    cairo_restore(cr);
  }

  void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& b, const litehtml::position& p, bool) override {
    auto* cr = reinterpret_cast<cairo_t*>(hdc);
    beginDraw(cr);
    // Paints one edge as a filled bar inside the border box. The left and right bars come last, so
    // they cover the corners.
    auto side = [&](const litehtml::border& s, double x, double y, double w, double h) {
      if (s.width <= 0 || s.style == litehtml::border_style_none || s.style == litehtml::border_style_hidden) return;
      setColour(cr, s.color);
      cairo_rectangle(cr, x, y, w, h);
      cairo_fill(cr);
    };
    side(b.top, p.x, p.y, p.width, b.top.width);
    side(b.bottom, p.x, p.y + p.height - b.bottom.width, p.width, b.bottom.width);
    side(b.left, p.x, p.y, b.left.width, p.height);
    side(b.right, p.x + p.width - b.right.width, p.y, b.right.width, p.height);
    cairo_restore(cr);
  }

  void set_caption(const litehtml::tchar_t*) override {}
  void set_base_url(const litehtml::tchar_t*) override {}
  void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
  void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr&) override {
    clicked = url ? url : "";
    // An empty link must still count as a hit, since tap() takes an empty string as no link at
    // all; "#" resolves to the current page.
    if (clicked.empty()) clicked = "#";
  }
  void set_cursor(const litehtml::tchar_t*) override {}
  void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override {
    if (tt == litehtml::text_transform_uppercase)
      std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    else if (tt == litehtml::text_transform_lowercase)
      std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  }
  // Style sheets are not fetched: pages carry their own <style>.
  void import_css(litehtml::tstring& text, const litehtml::tstring&, litehtml::tstring&) override { text.clear(); }
  void set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool, bool) override {
    clips.push_back(pos);
  }
  void del_clip() override {
    if (!clips.empty()) clips.pop_back();
  }
  void get_client_rect(litehtml::position& client) const override {
    // The same width as in layout(), and at least 1 by 1, so that a viewport not yet set still
    // gives litehtml a usable size.
    client = litehtml::position(0, 0, std::max(1, static_cast<int>(viewPort.width / zoom)),
                                std::max(1, static_cast<int>(viewHeightCss())));
  }
  std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                                                    const std::shared_ptr<litehtml::document>&) override {
    // Null tells litehtml to make its own element for the tag.
    return nullptr;
  }
  void get_media_features(litehtml::media_features& media) const override {
    litehtml::position client;
    get_client_rect(client);
    media.type = litehtml::media_type_screen;
    media.width = client.width;
    media.height = client.height;
    media.device_width = runtime ? runtime->screenWidth() : client.width;
    media.device_height = runtime ? runtime->screenHeight() : client.height;
    media.color = 8;
    media.monochrome = 0;
    media.color_index = 256;
    // 96 dots per inch is the CSS reference, so zoom 2 reports 192.
    media.resolution = static_cast<int>(96 * zoom);
  }
  void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
    language = "en";
    culture = "";
  }

  // ---- lifetime
  void release() {
    disposed = true;
    shown = false;
    if (runtime) {
      runtime->removeRenderLayer(layerToken);
      runtime->removeInputHook(hookToken);
      runtime->removeFrame(frameToken);
      runtime->removeShutdownHook(shutdownToken);
    }
    runtime = nullptr;
    listeners.clear();
    pendingLoad.reset();
    // The document goes before the fonts, because on its way out it hands its font handles back
    // through delete_font().
    document.reset();
    fonts.clear();
    releaseDrawing();
  }
};

// ------------------------------------------------------------------ view

StageWebView::StageWebView(Runtime& runtime) : impl_(std::make_unique<Impl>()) {
  Impl* m = impl_.get();
  m->self = this;
  m->runtime = &runtime;
  m->context.load_master_stylesheet(kMasterCss);
  // The starting zoom is a whole number of at least 1: 264 dpi gives 2, 326 dpi gives 2.47 and so
  // 2, and 96 dpi gives 1.
  m->zoom = std::max(1.0, std::round(runtime.device().screenDPI / 132.0));
  // The callbacks hold a bare pointer to Impl, so release() must remove them before Impl goes.
  m->layerToken = runtime.addRenderLayer(LAYER_WEB_VIEW, [m](SDL_Renderer* r) { m->draw(r); });
  m->hookToken = runtime.addInputHook(LAYER_WEB_VIEW, [m](NativeEvent& e) { m->onInput(e); });
  m->frameToken = runtime.onFrame([m](double) { m->onFrame(); });
  m->shutdownToken = runtime.addShutdownHook([m] {
    // The runtime is going: its lists go with it.
    m->layerToken = m->hookToken = m->frameToken = m->shutdownToken = 0;
    m->release();
  });
}

StageWebView::~StageWebView() {
  // Fetched first because Impl::release() clears the pointer.
  Runtime* runtime = impl_->runtime;
  impl_->release();
  // Destroyed by one of its own listeners: the dispatch still runs on the
  // state, which goes at the next frame (it sends nothing more).
  if (impl_->dispatching > 0 && runtime) {
    // This is the unique_ptr's release(), which gives up ownership, not Impl::release() called
    // above. The empty task holds the last reference, and Impl is destroyed with it.
    std::shared_ptr<Impl> later(impl_.release());
    runtime->post([later] {});
  }
}

void StageWebView::setShown(bool shown) {
  if (impl_->disposed) return;
  impl_->shown = shown;
  // Ends a touch in progress; otherwise a finger still down when the view is shown again would
  // scroll from its old starting point.
  if (!shown) impl_->tracking = false;
}
bool StageWebView::shown() const { return impl_->shown; }

void StageWebView::setViewPort(const ViewPort& viewPort) {
  Impl& m = *impl_;
  m.viewPort = viewPort;
  // Moving the view or changing only its height does not lay the page out anew, but the scroll is
  // clamped and the picture repainted.
  m.layout();
}
const StageWebView::ViewPort& StageWebView::viewPort() const { return impl_->viewPort; }

void StageWebView::setZoom(double zoom) {
  Impl& m = *impl_;
  // Written as a negated range so that NaN is refused too, since each comparison with it is false.
  // The limits themselves are excluded.
  if (!(zoom > 0.1 && zoom < 16)) return;
  m.zoom = zoom;
  m.layoutWidth = 0;
  m.layout();
}
double StageWebView::zoom() const { return impl_->zoom; }

void StageWebView::loadURL(std::string_view url) {
  if (impl_->disposed) return;
  impl_->requestLoad(url);
}

// Drops an address that is still waiting; a page already loaded stays.
void StageWebView::stop() { impl_->pendingLoad.reset(); }
void StageWebView::dispose() { impl_->release(); }

const std::string& StageWebView::location() const { return impl_->location; }
double StageWebView::scrollY() const { return impl_->scroll; }
double StageWebView::maxScrollY() const { return impl_->maxScroll(); }
double StageWebView::contentHeight() const { return impl_->document ? impl_->document->height() : 0; }
void StageWebView::setScrollY(double y) { impl_->setScroll(y); }

// Gives each link's box in device pixels, the reverse of the sum in tap(). With the view at y 50,
// zoom 2 and scroll 30, a link at page y 100 lies at 190. Links scrolled out of sight are listed
// too, with bounds outside the viewport.
std::vector<StageWebView::Link> StageWebView::links() const {
  const Impl& m = *impl_;
  std::vector<Link> out;
  if (!m.document || !m.document->root()) return out;
  for (const auto& el : m.document->root()->select_all(std::string("a[href]"))) {
    litehtml::position p = el->get_placement();
    Link l;
    l.href = el->get_attr("href", "");
    l.bounds = {m.viewPort.x + p.x * m.zoom, m.viewPort.y + (p.y - m.scroll) * m.zoom, p.width * m.zoom,
                p.height * m.zoom};
    out.push_back(std::move(l));
  }
  return out;
}

std::string StageWebView::text() const { return impl_->bodyText(); }

Token StageWebView::addEventListener(std::string type, std::function<void(WebViewEvent&)> fn) {
  return impl_->listeners.add(std::move(type), std::move(fn));
}
void StageWebView::removeEventListener(Token token) { impl_->listeners.remove(token); }

}  // namespace rt
