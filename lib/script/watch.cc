/*
 * Times each entry call on a steady clock and, from a detached thread, stops the script once the
 * call has run past the limit. Callers and that thread share one Watch, touched only under its
 * lock. A call's begin restarts the timing, its end makes the thread pass it over.
 */
#include "script/watch.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "host/log.h"
#include "script/stops.h"

namespace vx {

namespace {

using Clock = std::chrono::steady_clock;

struct Watch {
  std::mutex lock;
  std::condition_variable changed;
  v8::Isolate* isolate = nullptr;
  Clock::duration limit{};
  bool started = false;
  bool in_call = false;
  bool stopped = false;  // this call was stopped already
  bool paused = false;
  Clock::time_point began;
  Clock::time_point paused_at;
  Clock::duration paused_for{};
};

Watch& watch() {
  static Watch& w = *new Watch();  // lives as long as its thread: the process
  return w;
}

void run_watch() {
  Watch& w = watch();
  std::unique_lock<std::mutex> hold(w.lock);
  for (;;) {
    // Sleeps with the lock released, so a 1 s limit takes effect at roughly 1 to 1.02 s.
    w.changed.wait_for(hold, std::chrono::milliseconds(20));
    if (!w.in_call || w.stopped || w.paused) continue;
    // A call begun 7 s ago and paused for 3 s has run 4 s.
    Clock::duration ran = Clock::now() - w.began - w.paused_for;
    if (ran < w.limit) continue;
    w.stopped = true;
    // The lock is still held, so this call cannot end and another begin between the check and the
    // stop.
    stop_script(w.isolate, StopReason::time);
  }
}

}  // namespace

void watch_calls(v8::Isolate* isolate, double seconds) {
  Watch& w = watch();
  std::lock_guard<std::mutex> hold(w.lock);
  if (w.started || seconds <= 0) return;
  w.isolate = isolate;
  w.limit = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  w.started = true;
  log("JS: calls that run past %.3g s are stopped", seconds);
  std::thread(run_watch).detach();
}

void watched_call_begins() {
  Watch& w = watch();
  std::lock_guard<std::mutex> hold(w.lock);
  w.in_call = true;
  w.stopped = false;
  w.began = Clock::now();
  w.paused_for = Clock::duration::zero();
}

void watched_call_ends() {
  Watch& w = watch();
  std::lock_guard<std::mutex> hold(w.lock);
  w.in_call = false;
}

void watch_pause(bool paused) {
  Watch& w = watch();
  std::lock_guard<std::mutex> hold(w.lock);
  // A repeated pause would move paused_at and lose time; a repeated resume would add the same span
  // twice.
  if (paused == w.paused) return;
  w.paused = paused;
  if (paused) {
    w.paused_at = Clock::now();
  } else {
    w.paused_for += Clock::now() - w.paused_at;
  }
}

}  // namespace vx
