#pragma once
// A frame animation: an image whose texture steps through a list of frames
// as the clip is advanced (it is an animatable: add it to a juggler).
// Each frame lasts 1/fps seconds unless given its own duration. A clip
// that does not loop stops on its last frame and dispatches "complete"
// once; a looping clip dispatches "complete" in each advance that wraps.
#include <memory>
#include <vector>

#include "platform/display/image.h"
#include "platform/display/tweenable.h"

namespace disp {

class MovieClip : public Image, public AnimatableBase {
 public:
  // At least one texture is needed; an empty list gives an empty clip that
  // never advances (trace line). fps <= 0 is taken as 12.
  MovieClip(const std::vector<TexturePtr>& textures, double fps = 12);
  static std::shared_ptr<MovieClip> create(const std::vector<TexturePtr>& textures, double fps = 12) {
    return std::make_shared<MovieClip>(textures, fps);
  }

  void addFrame(TexturePtr texture, double duration = -1);
  void addFrameAt(int index, TexturePtr texture, double duration = -1);
  void removeFrameAt(int index);
  TexturePtr getFrameTexture(int index) const;
  void setFrameTexture(int index, TexturePtr texture);
  double getFrameDuration(int index) const;
  void setFrameDuration(int index, double duration);

  void play() { playing_ = true; }
  void pause() { playing_ = false; }
  // Pauses and goes back to the first frame.
  void stop();
  bool isPlaying() const;
  // A non-looping clip that reached its end.
  bool isComplete() const;

  bool loop() const { return loop_; }
  void setLoop(bool v) { loop_ = v; }
  double fps() const { return 1.0 / defaultDuration_; }
  // Changes every frame's duration proportionally; fps <= 0 is ignored.
  void setFps(double fps);
  int currentFrame() const { return currentFrame_; }
  // Clamped into the frame range; the time goes to the frame's start.
  void setCurrentFrame(int frame);
  int numFrames() const { return static_cast<int>(frames_.size()); }
  double totalTime() const;
  double currentTime() const { return currentTime_; }

  void advanceTime(double seconds) override;

 private:
  struct Frame {
    TexturePtr texture;
    double duration;
  };
  void showFrame();
  double frameStart(int index) const;
  std::vector<Frame> frames_;
  double defaultDuration_ = 1.0 / 12;
  double currentTime_ = 0;
  int currentFrame_ = 0;
  bool loop_ = true;
  bool playing_ = true;
};

using MovieClipPtr = std::shared_ptr<MovieClip>;

}  // namespace disp
