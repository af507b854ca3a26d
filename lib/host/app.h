// The application's state: the start-up statement, the surface, the boot.
// Written only by the entry points of host/entry.cc.
#pragma once

#include <cstdint>

class JS;

// The start-up statement (NUL-terminated, at most 63 bytes), run once by the boot.
extern char m_file[64];
// The surface size in pixels, as Java last reported it.
extern int32_t screenwidth;
extern int32_t screenheight;
// The engine host, made by the first surface report and never destroyed.
extern JS* js;
// The boot flag: 1 once the first surface report has booted the scripts.
extern uint8_t app_was_inited;
