// The sensor's end of the latency under Wine: a pty whose slave the Windows
// tool opens as its COM port. Once the tool has written to it (its request
// for the settings on opening), writes current-data frames, each whole as
// one USB packet brings it, with a pause before each, and takes the real-time
// clock just before each write. What the tool writes is read and dropped.
//
//   np72-pty-sensor FRAMES PAUSE_MS OUT_FILE
//
// Prints the slave's path first; writes one line per frame to OUT_FILE,
// nanoseconds since 1970.
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "pseudo_terminal.h"
#include "sim/response_frames.h"

namespace {

// Reads what the tool wrote; true when there was something.
bool DrainHostWrites(int master, int wait_ms) {
  pollfd watched{master, POLLIN, 0};
  bool any = false;
  std::uint8_t sink[256];
  while (poll(&watched, 1, any ? 0 : wait_ms) > 0 && (watched.revents & POLLIN) != 0) {
    if (read(master, sink, sizeof sink) <= 0) break;
    any = true;
  }
  return any;
}

unsigned long long RealTimeNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<unsigned long long>(now.tv_sec) * 1000000000ULL + static_cast<unsigned long long>(now.tv_nsec);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: np72-pty-sensor FRAMES PAUSE_MS OUT_FILE\n");
    return 2;
  }
  const int frames = std::atoi(argv[1]);
  const std::chrono::milliseconds pause(std::atoi(argv[2]));
  auto terminal = np72::sim::PseudoTerminal::Open();
  if (!terminal) {
    std::perror("pseudo-terminal");
    return 1;
  }
  std::printf("%s\n", terminal->SlavePath().c_str());
  std::fflush(stdout);
  const int master = terminal->Master();
  // The tool opens the port and asks for the settings; wait at most a minute.
  if (!DrainHostWrites(master, 60000)) {
    std::fprintf(stderr, "the tool never wrote to the port\n");
    return 1;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  std::vector<unsigned long long> written;
  for (int i = 0; i < frames; ++i) {
    std::this_thread::sleep_for(pause);
    DrainHostWrites(master, 0);
    // Every frame shows a pressure other than the one before it.
    const np72::ShortFrame frame = np72::sim::CurrentDataFrame(static_cast<std::int16_t>(10000 + i % 2 * 100),
                                                               static_cast<std::int16_t>(1000 + i % 2 * 100), 0);
    written.push_back(RealTimeNanoseconds());
    if (write(master, frame.data(), frame.size()) != static_cast<ssize_t>(frame.size())) return 1;
  }
  // Keep the port alive until the tool has shown the last frame and closed.
  for (int i = 0; i < 100 && DrainHostWrites(master, 100); ++i) {
  }
  std::FILE* out = std::fopen(argv[3], "w");
  if (out == nullptr) return 1;
  for (const unsigned long long time : written) std::fprintf(out, "%llu\n", time);
  std::fclose(out);
  return 0;
}
