// Runs script files through the real runtime, one frame each, and prints
// their values; the library's log lines are printed as they are written,
// so that they are seen even when the process ends abruptly.
#include <android/log.h>

#include <fstream>
#include <sstream>

#include "harness/runtime.h"

static void print_log(const struct __android_logger_data* data, const char* message) {
  fprintf(stderr, "log %s: %s\n", data->tag ? data->tag : "", message ? message : "");
}

int main(int argc, char** argv) {
  auto& rt = vxtest::Runtime::get();
  rt.boot_for_eval();
  __android_log_set_logger(print_log);
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i]);
    std::stringstream s;
    s << in.rdbuf();
    printf("%s => %s\n", argv[i], rt.eval(s.str()).c_str());
    fflush(stdout);
  }
  printf("jvm: %s\n", rt.jvm_output().c_str());
}
