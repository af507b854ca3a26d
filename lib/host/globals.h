// The host bridge's process-wide state, gathered: what the entry points own
// and every other folder reads. Each header stands for one concern, so a file
// that needs only one (most only log) includes that one alone.
#pragma once

#include "host/app.h"          // start-up statement, surface, engine host, boot flag
#include "host/controllers.h"  // the controller table
#include "host/entry_call.h"   // the entry call's JNI environment and host class
#include "host/log.h"          // the log and its tag
