#include "platform/display/scene_graph.h"

#include <algorithm>

#include "platform/anim/juggler.h"
#include "platform/display/render_support.h"
#include "platform/runtime/render_thread.h"
#include "platform/runtime/trace.h"

namespace disp {

namespace {
SceneGraph* g_current = nullptr;

// About five screens of pictures: what a busy scene shows at once, with
// room for what comes and goes (16 M pixels, 64 MB, at 2048 x 1536).
std::unique_ptr<PictureCache> makePictureCache(const rt::Runtime& runtime) {
  const std::int64_t screen = static_cast<std::int64_t>(runtime.screenWidth()) * runtime.screenHeight();
  return std::make_unique<PictureCache>(std::clamp<std::int64_t>(screen * 16 / 3, 1 << 21, 1 << 24));
}
}

SceneGraph::SceneGraph(rt::Runtime& runtime, double stageWidth, double stageHeight, const Rectangle& viewport)
    : runtime_(runtime),
      stage_(Stage::create(stageWidth, stageHeight)),
      nativeStage_(Stage::create(runtime.screenWidth(), runtime.screenHeight())),
      juggler_(std::make_shared<anim::Juggler>()),
      pictures_(makePictureCache(runtime)),
      coverage_(std::make_unique<CoverageMap>()) {
  viewport_ = viewport.isEmpty() ? Rectangle(0, 0, runtime.screenWidth(), runtime.screenHeight()) : viewport;
  frameToken_ = runtime_.onFrame([this](double dt) { advanceTime(dt); });
  stageLayer_ = runtime_.addRenderLayer(
      rt::LAYER_STAGE, [this](SDL_Renderer* r) { renderStage(r); }, /*settlesClear*/ true, rt::LayerRuns::OnMainThread);
  // (a native tree showing nothing draws nothing: the stage's kept cells stay)
  nativeLayer_ = runtime_.addRenderLayer(
      rt::LAYER_NATIVE, [this](SDL_Renderer* r) { renderNative(r); }, /*settlesClear*/ true,
      rt::LayerRuns::OnMainThread);
  stageHook_ = runtime_.addInputHook(rt::LAYER_STAGE, [this](rt::NativeEvent& e) { onInput(e, false); });
  nativeHook_ = runtime_.addInputHook(rt::LAYER_NATIVE, [this](rt::NativeEvent& e) { onInput(e, true); });
  resizeToken_ = runtime_.addEventListener("resize", [this](rt::NativeEvent& e) {
    nativeStage_->setStageWidth(e.width);
    nativeStage_->setStageHeight(e.height);
  });
  g_current = this;
}

SceneGraph::~SceneGraph() {
  if (rt::Runtime::current() == &runtime_) {
    runtime_.removeFrame(frameToken_);
    runtime_.removeRenderLayer(stageLayer_);
    runtime_.removeRenderLayer(nativeLayer_);
    runtime_.removeInputHook(stageHook_);
    runtime_.removeInputHook(nativeHook_);
    runtime_.removeEventListener(resizeToken_);
  }
  if (g_current == this) g_current = nullptr;
}

SceneGraph* SceneGraph::current() { return g_current; }

std::shared_ptr<anim::Juggler> SceneGraph::currentJuggler() { return g_current ? g_current->juggler_ : nullptr; }

void SceneGraph::start() { started_ = true; }

void SceneGraph::setShowStats(bool on) {
  if (on == showStats()) return;
  if (on) stats_ = std::make_unique<StatsDisplay>(*this);
  else stats_.reset();
}

void SceneGraph::stop() {
  if (!started_) return;
  stage_->cancelTouches(elapsed_);
  started_ = false;
}

void SceneGraph::setViewPort(const Rectangle& viewport) {
  if (viewport.isEmpty()) {
    rt::trace("[display] an empty viewport is ignored");
    return;
  }
  viewport_ = viewport;
}

double SceneGraph::contentScaleFactor() const {
  return stage_->stageWidth() > 0 ? viewport_.width / stage_->stageWidth() : 1;
}

Matrix SceneGraph::stageToDevice() const {
  double sx = stage_->stageWidth() > 0 ? viewport_.width / stage_->stageWidth() : 1;
  double sy = stage_->stageHeight() > 0 ? viewport_.height / stage_->stageHeight() : 1;
  return Matrix(sx, 0, 0, sy, viewport_.x, viewport_.y);
}

void SceneGraph::releasePictures() {
  pictures_ = makePictureCache(runtime_);
  coverage_ = std::make_unique<CoverageMap>();
  cells_.forget();
}

void SceneGraph::advanceTime(double seconds) {
  elapsed_ += seconds;
  if (started_) {
    auto keep = juggler_;
    keep->advanceTime(seconds);
    auto stage = stage_;
    stage->advanceTime(seconds);
  }
  // the native list lives outside the framework's start and stop
  auto native = nativeStage_;
  native->advanceTime(seconds);
}

void SceneGraph::prepareOutOfSight(const DisplayObjectPtr& object) { outOfSight_ = object; }

void SceneGraph::prepareHidden(SDL_Renderer* renderer) {
  auto object = outOfSight_.lock();
  if (!object) return;
  // The chain from the stage down to the object's parent.
  std::vector<DisplayObject*> chain;
  bool shows = object->visible();
  for (DisplayObject* o = object->parent(); o; o = o->parent()) {
    chain.push_back(o);
    shows = shows && o->visible();
  }
  if (chain.empty() || chain.back() != stage_.get()) {
    outOfSight_.reset();
    return;
  }
  // The frame it first shows in is gone through once more: a scene opens
  // under a curtain that still covers it in that frame (nothing of it is
  // drawn there), and what that frame makes need not be made in the next.
  if (shows) outOfSight_.reset();
  SDL_RendererInfo info{};
  if (!renderer || !rt::RenderThread::info(renderer, info) || !(info.flags & SDL_RENDERER_SOFTWARE)) return;
  RenderSupport support(renderer, stageToDevice(), viewport_, pictures_.get(), coverage_.get());
  support.prepareOnly();
  // As renderChildren passes it down: the parents' alpha, the stage's too.
  double alpha = 1;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    alpha *= (*it)->alpha();
    support.pushObject(**it);
  }
  support.pushObject(*object);
  pictures_->setOutOfSight(true);
  object->render(support, alpha);
  support.finish();
  pictures_->setOutOfSight(false);
}

void SceneGraph::renderStage(SDL_Renderer* renderer) {
  auto stage = stage_;
  pictures_->setQuantum(contentScaleFactor());
  prepareHidden(renderer);
  RenderSupport support(renderer, stageToDevice(), viewport_, pictures_.get(), coverage_.get());
  support.blendInto(runtime_.screenSurface());
  // Cells are noted only where they can be kept: on the software renderer's
  // own screen (the accelerated one would note every piece each frame for
  // nothing). A frame not noted leaves nothing to compare the next with.
  // screenKept is asked before the clear is settled: whether the screen
  // still holds what the stage drew last.
  if (support.drawsIntoScreen()) support.keepCells(&cells_, keepsCells_ && runtime_.screenKept());
  else cells_.forget();
  if (stage->hasVisibleArea()) {
    support.pushObject(*stage);
    stage->render(support, 1.0);
    support.popObject();
  }
  // only what the stage's opaque quads leave bare is cleared: nothing when
  // they paint it to every edge
  const bool covered = support.cullHidden();
  bare_.clear();
  if (covered || !support.bare(bare_)) runtime_.settleClear(covered);
  else runtime_.settleClear(bare_);
  support.finish();
  lastDrawCalls_ = support.drawCalls();
  lastQuads_ = support.quads();
  lastCulled_ = support.culled();
  lastCopies_ = support.copies();
  lastHidden_ = support.hidden();
  lastTextureChanges_ = support.textureChanges();
  lastStateChanges_ = support.stateChanges();
  lastKeptCells_ = support.keptCells();
  pictures_->endFrame();
}

void SceneGraph::renderNative(SDL_Renderer* renderer) {
  auto stage = nativeStage_;
  if (stage->numChildren() == 0) return;
  RenderSupport support(renderer, Matrix(), std::nullopt, pictures_.get(), coverage_.get());
  if (stage->hasVisibleArea()) {
    support.pushObject(*stage);
    stage->render(support, 1.0);
    support.popObject();
  }
  // the quads are sent at the end: a tree that shows nothing on the screen
  // draws nothing (and the stage's kept cells stay as they are)
  if (support.quads() == 0) return;
  runtime_.settleClear(false);  // it draws over the screen as it is
  support.finish();
}

void SceneGraph::onInput(rt::NativeEvent& e, bool native) {
  if (!started_ && !native) return;
  const std::string& t = e.type;
  if (t != "touchBegin" && t != "touchMove" && t != "touchEnd") return;
  double x = e.x, y = e.y;
  StagePtr stage = native ? nativeStage_ : stage_;
  if (!native) {
    Matrix m = stageToDevice();
    m.invert();
    Point p = m.transform(x, y);
    x = p.x;
    y = p.y;
  }
  if (t == "touchBegin") stage->touchBegan(e.touchId, x, y, elapsed_);
  else if (t == "touchMove") stage->touchMoved(e.touchId, x, y, elapsed_);
  else stage->touchEnded(e.touchId, x, y, elapsed_);
}

}  // namespace disp
