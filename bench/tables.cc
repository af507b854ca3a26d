// Each table is a list of rows and one function that makes a row's cells;
// one printer prints them all.
#include "tables.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "statistics.h"

namespace vxbench {

namespace {

using Cells = std::vector<std::string>;
using samples::Boot;
using samples::Call;
using samples::Scene;

// Builds one Markdown row, so {"a", "b"} prints as "| a | b |". An empty cell still gets its bars,
// which keeps the later columns in place.
void print_row(const Cells& cells) {
  std::string line = "|";
  for (const std::string& c : cells) line += " " + c + " |";
  puts(line.c_str());
}

// The heading, the rule, then the cells of every row; a row whose cells
// come back empty is left out.
template <typename Row, typename MakeCells>
void print_table(const Cells& headings, const std::vector<Row>& rows, MakeCells make_cells) {
  // The heading list sets the number of columns, and the rule gets one "---|" for each. make_cells
  // must return its cells in the same number and order, or nothing at all; the heading and the
  // rule are printed even when each row is left out.
  print_row(headings);
  std::string rule = "|";
  for (size_t i = 0; i < headings.size(); ++i) rule += "---|";
  puts(rule.c_str());
  for (const Row& row : rows) {
    Cells cells = make_cells(row);
    if (!cells.empty()) print_row(cells);
  }
}

std::string verdict(bool met) { return met ? "met" : "**missed**"; }

std::string cpu_model() {
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("model name", 0) == 0) {
      size_t colon = line.find(':');
      // In "model name : X" the colon and the blank after it are skipped, which leaves "X". The
      // first matching line answers for the whole machine, since the kernel repeats it for each
      // logical CPU.
      if (colon != std::string::npos) return line.substr(colon + 2);
    }
  }
  return "unknown CPU";
}

// The load averages over 1, 5 and 15 minutes, as the kernel gives them.
std::string load_average() {
  std::ifstream in("/proc/loadavg");
  double one = 0, five = 0, fifteen = 0;
  // The file goes on after these three numbers with fields that are not needed; fewer than three
  // readable numbers give "unknown".
  if (!(in >> one >> five >> fifteen)) return "unknown";
  return format("%.2f", one) + ", " + format("%.2f", five) + ", " + format("%.2f", fifteen);
}

void print_machine(const Collected& c) {
  utsname u;
  uname(&u);
  printf("Machine: %s, %ld logical CPUs, Linux %s; %s; V8 %s; JVM %s.\n", cpu_model().c_str(),
         sysconf(_SC_NPROCESSORS_ONLN), u.release, c.info(samples::Info::renderer).c_str(),
         c.info(samples::Info::v8).c_str(), c.info(samples::Info::jvm).c_str());
  printf("Load average (1, 5, 15 minutes) at the end of the run: %s.\n", load_average().c_str());
  printf(
      "Values are medians ±half the interquartile range over repeated runs; ratios are taken per round, side by "
      "side in the same process, then summarised.\n\n");
}

// Pass-through and uniform arrays: binding overhead against the floor.
struct CallRow {
  // The task is part of the key under which samples::call finds the samples, so it must match the
  // worker's name for the loop exactly. The label is only what the table prints.
  const char* task;
  const char* label;
  double target;  // overhead / empty at most this; 0 for none
};
// Both call tables walk this list, so a row added here appears in the timing table and, if it has
// instruction samples, in the instruction table too. The targets are used by the timing table
// alone.
const std::vector<CallRow> kCallRows = {
    {"uniform4f", "`_gl.uniform4f`", 0.5},
    {"viewport", "`_gl.viewport`", 0.5},
    {"enable", "`_gl.enable`", 0.5},
    {"bindTexture", "`_gl.bindTexture`", 0.5},
    {"uniformMatrix4fv_typed", "`uniformMatrix4fv` Float32Array", 1.0},
    {"uniform4fv_typed", "`uniform4fv` Float32Array", 1.0},
    {"uniformMatrix4fv_plain", "`uniformMatrix4fv` plain array", 0},
    {"uniform4fv_plain", "`uniform4fv` plain array", 0},
};

void print_calls(const Collected& c, int call_samples) {
  printf("### Calls from a script loop (ns per call, %d samples each)\n\n", call_samples);
  printf(
      "Two floors: an empty native function (the engine's regular callback), and the same with an empty fast "
      "twin of the library's twin's signature (the engine's fast call). Overhead is in units of the first.\n\n");
  print_table({"path", "library", "native C++", "empty native", "empty fast twin", "overhead (library − native)",
               "overhead / empty", "target", ""},
              kCallRows, [&](const CallRow& r) -> Cells {
                const auto &js = c.get(samples::call(r.task, Call::library)),
                           &cpp = c.get(samples::call(r.task, Call::native)),
                           &empty = c.get(samples::call(r.task, Call::empty)),
                           &empty_fast = c.get(samples::call(r.task, Call::empty_fast));
                // Differences and ratios are taken sample by sample before any median. With
                // library 30 ns, native 10 ns and empty 40 ns, the overhead is 20 ns and the
                // relative overhead 0.5, which just meets a target of 0.5.
                auto overhead = difference(js, cpp);
                auto relative = ratio(overhead, empty);
                // Without samples there is no median to compare, so met stays false and a row that
                // has a target reads as missed. For a row without a target the value of met is not
                // printed.
                bool met = !relative.empty() && median(relative) <= r.target;
                return {r.label,
                        stat(js, 1),
                        stat(cpp, 1),
                        stat(empty, 1),
                        stat(empty_fast, 1),
                        stat(overhead, 1),
                        stat(relative, 2),
                        r.target > 0 ? format("≤ %.1f", r.target) : "—",
                        r.target > 0 ? verdict(met) : ""};
              });

  printf(
      "\nThe same loops in instructions retired per call (user space, this thread; the CPU's counter, which other "
      "load on the machine does not disturb):\n\n");
  print_table({"path", "library", "native C++", "empty native", "empty fast twin", "overhead", "overhead / empty"},
              kCallRows, [&](const CallRow& r) -> Cells {
                const auto &js = c.get(samples::call(r.task, Call::library_instructions)),
                           &cpp = c.get(samples::call(r.task, Call::native_instructions)),
                           &empty = c.get(samples::call(r.task, Call::empty_instructions)),
                           &empty_fast = c.get(samples::call(r.task, Call::empty_fast_instructions));
                // A row without instruction samples is dropped, where the timing table above keeps
                // its row. The heading and the introduction stay even if no row is left.
                if (js.empty()) return {};
                auto overhead = difference(js, cpp);
                return {r.label,
                        stat(js, 0),
                        stat(cpp, 0),
                        stat(empty, 0),
                        stat(empty_fast, 0),
                        stat(overhead, 0),
                        stat(ratio(overhead, empty), 2)};
              });
}

struct UploadRow {
  const char* function;
  size_t bytes;
  const char* size_label;
};
// Makes the eight rows function by function: the four sizes of bufferData, smallest first, then
// the same four of bufferSubData.
std::vector<UploadRow> upload_rows() {
  struct Size {
    size_t bytes;
    const char* label;
  };
  // The byte count does two jobs: it is part of the sample key through upload_task, and it is the
  // numerator of the printed rate. The label must be kept in step with it by hand.
  const Size sizes[] = {{1024, "1 KiB"}, {65536, "64 KiB"}, {1048576, "1 MiB"}, {16777216, "16 MiB"}};
  std::vector<UploadRow> rows;
  for (const char* function : {"bufferData", "bufferSubData"})
    for (const Size& s : sizes) rows.push_back({function, s.bytes, s.label});
  return rows;
}
// The least share of the native rate that meets the target. The table's "≥ 90 %" cell is a literal
// of its own, so a change here must be made there too.
constexpr double kUploadTarget = 0.9;

void print_uploads(const Collected& c) {
  printf("\n### Buffer uploads from typed arrays (GB/s)\n\n");
  print_table({"path", "size", "library", "native `glBufferData`/`glBufferSubData`", "library / native", "target", ""},
              upload_rows(), [&](const UploadRow& r) -> Cells {
                std::string task = samples::upload_task(r.function, r.bytes);
                // Bytes per nanosecond: GB/s.
                auto rate = [&](const std::vector<double>& ns) {
                  std::vector<double> out;
                  // Each time is turned into a rate on its own, which keeps the rounds paired for
                  // the ratio below: 65536 bytes in 8192 ns are 8 bytes per ns, so 8 GB/s.
                  for (double t : ns) out.push_back(static_cast<double>(r.bytes) / t);
                  return out;
                };
                auto js = rate(c.get(samples::call(task, Call::library)));
                auto cpp = rate(c.get(samples::call(task, Call::native)));
                auto share = ratio(js, cpp);
                // Rates are compared here, not times, so more is better and the test is "at
                // least", the reverse of the other tables' "at most".
                bool met = !share.empty() && median(share) >= kUploadTarget;
                // The share is scaled by 100 for print only: 0.93 appears as 93.00 %, while the
                // verdict uses the unscaled value.
                return {std::string("`") + r.function + "`", r.size_label, stat(js, 2), stat(cpp, 2),
                        stat(share, 2, 100) + " %",          "≥ 90 %",     verdict(met)};
              });
}

struct HostRow {
  const char* task;
  const char* label;
};
// For these tasks the samples under Call::native are read as the bare JNI static call, not as a GL
// call from C++.
const std::vector<HostRow> kHostRows = {
    {"getItem", "`localStorage.getItem`"},
    {"consoleLog", "`console.log`"},
    {"audioHandle", "`_audio.handle`"},
};

void print_host_calls(const Collected& c) {
  printf("\n### Host calls through the JVM (ns per call)\n\n");
  print_table({"path", "library", "bare JNI static call", "empty native", "library / bare JNI"}, kHostRows,
              [&](const HostRow& r) -> Cells {
                const auto &js = c.get(samples::call(r.task, Call::library)),
                           &jni = c.get(samples::call(r.task, Call::native)),
                           &empty = c.get(samples::call(r.task, Call::empty));
                return {r.label, stat(js, 0), stat(jni, 1), stat(empty, 1), stat(ratio(js, jni), 1) + "×"};
              });
  // These two tasks have no row in the table. They serve only the sentences below it, as
  // yardsticks for the time of getItem.
  const auto& echo = c.get(samples::call(samples::kJniEchoTask, Call::native));
  const auto& host_get = c.get(samples::call(samples::kHostGetTask, Call::native));
  printf(
      "\nFor scale: a JNI static call from C++ that passes a text and gets one back costs %s ns; the host's own "
      "`storeGetString`, called so from C++ with the same key (its map look-up included), %s ns.\n",
      stat(echo, 0).c_str(), stat(host_get, 0).c_str());
  // The same round trip through the library: a text to the host and its answer back as a script string.
  const auto& get_item_ns = c.get(samples::call("getItem", Call::library));
  // Uses the echo as the divisor, not the bare JNI call of the table's last column, because the
  // echo carries a text both ways as getItem does. The limit of 1.5 stands both in the printed
  // text and in the verdict's test, so the two must change together.
  std::vector<double> get_item = ratio(get_item_ns, echo);
  printf("`localStorage.getItem` / that round trip: %s (target ≤ 1.5: %s); / the same host call from C++: %s.\n",
         stat(get_item, 2).c_str(), verdict(!get_item.empty() && median(get_item) <= 1.5).c_str(),
         stat(ratio(get_item_ns, host_get), 2).c_str());
}

// Phases in ms and instruction counts in millions: both are samples × 1e-6.
struct BootRow {
  // The measure picks the samples, and the same measure is looked up for each bootstrap and, where
  // bare is true, for the two bare engine settings.
  Boot measure;
  const char* label;
  bool bare;  // the bare engine has the phase too
  int digits;
};
// Rows print in this order. A phase with bare set to false leaves its last two cells blank instead
// of looking for samples, so "n/a" there does not get confused with a phase the bare engine does
// not have.
const std::vector<BootRow> kBootRows = {
    {Boot::call, "JNI call to the entry's first line", false, 3},
    {Boot::engine, "engine platform and initialisation", true, 3},
    {Boot::isolate, "isolate", true, 3},
    {Boot::registration, "registration (templates)", false, 3},
    {Boot::context, "context", true, 3},
    {Boot::statement, "start-up statement (and global seating)", false, 3},
    {Boot::bootstrap, "bootstrap (read and run)", false, 3},
    {Boot::loaded, "`_documentLoaded`", false, 3},
    {Boot::total, "**total**", true, 3},
    {Boot::isolate_instructions, "isolate: instructions (millions)", true, 2},
    {Boot::registration_instructions, "registration: instructions (millions)", false, 2},
    {Boot::context_instructions, "context: instructions (millions)", true, 2},
    {Boot::total_instructions, "total: instructions (millions)", true, 2},
};
// The limits for the two verdicts under the boot table. The sentence printed there repeats 1.2 and
// 1.3 as text, so a new limit has to be written in both places.
constexpr double kBootTarget = 1.2;
// The stock bootstrap adds at most 30 % to the empty one's boot.
constexpr double kStockBootTarget = 1.3;

void print_boot(const Collected& c) {
  printf("\n### Boot (ms): first surface report to the return of `_documentLoaded`\n\n");
  print_table({"phase", "empty bootstrap", "stock bootstrap", "stock bootstrap, a game that makes a WebGL context",
               "bare engine (JVM and Mesa loaded)", "bare engine alone"},
              kBootRows, [&](const BootRow& r) -> Cells {
                // One scale serves both kinds of row: 2,500,000 ns print as 2.5 ms, and 2,500,000
                // instructions as 2.5 million, with the row's own number of digits.
                auto cell = [&](const std::string& key) { return stat(c.get(key), r.digits, 1e-6); };
                return {r.label,
                        cell(samples::boot("empty", r.measure)),
                        cell(samples::boot("stock", r.measure)),
                        cell(samples::boot("stock-webgl", r.measure)),
                        r.bare ? cell(samples::bare_boot("stack", r.measure)) : "",
                        r.bare ? cell(samples::bare_boot("alone", r.measure)) : ""};
              });
  // These ratios divide one median by another, because separate boot processes have no shared
  // round to pair. If one of the medians is NaN, the ratio is NaN too: format prints "n/a", and
  // the comparison with the target is false, so the verdict reads as missed.
  double bare = median(c.get(samples::bare_boot("stack", Boot::total)));
  double empty = median(c.get(samples::boot("empty", Boot::total)));
  double stock = median(c.get(samples::boot("stock", Boot::total)));
  double webgl_game = median(c.get(samples::boot("stock-webgl", Boot::total)));
  // The first script has no row of its own in the table; it is used only in the closing sentence,
  // where it is added to the bare engine's total.
  double first_script = median(c.get(samples::bare_boot("stack", Boot::first_script)));
  double bare_work = median(c.get(samples::bare_boot("stack", Boot::total_instructions)));
  double empty_work = median(c.get(samples::boot("empty", Boot::total_instructions)));
  printf(
      "\nBoot with the empty bootstrap / bare isolate and context in the same setting: %s (target ≤ 1.2: %s); "
      "with the stock bootstrap: %s. Stock bootstrap / empty bootstrap: %s (target ≤ 1.3: %s); with a game that "
      "makes a WebGL context, which compiles the page's and the canvases' code: %s. Each boot is a "
      "process of its own: the ratio is of medians. In instructions of the booting thread, which load does not "
      "disturb: %s.\n",
      format("%.2f", empty / bare).c_str(), verdict(empty / bare <= kBootTarget).c_str(),
      format("%.2f", stock / bare).c_str(), format("%.2f", stock / empty).c_str(),
      verdict(stock / empty <= kStockBootTarget).c_str(), format("%.2f", webgl_game / empty).c_str(),
      format("%.2f", empty_work / bare_work).c_str());
  // Adding the first script makes the two sides do more of the same work. With an empty bootstrap
  // at 30 ms, a bare engine at 24 ms and a first script of 1 ms, the ratio falls from 1.25 to 30 /
  // 25 = 1.20.
  printf(
      "The bare engine runs no script; its first one (empty, compiled and run after the context, in the same "
      "setting) takes %s ms, which the library's boot pays in its start-up statement: with it, empty bootstrap / "
      "bare engine: %s.\n",
      format("%.3f", first_script * 1e-6).c_str(), format("%.2f", empty / (bare + first_script)).c_str());
}

struct SceneRow {
  // The mode is the string given to scene_worker, which also builds its sample keys from it, so
  // the two must agree.
  const char* mode;
  const char* label;
  double target;  // library / native at most this; 0 for none
};
// The "raw" mode is not named in scene_worker: it takes the last branch there, which runs the
// sprite scene on _gl. A misspelt mode would take that branch as well and file its samples under
// the misspelt key, where this table does not look.
const std::vector<SceneRow> kSceneRows = {
    {"raw", "on `_gl` directly", 1.2},
    {"stock", "stock bootstrap's WebGL context", 1.05},
    {"stock-composited", "the same context composited (its canvas's framebuffer copied onto the surface each frame)",
     0},
    {"instanced",
     "WebGL 2 frame on `_gl`'s OpenGL ES 3.0 members: 4,000 instanced sprites, 4 vertex arrays, "
     "`bufferSubData` + `drawElementsInstanced`",
     0},
    {"instanced-stock", "the same WebGL 2 frame through the stock bootstrap's WebGL 2 context", 0},
};

void print_scene(const Collected& c) {
  printf(
      "\n### Frames (ms): the sprite-batch scene (2,000 quads, 8 batches, `bufferSubData` + `drawElements`), and "
      "a WebGL 2 frame\n\n");
  print_table({"path", "library frame", "native frame", "library / native", "target", "",
               "submit only: library / native", "same pixels"},
              kSceneRows, [&](const SceneRow& r) -> Cells {
                // scene_worker emits one median per side in each round, a library block followed
                // by a native one, so equal positions in the two lists belong to the same round
                // and ratio can pair them.
                const auto &js = c.get(samples::scene(r.mode, Scene::library_frame)),
                           &cpp = c.get(samples::scene(r.mode, Scene::native_frame));
                auto frame = ratio(js, cpp);
                // Submit times stop before glFinish while frame times include it, so this ratio
                // shows the cost of issuing the calls without the wait for the drawing.
                auto submit = ratio(c.get(samples::scene(r.mode, Scene::library_submit)),
                                    c.get(samples::scene(r.mode, Scene::native_submit)));
                const auto& same = c.get(samples::scene(r.mode, Scene::same_pixels));
                // Each worker process reports 1 or 0 once, and a single 0 turns the cell to "no".
                // all_of is true for an empty list, hence the separate test, which also lets the
                // cell say "n/a".
                bool all_same = !same.empty() && std::all_of(same.begin(), same.end(), [](double v) { return v == 1; });
                bool met = !frame.empty() && median(frame) <= r.target;
                // Unlike in the call table, a row without frame samples gets a blank verdict here,
                // not a missed one.
                return {r.label,
                        stat(js, 3, 1e-6),
                        stat(cpp, 3, 1e-6),
                        stat(frame, 2) + "×",
                        r.target > 0 ? format("≤ %.2f×", r.target) : "—",
                        frame.empty() || r.target <= 0 ? "" : verdict(met),
                        stat(submit, 2) + "×",
                        same.empty() ? "n/a" : (all_same ? "yes" : "**no**")};
              });
}

// The 2D canvas: each scene against the same scene in headless Chromium on
// the same GL, taken in turns in the same run (a process of each per turn);
// Chromium's frames end with a readback that waits for its GPU, whose cost
// alone is shown and, in the last ratio, taken off Chromium's frame.
void print_canvas2d(const Collected& c) {
  using samples::Canvas2D;
  // The frames of this one scene decide for the whole section: without them neither the other rows
  // nor the churn sentence at the end are printed, even if they have samples.
  if (c.get(samples::canvas2d("sprites-1080", Canvas2D::frame)).empty()) return;
  printf(
      "\n### The 2D canvas (ms; through the stock bootstrap, frames up to glFinish's return; Chromium's in the same "
      "run)\n\n");
  struct Row {
    const char* mode;
    const char* label;
    double target;  // of the frame over Chromium's; 0 for none
  };
  // clang-format off
  const std::vector<Row> rows = {
      {"sprites-720", "a 2D sprite game at 1280x720: 64x64 tiles, 500 sprites from one atlas (turned, scaled, own `globalAlpha`), 20 `fillText`, four paths", 0},
      {"sprites-1080", "the same game at 1920x1080", 0.5},
      {"text", "a text object: two lines measured, the canvas fitted to them (130-190x64), drawn, uploaded with `texImage2D`, shown by a quad (the update: frames with it minus frames without)", 0},
  };
  // clang-format on
  print_table({"2D canvas", "first `getContext('2d')`", "Chromium's", "frame (text: update)", "Chromium's",
               "Chromium's readback alone", "frame / Chromium's", "frame / (Chromium's − readback)", "target", ""},
              rows, [&](const Row& r) -> Cells {
                // The text row reports an update, not a frame, so several of its cells are worked
                // out differently or left blank.
                bool text = std::string(r.mode) == "text";
                // The lambda returns a copy of the samples, since its return type is deduced as a
                // value. The reference to sync below is still valid, because it extends the life
                // of that copy.
                auto get = [&](Canvas2D m) { return c.get(samples::canvas2d(r.mode, m)); };
                // For text, the frames without the object are taken off those with it: 5 ms with
                // and 3 ms without give an update of 2 ms. Chromium's side is treated the same
                // way, so what both kinds of frame share cancels out.
                std::vector<double> ours =
                    text ? difference(get(Canvas2D::frame), get(Canvas2D::base_frame)) : get(Canvas2D::frame);
                std::vector<double> theirs =
                    text ? difference(get(Canvas2D::chromium_frame), get(Canvas2D::chromium_base_frame))
                         : get(Canvas2D::chromium_frame);
                const auto& sync = get(Canvas2D::chromium_sync);
                auto against = ratio(ours, theirs);
                // With 3 ms here, 8 ms for Chromium and a readback of 2 ms, the plain ratio is 3 /
                // 8 = 0.38 and this one 3 / 6 = 0.50. The verdict uses the plain one. For text the
                // result is not shown, as the subtraction above has already removed what the
                // frames have in common.
                auto against_drawing = ratio(ours, difference(theirs, sync));
                bool met = !against.empty() && median(against) <= r.target;
                return {r.label,
                        stat(get(Canvas2D::first_context), 1, 1e-6),
                        stat(get(Canvas2D::chromium_first_context), 1, 1e-6),
                        stat(ours, 2, 1e-6),
                        stat(theirs, 2, 1e-6),
                        text ? "" : stat(sync, 2, 1e-6),
                        stat(against, 2) + "×",
                        text ? "" : stat(against_drawing, 2) + "×",
                        r.target > 0 ? format("≤ %.2f×", r.target) : "—",
                        r.target > 0 && !against.empty() ? verdict(met) : ""};
              });
  const auto& added = c.get(samples::canvas2d("churn", Canvas2D::churn_added_kib));
  // The churn run has keys of its own and may be absent while the table is there; then the
  // sentence is left out.
  if (!added.empty()) {
    printf(
        "\nA 2D canvas (256x64, a fill and a line of text) made and dropped every frame: the highest resident memory "
        "of frames "
        "1,000 to 2,000 %s MiB; that of frames 2,000 to 3,000 is %s MiB higher (the target: flat).\n",
        stat(c.get(samples::canvas2d("churn", Canvas2D::churn_resident_kib)), 1, 1.0 / 1024).c_str(),
        stat(added, 1, 1.0 / 1024).c_str());
  }
}

// Sound against headless Chromium in the same run (a process of each per
// turn): decodeAudioData per second of audio for each codec's file, and the
// 32 voices rendered offline; then the voices in real time, against the
// audio clock.
void print_sound(const Collected& c) {
  using samples::Sound;
  // Either kind of sample is enough to print the section: the offline mode brings the WAV decode,
  // the real-time mode the CPU time of the mix.
  if (c.get(samples::sound("wav", Sound::decode)).empty() && c.get(samples::sound("mix", Sound::realtime_cpu)).empty())
    return;
  printf(
      "\n### Sound (ms per second of audio; through the stock bootstrap, at 48 kHz; Chromium's in the same run)\n\n");
  struct Row {
    // The name is the word the page's script prints before each value, which sound_worker passes
    // on as the sample key. It is not the asset's file name.
    const char* name;
    const char* label;
  };
  // clang-format off
  const std::vector<Row> rows = {
      {"wav", "`decodeAudioData`: WAV, 16-bit stereo at 48 kHz (10 s)"},
      {"wav-44k", "the same at 44.1 kHz, resampled to 48 kHz"},
      {"vorbis", "Ogg Vorbis (quality 5)"},
      {"opus", "Ogg Opus (128 kb/s)"},
      {"mp3", "MP3 (192 kb/s)"},
      {"aac", "AAC in M4A (192 kb/s)"},
      {"flac", "FLAC"},
      {"mix", "the mix rendered offline: 32 voices, each a looping 44.1 kHz buffer at its own rate through a gain, a stereo panner and a lowpass filter"},
  };
  // clang-format on
  print_table({"sound", "library", "Chromium's", "library / Chromium's"}, rows, [&](const Row& r) -> Cells {
    // The mix is kept under a measure of its own, and sound_worker makes the same choice by the
    // same name when it emits. The "mix" key also holds the real-time samples, so the measure is
    // what tells them apart.
    bool mix = std::string(r.name) == "mix";
    const auto& ours = c.get(samples::sound(r.name, mix ? Sound::mix : Sound::decode));
    const auto& theirs = c.get(samples::sound(r.name, mix ? Sound::chromium_mix : Sound::chromium_decode));
    // A codec without samples on either side loses its row. If only the library lacks them, as
    // when sound_worker reports a file it could not decode, the row stays and still shows
    // Chromium's time.
    if (ours.empty() && theirs.empty()) return {};
    return {r.label, stat(ours, 2, 1e-6), stat(theirs, 2, 1e-6), stat(ratio(ours, theirs), 2) + "×"};
  });
  const auto& realtime = c.get(samples::sound("mix", Sound::realtime_cpu));
  // The samples are ns of CPU time per second of audio, printed twice with different scales. A
  // full core is 1e9 ns per second, so 25,000,000 ns print as 25.0 ms and, times 1e-7, as 2.5 %.
  if (!realtime.empty()) {
    printf(
        "\nThe same 32 voices in a real-time `AudioContext`: the output thread's CPU time per second of the audio "
        "clock %s ms (%s %% of one core).\n",
        stat(realtime, 1, 1e-6).c_str(), stat(realtime, 1, 1e-7).c_str());
  }
}

// Resident memory in KiB samples, printed in MiB; a key left empty is a
// cell left empty.
struct MemoryRow {
  const char* label;
  // These are complete sample keys, already built by samples::scene, samples::boot or
  // samples::bare_boot, so the printer needs no knowledge of where a row comes from.
  std::string resident, boot, frames, more_frames;
};
std::vector<MemoryRow> memory_rows() {
  std::vector<MemoryRow> rows;
  // SceneRow is borrowed here as a pair of mode and label; its target is not read. The labels
  // differ from those of the frame table, but the modes must be the same for the keys to match.
  for (const SceneRow& r :
       {SceneRow{"raw", "scene on `_gl` directly", 0}, SceneRow{"stock", "scene through the stock bootstrap", 0},
        SceneRow{"instanced", "WebGL 2 frame on `_gl` (instanced sprites)", 0}}) {
    // scene_worker emits all four: the resident size after boot, the growth during boot, and the
    // growth over the first and the second 1,000 frames. The last shows whether memory still rises
    // once the first frames are done.
    rows.push_back({r.label, samples::scene(r.mode, Scene::resident_booted_kib),
                    samples::scene(r.mode, Scene::boot_kib), samples::scene(r.mode, Scene::frames_kib),
                    samples::scene(r.mode, Scene::more_frames_kib)});
  }
  rows.push_back({"empty bootstrap, no frames", samples::boot("empty", Boot::resident_kib),
                  samples::boot("empty", Boot::boot_kib), "", ""});
  rows.push_back({"stock bootstrap, no game, no frames", samples::boot("stock", Boot::resident_kib),
                  samples::boot("stock", Boot::boot_kib), "", ""});
  // The bare engine rows give only what the boot added, so the column for the resident size stays
  // blank.
  rows.push_back({"bare engine, JVM and Mesa loaded", "", samples::bare_boot("stack", Boot::boot_kib), "", ""});
  rows.push_back({"bare engine alone", "", samples::bare_boot("alone", Boot::boot_kib), "", ""});
  return rows;
}

void print_memory(const Collected& c) {
  printf("\n### Resident memory (MiB; the process holds the JVM and Mesa too)\n\n");
  print_table({"bootstrap", "resident after boot", "added by the boot", "added by 1,000 frames of the scene",
               "added by the next 1,000"},
              memory_rows(), [&](const MemoryRow& r) -> Cells {
                auto cell = [&](const std::string& key) {
                  // An empty key means the row has no such measure and gives a blank cell; a key
                  // that is set goes through stat even when it has no samples. 1,536 KiB print as
                  // 1.5 MiB.
                  return key.empty() ? std::string() : stat(c.get(key), 1, 1.0 / 1024);
                };
                return {r.label, cell(r.resident), cell(r.boot), cell(r.frames), cell(r.more_frames)};
              });
}

}  // namespace

// The machine's line comes first whatever is chosen, as it also explains how to read the values. A
// full run calls the canvas and sound printers too, and these two print nothing when their samples
// are absent, while the other tables print at least their headings.
void print_tables(const Collected& c, int call_samples, Tables which) {
  print_machine(c);
  if (which == Tables::sound) {
    print_sound(c);
  } else if (which == Tables::canvas2d) {
    print_canvas2d(c);
  } else {
    print_calls(c, call_samples);
    print_uploads(c);
    print_host_calls(c);
    print_boot(c);
    print_scene(c);
    print_canvas2d(c);
    print_sound(c);
    print_memory(c);
  }
  // Failed workers are named last, after the tables, so that gaps above can be told from measures
  // that were not taken.
  if (!c.failures().empty()) {
    printf("\nWorkers that failed (their rows are n/a or short):");
    for (const std::string& f : c.failures()) printf(" '%s'", f.c_str());
    printf("\n");
  }
}

}  // namespace vxbench
