// The host bridge's process-wide state, gathered: what the entry points own
// and every other folder reads. Each header stands for one concern, so a file
// that needs only one (most only log) includes that one alone.
#pragma once

#include "host/app.h"          // start-up statement, surface, engine host, boot flag
#include "host/controllers.h"  // the controller table
#include "host/entry_call.h"   // the entry call's JNI environment and host class
#include "host/log.h"          // the log and its tag

// Process-wide state the GL binding keeps for itself, where it lives:
// - gl/view_cache.cc: the data arguments met last (known_views, last_known,
//   and the views whose storage the engine kept inline), held weakly and
//   never freed, as the engine lives until the process ends;
// - gl/attribute_arrays.cc: which attribute arrays read a buffer
//   (arrays_with_buffer) and how many arrays GL has (array_count), reset
//   with the GL context;
// - gl/uniform_arrays.cc: the script function that copies plain arrays of
//   uniform values and the typed arrays it copies into (script_copy), made
//   on first use.
