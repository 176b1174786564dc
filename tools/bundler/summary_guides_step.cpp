// The `summary-guides` step: the guide of each empire's summary screen,
// "<empire>-summary-male", as a skeleton whose head carries child armatures
// for the brows ("Head.eyebrows"), the eyes ("Head.eyes", with the pupils
// "Head.eyes.pupil1" and "Head.eyes.pupil2") and the mouth ("Head.mouth").
// Its pictures are the regions "characters/male/<part>" of the empire's
// summary atlas (content/art/<empire>_summary.guide.json); the skeleton
// names them without that prefix (the manifest's subtexture).
//
// Animations: the body's gestures (all start and end at rest, so a gesture
// cut short by the next one never leaves a limb astray), every brow, eye
// and pupil pose the guide and the voice-over play, and one mouth pose per
// shape of the lip-sync tracks.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/skeleton/skeleton_data.h"
#include "platform/skeleton/skeleton_writer.h"
#include "step.h"

namespace {

using skel::KeyValues;

// Each name becomes the prefix of a skeleton and its output file: "maya" gives "maya-summary-male"
// and skeletons/maya-summary-male.xml.
const char* const kEmpires[] = {"china", "egypt", "india", "maya", "rome"};

// The mouth shapes, in the order of the mouth slot's pictures.
const std::vector<std::string> kMouths = {"frown", "smile", "Ai", "constants", "E", "FV", "L", "O", "UWQ"};

// Sets a single key at the last frame, so a pose states only where the bone ends up and not where
// it came from. eyes() uses it for the pupil directions.
void pose(skel::ArmatureData& a, const std::string& name, double frames, const std::string& bone,
          const KeyValues& values, int playTimes = 1) {
  auto& anim = a.addAnimation(name, frames, {.playTimes = playTimes, .fadeInTime = 0.1});
  anim.key(bone, frames, values, "easeOut");
}

// Brows: two bones; a pose is a key on both, a blink dips the pose and
// comes back to it.
void brows(skel::SkeletonData& data, const std::string& prefix) {
  // Both brows use the one picture "brow", placed 22 to either side of the armature's origin.
  auto& a = data.addArmature(prefix + "-brows");
  a.addBone("browL", "", {.x = -22}).addBone("browR", "", {.x = 22});
  a.addSlot("browL", "browL").image("brow");
  a.addSlot("browR", "browR").image("brow");
  struct Pose {
    double lRot, rRot, lY, rY;
  };
  // Fields run lRot, rRot, lY, rY, and negative y is up. A frown turns the brows by opposite
  // angles and lowers both by 4; "lecturing" turns the left one by -6 and raises it by 10, leaving
  // the right at rest.
  const Pose regular{0, 0, 0, 0}, frown{14, -14, 4, 4}, really{-4, 4, -9, -9}, bummer{-16, 16, 0, 0},
      lecturing{-6, 0, -10, 0};
  auto still = [&](const std::string& name, const Pose& p) {
    auto& anim = a.addAnimation(name, 4, {.playTimes = 1, .fadeInTime = 0.1});
    anim.key("browL", 4, {.y = p.lY, .rotation = p.lRot}, "easeOut");
    anim.key("browR", 4, {.y = p.rY, .rotation = p.rRot}, "easeOut");
  };
  // The dip is added to the pose's own height and the rotation is held. For "frownyBlink" the left
  // brow stays at 14 degrees while y goes 4, 9, 4 at frames 0, 3 and 8.
  auto blinking = [&](const std::string& name, const Pose& p) {
    auto& anim = a.addAnimation(name, 8, {.playTimes = 1});
    for (const char* b : {"browL", "browR"}) {
      // The fifth character of "browL" or "browR" tells the sides apart, so renaming these bones
      // means changing this test too.
      bool left = b[4] == 'L';
      double rot = left ? p.lRot : p.rRot, y = left ? p.lY : p.rY;
      anim.key(b, 0, {.y = y, .rotation = rot}).key(b, 3, {.y = y + 5, .rotation = rot}).key(b, 8, {.y = y, .rotation = rot});
    }
  };
  still("regular", regular);
  still("regularBrows", regular);
  still("frown", frown);
  still("really", really);
  still("lookBummer", bummer);
  still("lecturing", lecturing);
  // The numbered names, and "frownBlink", repeat the keys of another name exactly; they are extra
  // names for one movement, not variants.
  blinking("blink", regular);
  blinking("blink2", regular);
  blinking("frownyBlink", frown);
  blinking("frownyBlink2", frown);
  blinking("frownBlink", frown);
  blinking("reallyBlink", really);
  blinking("reallyBlink2", really);
}

// Builds two armatures: one holding a single pupil with its directions, and one holding the pair
// of eyes, which uses the pupil armature twice. Each pupil slot can thus play a direction of its
// own, starting from "center".
void eyes(skel::SkeletonData& data, const std::string& prefix) {
  auto& pupil = data.addArmature(prefix + "-pupil");
  pupil.addBone("pupil");
  pupil.addSlot("pupil", "pupil").image("pupil");
  struct Look {
    const char* name;
    double x, y;
  };
  for (const Look& l : {Look{"center", 0, 0}, {"straight", 0, 0}, {"left", -6, 1}, {"right", 6, 1}, {"up", 0, -7},
                        {"down", 0, 6}, {"leftUp", -6, -6}, {"leftDown", -6, 5}, {"rightUp", 6, -6},
                        {"rightDown", 6, 5}})
    pose(pupil, l.name, 4, "pupil", {.x = l.x, .y = l.y});

  auto& a = data.addArmature(prefix + "-eyes");
  a.addBone("eyeL", "", {.x = -22}).addBone("eyeR", "", {.x = 22});
  // The pupil bones have no offset because their parents eyeL and eyeR already stand at -22 and
  // 22. The x and y of a look are therefore measured from the middle of each eye.
  a.addBone("Head.eyes.pupil1", "eyeL").addBone("Head.eyes.pupil2", "eyeR");
  a.addSlot("whiteL", "eyeL").image("eye_white");
  a.addSlot("whiteR", "eyeR").image("eye_white");
  a.addSlot("pupil1", "Head.eyes.pupil1").armature(prefix + "-pupil", "center");
  a.addSlot("pupil2", "Head.eyes.pupil2").armature(prefix + "-pupil", "center");
  a.addSlot("lidL", "eyeL", -1).image("eyelid");
  a.addSlot("lidR", "eyeR", -1).image("eyelid");
  // Index 0 is set at frame 0 and -1 at frame 4 of 6. "open" sets the same -1 straight away, so a
  // blink ends in the state in which guide() starts the eyes.
  auto& blink = a.addAnimation("blink", 6, {.playTimes = 1});
  for (const char* b : {"eyeL", "eyeR"}) blink.key(b, 0, {.displayIndex = 0}).key(b, 4, {.displayIndex = -1});
  a.addAnimation("open", 1, {.playTimes = 1}).key("eyeL", 0, {.displayIndex = -1}).key("eyeR", 0, {.displayIndex = -1});
}

void mouth(skel::SkeletonData& data, const std::string& prefix) {
  auto& a = data.addArmature(prefix + "-mouth");
  a.addBone("mouth");
  // The 1 is the place of "smile" in kMouths, the shape guide() also starts the mouth with. If
  // "smile" moves in that list, this number must follow.
  auto& slot = a.addSlot("mouth", "mouth", 1);
  for (const auto& m : kMouths) slot.image("mouth_" + m);
  // Pictures and animations are both made from kMouths in order, so index i means the same shape
  // in each: "Ai" is 2 and shows mouth_Ai.
  for (size_t i = 0; i < kMouths.size(); ++i)
    a.addAnimation(kMouths[i], 1, {.playTimes = 1}).key("mouth", 0, {.displayIndex = static_cast<int>(i)});
}

// A gesture: each move changes some of a bone's values from its rest pose
// (`rest`) by `by`, holds, and goes back; keys give values, not offsets.
struct Move {
  const char* bone;
  // Only the values set here are keyed. gesture() reads x, y and rotation; any other value in a
  // Move has no effect.
  KeyValues by;
};

struct Rest {
  double x = 0, y = 0;
};

// Repeats the bone offsets that guide() passes to addBone, and the two must be changed together,
// or a gesture that moves the bone would begin and end away from its rest place. Other bones, such
// as torso, rest at 0, 0.
Rest restOf(const std::string& bone) {
  if (bone == "hip") return {0, -110};
  if (bone == "armL") return {-52, -118};
  if (bone == "armR") return {52, -118};
  if (bone == "Head") return {0, -122};
  return {};
}

// Reaches the moved pose at 30% of the length, holds it to 70% and returns. In "excited1", 24
// frames with the hip moved by -12, hip y is -110 at frame 0, -122 from 7.2 to 16.8, and -110
// again at 24.
void gesture(skel::ArmatureData& a, const std::string& name, double frames, const std::vector<Move>& moves,
             int playTimes = 1) {
  auto& anim = a.addAnimation(name, frames, {.playTimes = playTimes, .fadeInTime = 0.15});
  for (const auto& m : moves) {
    const Rest r = restOf(m.bone);
    KeyValues rest, moved;
    // A value the move leaves unset stays out of both poses, so the gesture puts no key on it.
    if (m.by.x) rest.x = r.x, moved.x = r.x + *m.by.x;
    if (m.by.y) rest.y = r.y, moved.y = r.y + *m.by.y;
    // Rest rotation is 0 because guide() adds its bones without a rotation.
    if (m.by.rotation) rest.rotation = 0, moved.rotation = *m.by.rotation;
    anim.key(m.bone, 0, rest, "easeInOut");
    anim.key(m.bone, frames * 0.3, moved, "easeInOut");
    // The same pose keyed a second time makes the hold; without it the bone would start back at
    // once.
    anim.key(m.bone, frames * 0.7, moved, "easeInOut");
    anim.key(m.bone, frames, rest);
  }
}

// Builds one empire's whole skeleton: the body first, then the brows, eyes and mouth armatures
// that its slots refer to by name. The suffixes "-brows", "-eyes" and "-mouth" must match those
// the three helpers add. Only the name differs between empires; bones, pictures and animations are
// the same.
skel::SkeletonData guide(const std::string& empire) {
  const std::string name = empire + "-summary-male";
  skel::SkeletonData data(name, 24);
  auto& body = data.addArmature(name);
  // Origin between the feet; about 300 px tall.
  body.addBone("hip", "", {.y = -110});
  // Arms and Head hang from the torso, and face and hat from the Head, so a torso turn carries
  // them all. The legs are drawn on the hip, so they stay put then but go along when the hip
  // moves.
  body.addBone("torso", "hip");
  body.addBone("armL", "torso", {.x = -52, .y = -118}).addBone("armR", "torso", {.x = 52, .y = -118});
  body.addBone("Head", "torso", {.y = -122});
  body.addBone("Head.eyes", "Head", {.y = -62});
  body.addBone("Head.eyebrows", "Head", {.y = -84});
  body.addBone("Head.mouth", "Head", {.y = -26});
  body.addBone("hat", "Head", {.y = -88});
  body.addSlot("legs", "hip").image("legs", {.pivotX = 40, .pivotY = 0});
  body.addSlot("armL", "armL").image("arm", {.rotation = 8, .pivotX = 18, .pivotY = 10});
  body.addSlot("torso", "torso").image("torso", {.pivotX = 60, .pivotY = 130});
  body.addSlot("armR", "armR").image("arm", {.rotation = -8, .pivotX = 18, .pivotY = 10});
  body.addSlot("head", "Head").image("head", {.pivotX = 60, .pivotY = 122});
  // The second argument names an animation of the child armature, so "open", "regular" and "smile"
  // must exist in eyes(), brows() and mouth().
  body.addSlot("eyes", "Head.eyes").armature(name + "-eyes", "open");
  body.addSlot("eyebrows", "Head.eyebrows").armature(name + "-brows", "regular");
  body.addSlot("mouth", "Head.mouth").armature(name + "-mouth", "smile");
  body.addSlot("hat", "hat").image("hat", {.pivotX = 75, .pivotY = 70});

  // Every bone has equal keys at frames 0 and 48, so a repeat joins without a jump. The arms turn
  // by opposite angles, 4 and -4, to move as mirror images.
  auto& loop = body.addAnimation("loop", 48, {.playTimes = 0, .fadeInTime = 0.2});
  loop.key("torso", 0, {.scaleY = 1}, "easeInOut").key("torso", 24, {.scaleY = 1.025}, "easeInOut").key("torso", 48, {.scaleY = 1});
  loop.key("Head", 0, {.rotation = 0}, "easeInOut").key("Head", 24, {.rotation = 2}, "easeInOut").key("Head", 48, {.rotation = 0});
  loop.key("armL", 0, {.rotation = 0}, "easeInOut").key("armL", 24, {.rotation = 4}, "easeInOut").key("armL", 48, {.rotation = 0});
  loop.key("armR", 0, {.rotation = 0}, "easeInOut").key("armR", 24, {.rotation = -4}, "easeInOut").key("armR", 48, {.rotation = 0});

  // Arm angles are mirrored: positive for armL and negative for armR make the same movement on
  // each side. A hip move shifts the whole figure, legs included.
  gesture(body, "excited1", 24, {{"armL", {.rotation = 150}}, {"armR", {.rotation = -150}}, {"hip", {.y = -12}}});
  gesture(body, "excited2", 20, {{"armL", {.rotation = 120}}, {"armR", {.rotation = -120}}, {"hip", {.y = -24}}});
  gesture(body, "disapointed", 30, {{"Head", {.y = 6, .rotation = 12}}, {"armL", {.rotation = -6}}, {"armR", {.rotation = 6}}});
  gesture(body, "conversational1", 28, {{"armR", {.rotation = -75}}, {"Head", {.rotation = -4}}});
  gesture(body, "conversational2", 28, {{"armL", {.rotation = 75}}, {"Head", {.rotation = 4}}});
  gesture(body, "thumbsUp", 30, {{"armR", {.rotation = -125}}, {"Head", {.rotation = -6}}});
  gesture(body, "suprised", 24, {{"armL", {.rotation = 60}}, {"armR", {.rotation = -60}}, {"Head", {.y = -8}}});
  gesture(body, "rightHand", 24, {{"armR", {.rotation = -95}}});
  gesture(body, "leftHand", 24, {{"armL", {.rotation = 95}}});
  gesture(body, "lookAround", 36, {{"Head", {.rotation = -10}}, {"torso", {.rotation = -3}}});
  gesture(body, "shift", 24, {{"hip", {.x = -10}}, {"torso", {.rotation = 4}}});
  gesture(body, "thumbPoint", 28, {{"armR", {.rotation = -100}}, {"torso", {.rotation = 5}}});
  gesture(body, "lecturing", 30, {{"armR", {.rotation = -150}}, {"Head", {.rotation = 5}}});

  brows(data, name);
  eyes(data, name);
  mouth(data, name);
  return data;
}

}  // namespace

BUNDLE_STEP(runSummaryGuides, "summary-guides", "the summary screens' guides as skeletons (skeletons/<empire>-summary-male.xml)") {
  int problems = 0;
  for (const char* empire : kEmpires) {
    skel::SkeletonData data = guide(empire);
    // Problems are printed and counted, but the skeleton is still written and the loop goes on, so
    // one run reports on every empire before the step returns 1.
    for (const auto& p : data.finalize()) {
      std::fprintf(stderr, "bundle summary-guides: %s: %s\n", empire, p.c_str());
      ++problems;
    }
    if (!bundler::writeFileIfChanged(ctx.out / "skeletons" / (std::string(empire) + "-summary-male.xml"),
                                     skel::writeSkeletonXml(data)))
      ++problems;
  }
  return problems ? 1 : 0;
}
