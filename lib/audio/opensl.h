// OpenSL ES output: what Android below API 26 (and any device whose AAudio
// opens no stream) plays the mix through. Built into the Android library;
// the desktop compiles it only into its test, against a stand-in library.
#pragma once

#include <memory>

#include "audio/audio.h"

namespace vx::audio {

// A sink on the OpenSL ES library `library` (its file name for dlopen), or
// null when it is not there or gives no player.
std::unique_ptr<Sink> open_opensl_sink(double rate, const char* library);

}  // namespace vx::audio
