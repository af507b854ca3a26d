// The engine's start-up snapshot. Debian's engine has its snapshot built in;
// the Android package's engine loads "snapshot_blob.bin", which must match
// the engine binary exactly. The build embeds the file that comes with the
// engine (VORNIX_SNAPSHOT_FILE) into the library, so the boot reads no file
// and asks the host for no asset, and the two cannot drift apart.
#include "script/engine_versions.h"

#ifdef VORNIX_SNAPSHOT_FILE
asm(".pushsection .rodata.vx_snapshot,\"a\"\n"
    ".balign 16\n"
    ".globl vx_snapshot_start\n"
    ".hidden vx_snapshot_start\n"
    "vx_snapshot_start:\n"
    ".incbin \"" VORNIX_SNAPSHOT_FILE
    "\"\n"
    ".globl vx_snapshot_end\n"
    ".hidden vx_snapshot_end\n"
    "vx_snapshot_end:\n"
    ".size vx_snapshot_start, vx_snapshot_end - vx_snapshot_start\n"
    ".popsection\n");
extern "C" const char vx_snapshot_start[];
extern "C" const char vx_snapshot_end[];
#endif

namespace vx {

void give_engine_its_snapshot() {
#ifdef VORNIX_SNAPSHOT_FILE
  static v8::StartupData blob = {vx_snapshot_start, static_cast<int>(vx_snapshot_end - vx_snapshot_start)};
  v8::V8::SetSnapshotDataBlob(&blob);
#endif
}

}  // namespace vx
