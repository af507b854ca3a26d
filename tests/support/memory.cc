/*
 * Measures the process's memory from several sources: the kernel's /proc files, the C allocator, a
 * sanitizer runtime and the Java heap. The functions are independent and keep no state between
 * calls. Units differ, with resident_kib in KiB and the other figures in MiB.
 */
#include "support/memory.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Present only when a sanitizer runtime is linked in.
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));
// A weak symbol that is not linked in has a null address, so it must be tested before it is
// called.
extern "C" size_t __sanitizer_get_heap_size() __attribute__((weak));

namespace vxsupport {

// statm counts pages, so 250 resident pages of 4096 bytes give 1000 KiB.
long resident_kib() {
  FILE* f = fopen("/proc/self/statm", "r");
  if (!f) return -1;
  long size = 0, resident = 0;
  if (fscanf(f, "%ld %ld", &size, &resident) != 2) resident = -1;
  fclose(f);
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

std::string resident_by_kind() {
  FILE* f = fopen("/proc/self/smaps", "r");
  if (!f) return "";
  char line[512];
  long brk = 0, anon = 0, files = 0;
  int kind = 0;
  while (fgets(line, sizeof(line), f)) {
    unsigned long start, end;
    // Only a mapping's header line starts with an address range. Its kind is remembered for the
    // Rss line that follows; mappings without a slash in the line, such as the stack, count as
    // anon.
    if (sscanf(line, "%lx-%lx", &start, &end) == 2 && strchr(line, ' ')) {
      const char* path = strchr(line, '/');
      kind = strstr(line, "[heap]") ? 0 : (path ? 2 : 1);
      continue;
    }
    long kib;
    if (sscanf(line, "Rss: %ld kB", &kib) == 1) (kind == 0 ? brk : kind == 1 ? anon : files) += kib;
  }
  fclose(f);
  char text[128];
  snprintf(text, sizeof(text), "brk %.1f anon %.1f files %.1f", brk / 1024.0, anon / 1024.0, files / 1024.0);
  return text;
}

double malloc_in_use_mib() {
  struct mallinfo2 heap = mallinfo2();
  // Blocks that malloc obtained through mmap are counted apart from those in its arenas, so both
  // are added.
  return (heap.uordblks + heap.hblkhd) / 1048576.0;
}

double sanitizer_heap_mib() { return __sanitizer_get_heap_size ? __sanitizer_get_heap_size() / 1048576.0 : -1; }

double sanitizer_allocated_mib() {
  return __sanitizer_get_current_allocated_bytes ? __sanitizer_get_current_allocated_bytes() / 1048576.0 : -1;
}

// Used memory is total less free: 64 MiB with 40 free reports 24. No collection is requested, so
// garbage not yet collected counts as used.
JavaHeap java_heap(JNIEnv* env) {
  jclass runtime_class = env->FindClass("java/lang/Runtime");
  jmethodID get_runtime = env->GetStaticMethodID(runtime_class, "getRuntime", "()Ljava/lang/Runtime;");
  jmethodID total_memory = env->GetMethodID(runtime_class, "totalMemory", "()J");
  jmethodID free_memory = env->GetMethodID(runtime_class, "freeMemory", "()J");
  jobject runtime = env->CallStaticObjectMethod(runtime_class, get_runtime);
  if (env->ExceptionCheck()) abort();
  jlong total = env->CallLongMethod(runtime, total_memory);
  if (env->ExceptionCheck()) abort();
  jlong free_bytes = env->CallLongMethod(runtime, free_memory);
  if (env->ExceptionCheck()) abort();
  env->DeleteLocalRef(runtime);
  env->DeleteLocalRef(runtime_class);
  return {(total - free_bytes) / 1048576.0, total / 1048576.0};
}

}  // namespace vxsupport
