// What a process holds, for the long runs (soak, fuzzer) that watch their
// memory.
#pragma once

#include <jni.h>

#include <string>

namespace vxsupport {

// The resident set, in KiB (-1 when /proc cannot be read).
long resident_kib();
// The resident set by kind: "brk A anon B files C" (MiB), which says where
// growth comes from.
std::string resident_by_kind();
// The process heap in use (malloc: the library, the engine's own allocations,
// the JVM's native side), in MiB; 0 where the allocator keeps no such count.
double malloc_in_use_mib();
// Under the sanitizers: what their allocator holds besides, freed blocks in
// quarantine and caches (MiB); -1 without them.
double sanitizer_heap_mib();
double sanitizer_allocated_mib();

struct JavaHeap {
  double used_mib, committed_mib;
};
// From java.lang.Runtime (checked JNI wants every call's exception state
// looked at); aborts when a call throws.
JavaHeap java_heap(JNIEnv* env);

}  // namespace vxsupport
