// The sound extension without a native half (every device of this build):
// operations trace one line each, getters answer neutral values silently,
// nothing ever calls back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ane/QVSound.h"
#include "ane/QVSoundExtension.h"
#include "native/NativeExtensions.h"
#include "platform/runtime/runtime.h"
#include "test_support.h"

namespace vostrelka {
namespace {

// Runs the same checks on a device that has native halves for other extensions and on one that has
// none: the sound extension must behave alike on both.
TEST(SoundFallback, EveryOperationTracesAndEveryGetterIsNeutral) {
  for (const char* device : {"ipad", "desktop"}) {
    SCOPED_TRACE(device);
    rt::Options o = vktest::headlessOptions();
    o.device = device;
    rt::Runtime runtime(o);
    native::registerDeviceExtensions(runtime);
    // Drops what the previous device left in the static state of the extension.
    QVSoundExtension::resetForTests();

    vktest::TraceCapture traces;
    bool called = false;
    EXPECT_EQ(QVSound::load("sounds/click.mp3", [&](QVSoundEvent&) { called = true; }), nullptr);
    EXPECT_EQ(traces.lines().size(), 1u);
    // Gives a queued callback its chance to run, so that the flag below means something.
    runtime.step(1.0 / 60);
    EXPECT_FALSE(called);

    QVSound sound("sounds/x.mp3");
    // Discards whatever the constructor traced, so that the check after the getters covers the
    // getters alone.
    traces.clear();
    EXPECT_FALSE(sound.canPlay());
    EXPECT_FALSE(sound.canSet());
    EXPECT_EQ(sound.rate(), 0);
    EXPECT_EQ(sound.loop(), 0);
    EXPECT_EQ(sound.priority(), 0);
    EXPECT_EQ(sound.volumeLeft(), 0.0);
    EXPECT_EQ(sound.volumeRight(), 0.0);
    EXPECT_TRUE(traces.lines().empty()) << "getters never trace";

    sound.play();
    sound.stop();
    sound.pause();
    sound.resume();
    sound.unload();
    sound.setRate(2);
    sound.setLoop(1);
    sound.setPriority(3);
    sound.setVolumeLeft(0.5);
    sound.setVolumeRight(0.5);
    // Five playback calls and five setters, one line for each.
    EXPECT_EQ(traces.lines(), std::vector<std::string>(10, QVSoundExtension::ERROR_MESSAGE));
    EXPECT_EQ(sound.volumeLeft(), 0.0) << "the value is dropped";

    traces.clear();
    EXPECT_EQ(QVSoundExtension::sharedInstance(), nullptr);
    QVSoundExtension direct;
    EXPECT_FALSE(direct.isSupported());
    EXPECT_EQ(direct.extensionContext(), nullptr);
    // Asking for the shared instance and using one built directly give three lines together, all
    // with the same message.
    EXPECT_EQ(traces.lines(), std::vector<std::string>(3, QVSoundExtension::ERROR_MESSAGE));
  }
}

}  // namespace
}  // namespace vostrelka
