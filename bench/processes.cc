/*
 * Starts this executable again as a child, collects the lines it prints, and on the child's side
 * picks the worker to run by name. The parent reads the child's standard output through a pipe
 * until it closes, then takes the exit status. In the child, worker_main hands a WorkerCall to a
 * new thread, which finds the name in a table and writes the status back.
 */
#include "processes.h"

#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "workers.h"

namespace vxbench {

void run_worker(const std::vector<std::string>& args, Collected& out) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) {
    perror("pipe");
    exit(1);
  }
  pid_t pid = fork();
  if (pid == 0) {
    dup2(pipe_fds[1], 1);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    std::vector<char*> argv;
    static char self[] = "/proc/self/exe";
    argv.push_back(self);
    static char worker[] = "--worker";
    argv.push_back(worker);
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv("/proc/self/exe", argv.data());
    perror("execv");
    // Only reached when execv fails. _exit leaves without flushing the stdio buffers copied from
    // the parent, whose contents could otherwise be printed twice.
    _exit(127);
  }
  // The parent's copy of the write end has to go, or fgets would never see the end of the file
  // after the child exits.
  close(pipe_fds[1]);
  FILE* in = fdopen(pipe_fds[0], "r");
  char line[4096];
  while (fgets(line, sizeof(line), in) != nullptr) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    out.add_line(text);
  }
  fclose(in);
  int status = 0;
  // Waiting comes after reading, since a child blocked on a full pipe would never exit. One ended
  // by a signal also counts as failed, but the samples it printed stay in out.
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::string what;
    for (const std::string& a : args) what += (what.empty() ? "" : " ") + a;
    out.add_failure(what);
    fprintf(stderr, "vornix-bench: worker '%s' failed\n", what.c_str());
  }
}

namespace {

// The workers by name; `arg(i, fallback)` is the worker's i-th argument.
using Arg = std::function<std::string(int, const char*)>;
struct WorkerRow {
  const char* name;
  int (*run)(const Arg& arg);
};
const WorkerRow kWorkers[] = {
    {"bare-boot", [](const Arg& arg) { return bare_boot_worker(arg(0, "stack")); }},
    {"boot", [](const Arg& arg) { return boot_worker(arg(0, "empty")); }},
    {"calls", [](const Arg& arg) { return calls_worker(std::stoi(arg(0, "5"))); }},
    {"scene", [](const Arg& arg) { return scene_worker(arg(0, "raw"), std::stoi(arg(1, "5"))); }},
    {"canvas2d", [](const Arg& arg) { return canvas2d_worker(arg(0, "sprites-720"), std::stoi(arg(1, "5"))); }},
    {"chromium2d", [](const Arg& arg) { return chromium2d_worker(std::stoi(arg(0, "5"))); }},
    {"sound", [](const Arg& arg) { return sound_worker(arg(0, "offline"), std::stoi(arg(1, "5"))); }},
    {"chromium-sound", [](const Arg& arg) { return chromium_sound_worker(std::stoi(arg(0, "5"))); }},
};

struct WorkerCall {
  int argc;
  char** argv;
  int status;
};

void* run_worker_thread(void* data) {
  auto* call = static_cast<WorkerCall*>(data);
  std::string name = call->argv[2];
  Arg arg = [call](int i, const char* fallback) {
    // Arguments start at argv[3], after the program, --worker and the name. For "scene raw 7" argc
    // is 5, so arg(1) gives argv[4], "7", and arg(2) the fallback.
    return call->argc > i + 3 ? std::string(call->argv[i + 3]) : std::string(fallback);
  };
  for (const WorkerRow& worker : kWorkers) {
    if (name == worker.name) {
      call->status = worker.run(arg);
      return nullptr;
    }
  }
  fprintf(stderr, "vornix-bench: unknown worker %s\n", name.c_str());
  call->status = 2;
  return nullptr;
}

}  // namespace

int worker_main(int argc, char** argv) {
  // A worker runs on a thread of its own, as an app's render thread is
  // one that the JVM did not start on, with the stack size of one.
  WorkerCall call{argc, argv, 1};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, 8u << 20);
  pthread_t thread;
  if (pthread_create(&thread, &attributes, run_worker_thread, &call) != 0) {
    perror("pthread_create");
    return 1;
  }
  pthread_join(thread, nullptr);
  return call.status;
}

}  // namespace vxbench
