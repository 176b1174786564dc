#pragma once
// Samples decoded for the device ahead of the sounds that will want them.
// A scene's sounds are decoded as they are registered (their first play
// must not decode in the middle of a run), which costs the main thread about
// a millisecond a second of sound in the scene's build frame; the asset
// loader has them decoded instead on the runtime's worker as their files
// are read ahead, and the first decode of a sound of the same bytes takes
// the samples from here.
//
// Threads: decodeAhead runs on any thread and touches only this store (under
// its lock) and SDL2_mixer's decoder, which makes a decoder of its own for
// each call and reads the output's format, fixed while the output is open;
// the output is not closed while a decode ahead is under way (closing
// waits for it), and closing lets go of every sample decoded ahead in the
// format it had. The decoder holds the device's lock while it decodes, as
// it does on the main thread: the main thread's calls into the mixer wait
// at most for one decode, never longer than decoding that sound itself. The
// mixer's bookkeeping (the decoded budget, the least recently played) stays
// on the main thread: samples taken from here count from when a sound takes
// them.
#include <cstddef>
#include <cstdint>
#include <span>

namespace audio {

// Samples held here at most (a scene's sounds come to about 3-6 MB), since
// they are decoded while the scene before still holds its own; a sound past
// it decodes at its first decode as usual.
inline constexpr std::size_t DECODED_AHEAD_BUDGET = 8u * 1024 * 1024;

// Main thread: opens the device output when it is not open yet (as a play
// would); whether decodeAhead can decode now.
bool canDecodeAhead();
// Any thread: decodes the whole frames of these MP3 bytes for the device
// and keeps the samples for the first decode of a sound of the same bytes.
// Does nothing for bytes that are no MP3, that the decoder refuses (the
// sound's own decode then says why), past the budget, or while the output
// is closed.
void decodeAhead(std::span<const std::uint8_t> mp3);
// Main thread: lets go of the samples decoded ahead and not taken.
void forgetDecodedAhead();
// The bytes of samples decoded ahead and not taken yet.
std::size_t decodedAheadBytes();

}  // namespace audio
