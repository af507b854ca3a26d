// AAudio output: what Android 8.0 (API 26) and later play the mix through.
// Built into the Android library; the desktop compiles it only into its
// test, against a stand-in library.
#pragma once

#include <memory>

#include "audio/audio.h"

namespace vx::audio {

// A sink on the AAudio library `library` (its file name for dlopen), or null
// when it is not there or opens no stream.
std::unique_ptr<Sink> open_aaudio_sink(double rate, const char* library);

}  // namespace vx::audio
