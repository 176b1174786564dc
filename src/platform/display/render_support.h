#pragma once
// Draws display trees through an SDL_Renderer: keeps the model-view matrix,
// alpha, blend mode and clip stacks while a tree renders, and sends each
// quad through the cheapest call that shows it right:
// - one colour, axis-aligned: a plain copy of the texture region
//   (SDL_RenderCopyF, colour and alpha as the texture's modulation) or a
//   rectangle fill, on whole pixels;
// - one colour, mirrored or turned but not skewed: the rotating copy
//   (SDL_RenderCopyExF) on accelerated renderers; on the software renderer
//   turned, mirrored, skewed, tinted or faded pictures come from a
//   PictureCache (made once, then blitted);
// - anything else (skew, a colour per vertex, a texture region stored
//   turned): triangles, consecutive ones sharing texture, blend mode,
//   smoothing and clip batched into one SDL_RenderGeometry call.
// Quads wholly outside the drawing area or the clip are not sent at all.
//
// A frame's quads are kept until `finish` and then sent in order, without
// those that opaque quads drawn after them hide wholly (an occlusion grid,
// walked from the last quad to the first): a backdrop under a panel, the
// stage's colour under a backdrop, a ground strip's hidden part. On the
// accelerated renderer they are sent grouped by texture (a draw moves past
// another only where their pixels lie apart, so the picture is the same):
// a GL driver on the CPU pays for every change of texture. There the SDL
// calls are kept (RenderCommands) and handed over whole at finish, to the
// thread that owns the renderer where one does (a window). Where the
// software renderer draws into the runtime's screen surface, unscaled
// copies and the picture cache's pictures are drawn by our own code, which
// also leaves out the cells inside a quad that later opaque ones paint
// over (the sky behind a scaled backdrop's opaque hills), copies opaque
// runs of pixels straight and skips the clear ones. There it may also leave
// alone the cells whose pieces are those of the last frame (FrameCells):
// they count as covered by a piece drawn after all others, so that nothing
// is drawn into them, a piece that would reach into them being sent once
// for each part of it that shows, clipped to it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/display/coverage_map.h"
#include "platform/display/frame_cells.h"
#include "platform/display/geom.h"
#include "platform/display/occlusion_grid.h"
#include "platform/display/render_commands.h"

namespace disp {

class DisplayObject;
class PictureCache;
class Texture;

class RenderSupport {
 public:
  // `base` maps the tree's root space to the renderer's pixels. `area`
  // (renderer pixels) limits the drawing, e.g. to the stage's viewport;
  // without it the whole target is the area.
  // `pictures` (optional, kept across frames by the caller) serves the
  // software renderer's turned and tinted pictures; `coverage` (optional,
  // kept likewise) lets its unscaled copies skip transparent parts.
  RenderSupport(SDL_Renderer* renderer, const Matrix& base, std::optional<Rectangle> area = std::nullopt,
                PictureCache* pictures = nullptr, CoverageMap* coverage = nullptr);
  ~RenderSupport();

  SDL_Renderer* renderer() const { return renderer_; }
  // Draws nothing: the quads only make what drawing them would (the
  // picture cache's pictures, textures decoded on first use), for a tree
  // about to come into sight.
  void prepareOnly() { drawing_ = false; }
  // The renderer's own pixels when it draws straight into them (the
  // runtime's screen surface): the picture cache's pictures are then
  // blended there without SDL's blit, and rectangles filled there without
  // SDL's fill, where each gives the same pixels.
  void blendInto(SDL_Surface* screen);
  // Whether blendInto took the screen: only then can cells be kept.
  bool drawsIntoScreen() const { return screen_ != nullptr; }
  const Matrix& modelView() const { return matrix_; }
  // Sends the quads in the order given, not grouped by texture: for tests
  // and benchmarks that compare the two.
  void keepOrder() { grouping_ = false; }
  // Before the first quad: notes in `cells` (kept by the caller from frame
  // to frame) what each cell of the target is drawn from; with `keep` (the
  // target holds what the last frame drew with the same `cells`, and
  // nothing since), the cells drawn alike are left as they are. Keeping
  // needs the screen blendInto draws into.
  void keepCells(FrameCells* cells, bool keep) {
    cells_ = cells;
    keep_ = keep;
  }

  // Applies a child's transformation and blend mode for its rendering.
  void pushObject(const DisplayObject& object);
  void popObject();
  // Clips to a rectangle given in the current local space (as its
  // axis-aligned bounds on screen), intersected with the current clip.
  // Returns false when nothing is left visible (then still pop it).
  bool pushClipRect(const Rectangle& local);
  void popClipRect();
  SDL_BlendMode blendMode() const { return blendModes_.back(); }

  // One quad in local coordinates: corners tl, tr, bl, br; colours
  // 0xRRGGBB with alpha 0..1 each. texture may be null (plain colour).
  void drawQuad(const Point corners[4], const std::uint32_t colors[4], const double alphas[4],
                const Texture* texture, bool smooth);
  // Finds which quads given so far are hidden by opaque ones given after
  // them; whether those cover the whole target (so that what it showed
  // before cannot show). `finish` does it when it was not done.
  bool cullHidden();
  // After cullHidden: the parts of the target that no opaque quad paints,
  // to `out`; false when the target's size is unknown (then all of it).
  bool bare(std::vector<SDL_Rect>& out) const;
  // Sends the quads (and their pending batch).
  void finish();

  // Figures for benchmarks and tests.
  int drawCalls() const { return drawCalls_; }
  int quads() const { return quads_; }
  // Quads left out because they lay wholly outside the area or clip.
  int culled() const { return culled_; }
  // Quads sent as copies (plain, rotating or of a cached picture) and as
  // rectangle fills.
  int copies() const { return copies_; }
  int fills() const { return fills_; }
  // Quads left out because opaque quads drawn after them hide them.
  int hidden() const { return hidden_; }
  // Draws sent to SDL with another texture than the draw before (a fill
  // counts as none).
  int textureChanges() const { return textureChanges_; }
  // Draws sent with another texture, blend mode, colour or clip than the
  // draw before: SDL starts a new draw of the GPU for each.
  int stateChanges() const { return stateChanges_; }
  // Cells left as the last frame drew them.
  int keptCells() const { return keptCells_; }

 private:
  // One quad as given: on the screen, with the blend mode and clip it was
  // given under.
  struct Piece {
    Point screen[4];
    std::uint32_t colors[4];
    double alphas[4];
    const Texture* texture;
    SDL_Texture* tex;
    bool smooth;
    bool hidden;
    // its opaque parts were taken from a kept picture's tiles: they must be
    // drawn from them
    bool coversFromPicture;
    SDL_BlendMode mode;
    SDL_Rect clip;  // w < 0: none
    SDL_Rect given;  // the clip it was given
    SDL_Rect reach;  // the target pixels it may change
    std::uint64_t name;  // everything that decides its pixels (FrameCells)
    // a fill of one colour: the target pixels it paints, all alike, and
    // what decides them wherever it lies (FrameCells::add)
    SDL_Rect even;
    std::uint64_t evenName;
  };
  // see groupByTexture: quads of one texture and clip sent one after the
  // other, in their order, as a list through next_; the pixels they reach
  struct Run {
    SDL_Texture* tex;
    bool smooth;
    SDL_Rect clip;
    SDL_Rect reach;
    int first, last;
  };
  std::uint64_t pieceName(const Piece& piece) const;
  // What decides the pixels of every piece alike (FrameCells::begin).
  std::uint64_t setting() const;
  void send(const Piece& piece);
  // A piece left unsent because the screen kept its pixels: the cached
  // picture they were drawn from stays in use (see PictureCache::keep).
  void keepPictureOf(const Piece& piece);
  // Piece::even and evenName of a fill of one colour.
  void evenFill(Piece& piece) const;
  // The accelerated renderer's sending order, to order_: the quads of one
  // texture together where no quad drawn between them overlaps.
  void groupByTexture();
  // Whether a quad of the run may paint a pixel of `box`.
  bool reaches(const Run& run, const SDL_Rect& box) const;
  // Whether a quad of one run may paint a pixel that one of the other does.
  bool meet(const Run& a, const Run& b) const;
  void noteDraw(SDL_Texture* tex, SDL_BlendMode mode, std::uint32_t color, Uint8 alpha);
  // Pixels a cached picture may reach past its quad's edges.
  int pictureMargin() const;
  // The rectangles of target pixels that `piece` paints opaque, to `out`.
  void opaqueParts(Piece& piece, std::vector<SDL_Rect>& out);
  // The pixels `src` of `pixels` (ARGB8888) placed at (x, y), drawn into the
  // screen surface within `clip` and the cells that later pieces leave
  // showing: blended, with the opaque runs and clear columns `bands` gives
  // (may be null) copied and skipped; `straight`: copied whole; `additive`:
  // added (addRow), the clear columns skipped; `plainRows`: each row of the
  // pixels is one colour, so what is copied is filled.
  void drawPixels(const SDL_Surface* pixels, const SDL_Rect& src, const std::vector<CoverageMap::Band>* bands, int x,
                  int y, const SDL_Rect& clip, bool straight, bool additive = false, bool plainRows = false);
  void flush();
  void prepareTexture(SDL_Texture* tex, SDL_BlendMode mode, bool smooth);
  bool copyQuad(const Point screen[4], SDL_Texture* tex, const Texture& texture, bool smooth,
                std::uint32_t color, Uint8 alpha);
  void fillQuad(const Point screen[4], std::uint32_t color, Uint8 alpha);
  // An unscaled copy of `src` at (x, y) sent in the parts `bands` gives;
  // false (nothing sent) where they do not apply.
  bool copyCovered(SDL_Texture* tex, const std::vector<CoverageMap::Band>* bands, const SDL_Rect& src, int x, int y,
                   SDL_BlendMode mode, bool smooth, Uint8 alpha);
  // The part of the target drawing can reach: the target within the clip.
  SDL_Rect visibleArea() const;
  bool copyPicture(const Point screen[4], const Texture& texture, const SDL_Rect& src, bool smooth,
                   std::uint32_t color, Uint8 alpha);

  SDL_Renderer* renderer_;
  // The draws' SDL calls: kept and handed over whole at finish on the
  // accelerated renderer (to the thread that owns it, where one does).
  RenderCommands out_;
  std::vector<Piece> pieces_;
  std::vector<Run> runs_;
  std::vector<int> next_;
  std::vector<SDL_Rect> boxes_;  // each quad's reach
  std::vector<int> order_;
  bool grouping_ = true;
  // what the last draw was sent with (see stateChanges)
  struct DrawState {
    SDL_Texture* tex;
    SDL_BlendMode mode;
    std::uint32_t color;  // 0xAARRGGBB
    SDL_Rect clip;
  };
  DrawState lastDraw_{};
  bool drawn_ = false;  // lastDraw_ is known
  int textureChanges_ = 0;
  int stateChanges_ = 0;
  bool resolved_ = false;  // cullHidden ran over pieces_
  std::optional<OcclusionGrid> grid_;  // what cullHidden found, while sending
  int sending_ = OcclusionGrid::LAST;  // the piece being sent (its place in pieces_)
  std::vector<SDL_Rect> spans_;
  // while sending: the piece's blend mode and clip, and the clip SDL has
  SDL_BlendMode drawMode_ = SDL_BLENDMODE_BLEND;
  SDL_Rect drawClip_{0, 0, -1, -1};
  SDL_Rect appliedClip_{0, 0, -1, -1};
  PictureCache* pictures_;
  CoverageMap* coverage_;
  Matrix matrix_;
  std::vector<Matrix> matrices_;
  std::vector<SDL_BlendMode> blendModes_;
  std::vector<SDL_Rect> clips_;  // w < 0: no clip (the bottom one is the area, or none)
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  SDL_Texture* batchTexture_ = nullptr;
  SDL_BlendMode batchBlend_ = SDL_BLENDMODE_BLEND;
  bool batchSmooth_ = true;
  bool software_ = false;
  bool drawing_ = true;  // see prepareOnly
  SDL_Surface* screen_ = nullptr;  // see blendInto
  SDL_Surface* fillScreen_ = nullptr;  // likewise, for rectangle fills
  bool rotatedCopies_ = false;  // turned and mirrored quads as rotating copies
  int drawCalls_ = 0;
  int quads_ = 0;
  int culled_ = 0;
  int copies_ = 0;
  int fills_ = 0;
  int hidden_ = 0;
  int keptCells_ = 0;
  FrameCells* cells_ = nullptr;  // see keepCells
  bool keep_ = false;
  bool cellsBegun_ = false;  // cells_ started this frame
  bool kept_ = false;        // cells are left alone this frame
  bool unsettled_ = false;   // the piece being sent was drawn a way it may not be again
  std::vector<SDL_Rect> keptSpans_;
  int targetWidth_ = 0, targetHeight_ = 0;  // 0: unknown (no culling)
};

SDL_BlendMode toSdlBlendMode(const std::string& mode);

}  // namespace disp
