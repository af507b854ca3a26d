// Sanitizer settings compiled into every test program of the sanitizer
// build, so that ctest, the fuzzer and a debugger all run the same way.
#include <cstring>

extern "C" {

// The JVM handles SIGSEGV itself (implicit null checks, safepoint polls,
// stack banging): the sanitizer must leave that signal to it. An allocation
// that cannot be had returns null as with the plain allocator (scripts ask
// for huge ArrayBuffers, which must end in a RangeError, not an abort).
// Leak checking stays on; a report of any kind fails the program.
const char* __asan_default_options() {
  return "handle_segv=0:allow_user_segv_handler=1:allocator_may_return_null=1:detect_leaks=1:exitcode=66:"
         "detect_stack_use_after_return=0:strict_string_checks=1:check_initialization_order=1";
}

const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

// No scan of thread-local storage: at exit the leak checker's scan of the
// dynamic TLS of libraries the JVM loaded faults now and then on a bogus
// entry ("Tracer caught signal 11"), failing a clean run. Fewer roots can
// only add reports, never hide one.
const char* __lsan_default_options() { return "use_tls=0"; }

// Each entry names an allocator inside the JVM, the engine or a system
// library, never a caller of ours, so that a leak in the library itself is
// still reported.
const char* __lsan_default_suppressions() {
  return
      // The JVM allocates its native memory through these wrappers and keeps
      // the pointers where LeakSanitizer does not look (the mmap'd Java heap,
      // metaspace, the code cache). A test's JVM lives until the process ends.
      "leak:os::malloc\n"
      "leak:os::realloc\n"
      "leak:os::strdup\n"
      // Inflater state for reading jar files; its address is held by a Java
      // object, that is in the mmap'd Java heap.
      "leak:Java_java_util_zip_Inflater_init\n"
      "leak:inflateInit2_\n"
      // The dynamic loader's list of globally visible libraries (the JVM
      // loads them with dlopen), held in the loader's own data; it is found
      // only through thread-local storage, which is not scanned (above).
      "leak:add_to_global_resize\n"
      // The same for the list of what a library opened with dlopen depends
      // on, and for dlerror's message of one that could not be opened (kept
      // per thread until the next call).
      "leak:_dl_map_object_deps\n"
      "leak:_dlerror_run\n"
      "leak:_dl_exception_create\n"
      // PulseAudio's client library keeps per-thread state (66 bytes, the
      // same after a failed connection with nothing else done) that only its
      // thread-local storage points at, which is not scanned (above). Its
      // frames carry no frame pointers, so the report stops inside it.
      "leak:libpulse.so.0\n"
      // The decoders loaded at run time (libavformat and what it needs,
      // GLib among them) bring thread-local storage: the loader's vector of
      // it grows with them, and GLib keeps its per-thread state there. Both
      // are found only through thread-local storage (above).
      "leak:_dl_resize_dtv\n"
      "leak:libglib-2.0.so.0\n"
      // The engine keeps page metadata, slot sets and remembered sets in its
      // own mmap'd heap pages, which LeakSanitizer does not scan. The isolate
      // lives until the process ends by design: nothing is torn down.
      "leak:v8::internal::MemoryChunk::MemoryChunk\n"
      "leak:v8::internal::MemoryChunk::AllocateSlotSet\n"
      // Typed slot sets: those of code pages whose optimised code refers to
      // young objects.
      "leak:v8::internal::MemoryChunk::AllocateTypedSlotSet\n"
      "leak:v8::internal::TypedSlots::NewChunk\n"
      "leak:v8::internal::Page::AllocateFreeListCategories\n"
      "leak:v8::internal::Heap::GenerationalBarrierSlow\n"
      "leak:v8::internal::CodeObjectRegistry::RegisterNewlyAllocatedCodeObject\n";
}

}  // extern "C"
