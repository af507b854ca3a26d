// The engine: the graphs, the command queue to the output thread, the
// output thread itself, the page-clock gate, and the events back.
#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "audio/graph.h"
#include "host/log.h"

namespace vx::audio {

namespace {

using Clock = std::chrono::steady_clock;

struct Garbage {
  std::vector<std::unique_ptr<Node>> nodes;
  std::vector<std::unique_ptr<Graph>> graphs;
  std::vector<std::function<void(Graph&)>> commands;
  std::vector<std::shared_ptr<void>> memory;
};

struct Engine {
  // Game thread only.
  std::map<int, Graph*> realtime;                 // live real-time graphs
  std::map<int, std::unique_ptr<Graph>> offline;  // offline graphs
  int next_graph = 1;
  OutputChoice choice;
  bool configured = false;
  bool started = false;
  std::thread thread;

  // Shared with the output thread, under `queue_mutex`: commands waiting,
  // with the graph each is for.
  std::mutex queue_mutex;
  std::vector<std::pair<Graph*, std::function<void(Graph&)>>> queue;
  std::vector<std::unique_ptr<Graph>> new_graphs;
  std::vector<int> closing;

  // Shared, under `events_mutex`: events and what the output thread let go of.
  std::mutex events_mutex;
  std::vector<Event> events;
  Garbage garbage;

  // The gate (gated output only): frames the output may render up to.
  std::mutex gate_mutex;
  std::condition_variable gate_moved;
  int64_t allowed = 0;
  int64_t position = 0;  // frames the output has rendered

  double rate = kDefaultSampleRate;
  std::atomic<bool> on_output_thread_flag{false};
};

Engine& engine() {
  static Engine* e = new Engine();  // lives as long as the process, like its thread
  return *e;
}

thread_local bool on_output_thread = false;

// ----- the output thread

void output_loop(Engine* e, std::unique_ptr<Sink> device, std::unique_ptr<Sink> recording) {
  on_output_thread = true;
  // By this name profilers, and the bench that reads its CPU time, find it.
  pthread_setname_np(pthread_self(), "vornix-audio");
  std::vector<std::unique_ptr<Graph>> graphs;  // this thread's
  std::vector<std::pair<Graph*, std::function<void(Graph&)>>> batch;
  std::vector<int> closing;
  float mix[2 * kQuantum];
  const auto started = Clock::now();
  int64_t position;
  {
    std::lock_guard<std::mutex> lock(e->gate_mutex);
    position = e->position;
  }
  const int64_t first = position;
  int late_reports = 0;
  // The recording starts at the page's time 0: the time before the first
  // context is silence.
  if (recording) {
    std::fill(mix, mix + 2 * kQuantum, 0.0f);
    for (int64_t f = 0; f < first; f += kQuantum) recording->write(mix, kQuantum);
  }
  for (;;) {
    if (e->choice.gated) {
      std::unique_lock<std::mutex> lock(e->gate_mutex);
      e->gate_moved.wait(lock, [&] { return e->allowed >= position + kQuantum; });
    }
    // Commands that came since the last quantum; when the game thread holds
    // the queue just now, they wait for the next one.
    {
      std::unique_lock<std::mutex> lock(e->queue_mutex, std::defer_lock);
      if (e->choice.gated ? (lock.lock(), true) : lock.try_lock()) {
        for (auto& g : e->new_graphs) graphs.push_back(std::move(g));
        e->new_graphs.clear();
        batch.swap(e->queue);
        closing.swap(e->closing);
      }
    }
    for (auto& [graph, command] : batch) command(*graph);
    if (!batch.empty() || !closing.empty()) {
      std::lock_guard<std::mutex> lock(e->events_mutex);
      for (auto& entry : batch) e->garbage.commands.push_back(std::move(entry.second));
      for (int id : closing) {
        for (auto it = graphs.begin(); it != graphs.end(); ++it) {
          if ((*it)->id == id) {
            e->garbage.graphs.push_back(std::move(*it));
            graphs.erase(it);
            break;
          }
        }
      }
    }
    batch.clear();
    closing.clear();
    std::fill(mix, mix + 2 * kQuantum, 0.0f);
    for (auto& graph : graphs) {
      if (graph->suspended) continue;
      const Bus& out = graph->render_quantum();
      if (out.silent) continue;
      Bus stereo;
      copy_bus(stereo, out, 2, false);
      for (int i = 0; i < kQuantum; i++) {
        mix[2 * i] += stereo.data[0][i];
        mix[2 * i + 1] += stereo.data[1][i];
      }
    }
    if (recording) recording->write(mix, kQuantum);
    if (device) {
      device->write(mix, kQuantum);
    } else if (!e->choice.gated) {
      // No device: keep the wall clock's pace, and say when the mix came
      // later than a device's buffer would have waited (there a glitch).
      auto due = started + std::chrono::duration<double>(static_cast<double>(position + kQuantum - first) / e->rate);
      auto now = Clock::now();
      if (now > due + std::chrono::milliseconds(30) && late_reports < 10) {
        late_reports++;
        log("audio: the output fell %.0f ms behind the clock",
            std::chrono::duration<double, std::milli>(now - due).count());
      }
      std::this_thread::sleep_until(due);
    }
    {
      std::lock_guard<std::mutex> lock(e->gate_mutex);
      position += kQuantum;
      e->position = position;
    }
    e->gate_moved.notify_all();
  }
}

void start_output(Engine& e) {
  if (e.started) return;
  e.started = true;
  if (!e.configured) e.configured = true;  // the defaults: the device, real time
  std::unique_ptr<Sink> device;
  if (e.choice.device && !e.choice.gated) device = open_device_sink(e.rate);
  std::unique_ptr<Sink> recording;
  if (!e.choice.record_path.empty()) {
    recording = open_wav_sink(e.choice.record_path, e.rate);
    if (!recording) log("audio: cannot write the recording '%s'", e.choice.record_path.c_str());
  }
  log("audio: output %s%s%s",
      device           ? "on the sound device"
      : e.choice.gated ? "following the page's clock"
                       : "paced by the clock",
      recording ? ", recorded to " : "", recording ? e.choice.record_path.c_str() : "");
  e.thread = std::thread(output_loop, &e, std::move(device), std::move(recording));
  e.thread.detach();
}

}  // namespace

void discard_node(std::unique_ptr<Node> node, bool offline) {
  if (offline || !on_output_thread) return;  // freed here and now
  Engine& e = engine();
  std::lock_guard<std::mutex> lock(e.events_mutex);
  e.garbage.nodes.push_back(std::move(node));
}

void retire(std::shared_ptr<void> memory) {
  if (!on_output_thread || !memory) return;
  Engine& e = engine();
  std::lock_guard<std::mutex> lock(e.events_mutex);
  e.garbage.memory.push_back(std::move(memory));
}

void push_event(const Event& event) {
  Engine& e = engine();
  std::lock_guard<std::mutex> lock(e.events_mutex);
  e.events.push_back(event);
}

std::vector<Event> take_events() {
  Engine& e = engine();
  std::vector<Event> out;
  Garbage garbage;
  {
    std::lock_guard<std::mutex> lock(e.events_mutex);
    out.swap(e.events);
    std::swap(garbage, e.garbage);
  }
  return out;  // `garbage` is freed here, on the game thread
}

bool configure_output(const OutputChoice& choice) {
  Engine& e = engine();
  if (e.configured) return false;
  e.configured = true;
  e.choice = choice;
  return true;
}

void page_clock(double milliseconds) {
  Engine& e = engine();
  if (!e.choice.gated || !(milliseconds >= 0)) return;
  finish_decodes();
  double frames = milliseconds / 1000 * e.rate;
  if (frames > 9e15) return;
  int64_t allowed = static_cast<int64_t>(frames) / kQuantum * kQuantum;
  std::unique_lock<std::mutex> lock(e.gate_mutex);
  if (allowed <= e.allowed) return;
  e.allowed = allowed;
  if (!e.started) {
    e.position = allowed;
    return;
  }
  e.gate_moved.notify_all();
  // The output renders up to the page's clock before the frame goes on, so
  // that what a frame's script asks for lands at that frame's time.
  e.gate_moved.wait_for(lock, std::chrono::seconds(10), [&] { return e.position >= e.allowed; });
}

int create_realtime_graph(double sample_rate) {
  Engine& e = engine();
  (void)sample_rate;  // every real-time graph runs at the output's rate
  int id = e.next_graph++;
  auto graph = std::make_unique<Graph>(id, e.rate, 2, 0);
  e.realtime[id] = graph.get();
  {
    std::lock_guard<std::mutex> lock(e.queue_mutex);
    e.new_graphs.push_back(std::move(graph));
  }
  start_output(e);
  return id;
}

double output_rate() { return engine().rate; }

Graph* realtime_graph(int id) {
  Engine& e = engine();
  auto it = e.realtime.find(id);
  return it == e.realtime.end() ? nullptr : it->second;
}

void post(Graph* graph, std::function<void(Graph&)> command) {
  if (graph->offline_length > 0) {
    command(*graph);
    return;
  }
  Engine& e = engine();
  std::lock_guard<std::mutex> lock(e.queue_mutex);
  e.queue.emplace_back(graph, std::move(command));
}

void close_graph(int id) {
  Engine& e = engine();
  if (e.offline.erase(id)) return;
  if (e.realtime.erase(id) == 0) return;
  std::lock_guard<std::mutex> lock(e.queue_mutex);
  e.closing.push_back(id);
}

int create_offline_graph(double sample_rate, int channels, size_t length) {
  Engine& e = engine();
  int id = e.next_graph++;
  e.offline[id] = std::make_unique<Graph>(id, sample_rate, channels, length);
  return id;
}

Graph* offline_graph(int id) {
  Engine& e = engine();
  auto it = e.offline.find(id);
  return it == e.offline.end() ? nullptr : it->second.get();
}

Graph* any_graph(int id) {
  Graph* g = offline_graph(id);
  return g != nullptr ? g : realtime_graph(id);
}

std::shared_ptr<std::vector<float>> render_offline(int id) {
  Graph* graph = offline_graph(id);
  if (graph == nullptr) return nullptr;
  const size_t length = graph->offline_length;
  const int channels = graph->channels;
  auto out = std::make_shared<std::vector<float>>(length * static_cast<size_t>(channels), 0.0f);
  for (size_t at = 0; at < length; at += kQuantum) {
    const Bus& bus = graph->render_quantum();
    const size_t count = std::min<size_t>(kQuantum, length - at);
    if (bus.silent) continue;
    for (int c = 0; c < channels && c < bus.channels; c++) {
      std::copy(bus.data[c], bus.data[c] + count, out->data() + static_cast<size_t>(c) * length + at);
    }
  }
  return out;
}

void drop_offline_graph(int id) { engine().offline.erase(id); }

}  // namespace vx::audio
