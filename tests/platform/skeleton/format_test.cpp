// The skeleton XML format: writer -> reader round trip and bad files.
#include <gtest/gtest.h>

#include <cstring>

#include "fixture.h"
#include "platform/runtime/trace.h"
#include "platform/skeleton/skeleton_parser.h"
#include "platform/skeleton/skeleton_writer.h"
#include "test_support.h"

namespace {

// Writes the fixture plus one richer animation, parses the text and writes the parsed data again.
// Comparing the two texts catches whatever the writer shows; the field checks below also catch
// values that reader and writer might lose or alter in the same way.
TEST(SkeletonFormat, WriterOutputReadsBackToTheSameData) {
  auto data = skeltest::makeData();
  // The first armature is the hero, whose "eased" animation is looked up by name further down. Its
  // 30 frames per second differ from the skeleton's 10, so a reader that dropped the override
  // would show.
  auto& extra = data->armatures().front().addAnimation("eased", 8, {.playTimes = 2, .fadeInTime = 0.25, .frameRate = 30});
  // Two keys share frame 0 with different eases. Each property has its own track, so x and
  // rotation take easeInOut while scaleX is stepped, and neither call may overwrite the other's
  // ease.
  extra.key("body", 0, {.x = 1.5, .rotation = -12.25}, "easeInOut")
      .key("body", 0, {.scaleX = 2}, "step")
      .key("body", 8, {.x = 3, .rotation = 0.1, .scaleX = 1, .alpha = 0.5});
  std::string xml = skel::writeSkeletonXml(*data);

  skel::ParseResult r = skel::parseSkeletonXml(xml);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_TRUE(r.warnings.empty());
  EXPECT_EQ(skel::writeSkeletonXml(*r.data), xml);  // stable bytes

  const skel::SkeletonData& d = *r.data;
  EXPECT_EQ(d.name(), "test");
  EXPECT_EQ(d.frameRate(), 10);
  ASSERT_EQ(d.armatureNames(), (std::vector<std::string>{"hero", "guide", "eyes", "pupil", "head"}));
  const skel::ArmatureData& hero = *d.armature("hero");
  ASSERT_EQ(hero.bones.size(), 3u);
  EXPECT_EQ(hero.bones[2].parent, "body");
  // The index points into the bones list: "body" is the second bone, hence 1.
  EXPECT_EQ(hero.bones[2].parentIndex, 1);
  EXPECT_EQ(hero.bones[1].transform.y, -50);
  ASSERT_EQ(hero.slots[0].displays.size(), 2u);
  EXPECT_EQ(hero.slots[0].displays[0].placement.pivotY, 40);
  // An absent pivot has to stay absent; turning it into 0 would lose the difference between unset
  // and a pivot at the origin.
  EXPECT_FALSE(hero.slots[0].displays[1].placement.pivotX.has_value());
  EXPECT_EQ(hero.slots[1].displays[0].type, skel::DisplayType::Armature);
  EXPECT_EQ(hero.slots[1].displays[0].animation, "default");

  const skel::AnimationData& run = *hero.animation("run");
  EXPECT_EQ(run.playTimes, 0);
  ASSERT_EQ(run.labels.size(), 2u);
  EXPECT_EQ(run.labels[1].name, "stepR");
  EXPECT_EQ(run.labels[1].frame, 5);

  const skel::AnimationData& eased = *hero.animation("eased");
  EXPECT_EQ(eased.playTimes, 2);
  EXPECT_EQ(eased.fadeInTime, 0.25);
  EXPECT_EQ(eased.effectiveFrameRate, 30);
  const skel::Timeline& t = *eased.timeline("body");
  ASSERT_EQ(t.track(skel::Prop::X).size(), 2u);
  EXPECT_EQ(t.track(skel::Prop::X)[0].value, 1.5);
  EXPECT_EQ(t.track(skel::Prop::X)[0].ease, "easeInOut");
  // The file carries just the name of the ease, so the reader has to look up the curve for it.
  EXPECT_TRUE(t.track(skel::Prop::X)[0].curve != nullptr);
  EXPECT_EQ(t.track(skel::Prop::Rotation)[0].value, -12.25);
  EXPECT_TRUE(t.track(skel::Prop::ScaleX)[0].step);
  // A key adds to a track only for the properties it sets. Alpha first appears in the key at frame
  // 8, so that is entry 0 of its track.
  EXPECT_EQ(t.track(skel::Prop::Alpha)[0].frame, 8);
  EXPECT_EQ(hero.animation("swap")->timeline("body")->track(skel::Prop::DisplayIndex)[1].value, 1);
}

TEST(SkeletonFormat, UnusableFilesGiveAnErrorAndATraceLine) {
  vktest::TraceCapture traces;
  const char* cases[] = {
      "",
      "<skeleton name='x'><armature name='a'>",  // cut short
      "<TextureAtlas/>",                          // another format
      "<skeleton name='x'/>",                     // no armature
      "\x01\x02garbage",
  };
  for (const char* xml : cases) {
    // Without this, a line left by an earlier case would satisfy the check for the present one.
    traces.clear();
    skel::ParseResult r = skel::parseSkeletonXml(xml);
    EXPECT_FALSE(r.ok()) << xml;
    EXPECT_FALSE(r.error.empty()) << xml;
    EXPECT_FALSE(traces.lines().empty()) << xml;
  }
}

// One document gathers many faults, each of which costs its own part and not the file. The warning
// count is a lower bound, so a reader that reports more detail still passes.
TEST(SkeletonFormat, BadPartsAreRepairedWithWarnings) {
  vktest::TraceCapture quiet;
  skel::ParseResult r = skel::parseSkeletonXml(R"(
    <skeleton name="s" frameRate="0">
      <armature name="a">
        <bone name="b" x="oops" y="3"/>
        <bone name="c" parent="later"/>
        <bone name="later"/>
        <slot name="s1" bone="nobody"><image name="r"/></slot>
        <animation name="m" duration="4">
          <timeline bone="ghost"><key frame="0" x="1"/></timeline>
          <timeline bone="b"><key frame="2" x="5" ease="wobble"/><key frame="-1" x="nan"/></timeline>
          <label frame="1" name="l"/>
        </animation>
      </armature>
    </skeleton>)");
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_GE(r.warnings.size(), 5u);
  const skel::ArmatureData& a = *r.data->armature("a");
  // A frame rate of 0 is replaced by 24.
  EXPECT_EQ(r.data->frameRate(), 24);
  EXPECT_EQ(a.bones[0].transform.x, 0);
  EXPECT_EQ(a.bones[0].transform.y, 3);
  EXPECT_EQ(a.bones[1].parentIndex, -1);  // parent declared later: a root
  EXPECT_EQ(a.slots[0].boneIndex, -1);
  const skel::AnimationData& m = *a.animation("m");
  // Bone "b" has index 0 and its timeline is the second in the animation. The "ghost" timeline
  // therefore still occupies place 0, though no bone leads to it.
  EXPECT_EQ(m.timelineOfBone[0], 1);
  ASSERT_EQ(m.timeline("b")->track(skel::Prop::X).size(), 1u);  // the NaN key is dropped
  EXPECT_EQ(m.timeline("b")->track(skel::Prop::X)[0].curve, nullptr);  // unknown ease: linear

  // A factory builds what is usable.
  auto f = skel::Factory::create();
  f->addSkeletonData(r.data);
  auto arm = f->buildArmature();
  ASSERT_TRUE(arm);
  // The data keeps the slot with bone index -1, but the built armature leaves it out.
  EXPECT_EQ(arm->slots().size(), 0u);
  arm->animation().gotoAndPlay("m", 0);
  arm->advanceTime(1.0);
  // A track with a single key holds that value at whatever frame the playhead stands, so x is 5
  // here rather than the rest value 0.
  EXPECT_DOUBLE_EQ(arm->getBone("b")->pose().x, 5);
}

}  // namespace

namespace {

// Cut and damaged copies of a good file never crash the reader, the
// factory or the player.
TEST(SkeletonFormat, DamagedCopiesAreSafeToReadBuildAndPlay) {
  vktest::TraceCapture quiet;
  const std::string good = skel::writeSkeletonXml(*skeltest::makeData());
  std::vector<std::string> copies;
  // Cuts start at length 0 and go on in steps of 13 bytes, so they fall inside tags, names and
  // numbers alike.
  for (std::size_t cut = 0; cut < good.size(); cut += 13) copies.push_back(good.substr(0, cut));
  // Each pair is search text and replacement: huge numbers, a NaN, a changed parent, an empty name
  // and a duplicate armature name.
  const char* swaps[][2] = {{"\"0\"", "\"-1e308\""}, {"\"10\"", "\"1e308\""}, {"\"-50\"", "\"nan\""},
                            {"parent=\"root\"", "parent=\"head\""}, {"name=\"hero\"", "name=\"\""},
                            {"armature name=\"pupil\"", "armature name=\"eyes\""}};
  for (auto& s : swaps) {
    std::string c = good;
    // Replaces each occurrence. No replacement contains its own search text, so the loop ends.
    for (std::size_t at = c.find(s[0]); at != std::string::npos; at = c.find(s[0], at + 1))
      c.replace(at, std::strlen(s[0]), s[1]);
    copies.push_back(c);
  }
  int usable = 0;
  for (const std::string& xml : copies) {
    skel::ParseResult r = skel::parseSkeletonXml(xml);
    if (!r.ok()) continue;
    ++usable;
    auto f = skel::Factory::create();
    f->addTextureAtlas(skeltest::makeAtlas());
    f->addSkeletonData(r.data);
    for (auto& name : r.data->armatureNames()) {
      auto arm = f->buildArmature(name);
      // A parsed file may still hold an armature that cannot be built; null is an accepted
      // outcome.
      if (!arm) continue;
      for (auto& anim : arm->animation().animationNames()) {
        arm->animation().gotoAndPlay(anim, 0.1);
        arm->advanceTime(0.05);
        arm->advanceTime(2.5);
      }
      (void)arm->display()->getBounds(arm->display().get());
    }
  }
  // Guards against an empty test: if each copy were rejected, nothing would have been built or
  // played.
  EXPECT_GT(usable, 0);
}

}  // namespace
