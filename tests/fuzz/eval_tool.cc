// Runs script files through the real runtime, one frame each, and prints
// their values and log lines: for replaying what the fuzzer found.
#include "harness/runtime.h"
#include <fstream>
#include <sstream>
int main(int argc, char** argv) {
  auto& rt = vxtest::Runtime::get();
  rt.boot_for_eval();
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i]); std::stringstream s; s << in.rdbuf();
    printf("%s => %s\n", argv[i], rt.eval(s.str()).c_str());
    for (auto& m : rt.log_messages()) printf("  log: %s\n", m.c_str());
  }
  printf("jvm: %s\n", rt.jvm_output().c_str());
}
