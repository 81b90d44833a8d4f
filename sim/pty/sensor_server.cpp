/*
 * Runs one poll loop over standard input and the line: console lines become settings of the model
 * or the server, host bytes go through the model, and the model's answers are written back at once
 * or queued by the delay. Each newly framed command is logged as rx and each written piece as tx.
 * After any send that leaves the model gone, the host gets time to read, the line is disconnected
 * and the loop ends.
 */
#include "sensor_server.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>
#include <type_traits>

#include "console_command.h"
#include "sim/hex_text.h"

namespace np72::sim {

namespace {

using namespace std::chrono_literals;
constexpr int kPollMs = 100;                 // bounds how late a signal is noticed
constexpr auto kPieceGap = 3ms;              // pieces of one answer really arrive apart
constexpr int kLastWordsMs = 1000;         // a vanishing sensor's half answer reaches the host
constexpr std::size_t kChunk = 256;

// A partial write goes on with the rest; on zero or an error other than EINTR, the remaining bytes
// are dropped.
void WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
}

}  // namespace

SensorServer::SensorServer(SensorLine& line, SensorModel& model, std::FILE* log, bool stamped)
    : line_(line), model_(model), log_(log), stamped_(stamped) {}

int SensorServer::Run(const volatile std::sig_atomic_t& stop) {
  while (!done_ && stop == 0) {
    // Even with no events asked for, poll still reports a hang-up or an error on the line.
    const short line_events = stalled_ ? 0 : POLLIN;
    // A negative Fd makes poll skip that entry, which is why the down line is caught by the Fd
    // check below.
    pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {line_.Fd(), line_events, 0}};
    if (poll(watched, 2, PollMs()) < 0) {
      // A stop signal interrupts poll here; the loop condition then sees it.
      if (errno == EINTR) continue;
      return 1;
    }
    // The console goes first, so a quit read in the same round ends the loop before any line data
    // is handled.
    if (watched[0].revents != 0) ReadConsole();
    if (done_) break;
    // Poll's timeout was cut to the first due time, so held answers are checked every round,
    // whatever woke poll.
    SendDueAnswers();
    // A hung-up tty reports input too, and reads as its end; poll passes over
    // a line that is down: either is brought up from here.
    if ((watched[1].revents != 0 && !ReadLine()) || line_.Fd() < 0) line_.AfterHangUp();
  }
  return 0;
}

void SensorServer::ReadConsole() {
  char chunk[kChunk];
  const ssize_t count = read(STDIN_FILENO, chunk, sizeof chunk);
  if (count < 0 && errno == EINTR) return;
  // End of input, or a read error other than EINTR, ends serving.
  if (count <= 0) {
    done_ = true;
    return;
  }
  console_line_.append(chunk, static_cast<std::size_t>(count));
  // A partial line waits in console_line_ for its newline; lines after a quit stay unrun, e.g. of
  // "cut 5\nquit\nident 3\n" only cut and quit run.
  for (auto end = console_line_.find('\n'); end != std::string::npos && !done_;
       end = console_line_.find('\n')) {
    const std::string line = console_line_.substr(0, end);
    console_line_.erase(0, end + 1);
    Obey(line);
  }
}

void SensorServer::Obey(std::string_view line) {
  std::visit(
      [&](const auto& command) {
        using C = std::decay_t<decltype(command)>;
        if constexpr (std::is_same_v<C, console::SetFault>) {
          model_.SetFault(command.fault);
          // Answers the coalescing still held are sent at once, without the delay.
          Send(model_.Flush());
        } else if constexpr (std::is_same_v<C, console::SendIdent>) {
          // Unasked-for traffic goes straight out, never through the delay queue.
          Send(model_.SendIdent(command.device_id));
        } else if constexpr (std::is_same_v<C, console::SendGarbage>) {
          Send(model_.SendGarbage(command.count));
        } else if constexpr (std::is_same_v<C, console::CutAnswers>) {
          model_.CutAnswersAfter(command.after);
        } else if constexpr (std::is_same_v<C, console::DelayAnswers>) {
          // Only answers queued from now on get the new delay; held ones keep their due time.
          delay_ = std::chrono::milliseconds(command.ms);
        } else if constexpr (std::is_same_v<C, console::StoreSettings>) {
          model_.Store(command.settings);
        } else if constexpr (std::is_same_v<C, console::SetVersion>) {
          model_.SetVersion(command.version);
        } else if constexpr (std::is_same_v<C, console::Vanish>) {
          model_.Vanish();
        } else if constexpr (std::is_same_v<C, console::Stall>) {
          stalled_ = true;
          const std::size_t filler = line_.Clog();
          Stamp();
          std::fprintf(log_, "stalled %zu\n", filler);
          std::fflush(log_);
        } else if constexpr (std::is_same_v<C, console::Resume>) {
          // Filler that Clog put in stays queued and is read and framed like any host bytes.
          stalled_ = false;
        } else if constexpr (std::is_same_v<C, console::Quit>) {
          done_ = true;
        } else if constexpr (std::is_same_v<C, console::Unknown>) {
          std::fprintf(stderr, "unknown command: %.*s\n", int(line.size()), line.data());
        }
      },
      console::Parse(line));
}

bool SensorServer::ReadLine() {
  std::uint8_t chunk[kChunk];
  const ssize_t count = read(line_.Fd(), chunk, sizeof chunk);
  // EAGAIN counts as a live line: the tty is opened non-blocking.
  if (count < 0) return errno == EINTR || errno == EAGAIN;
  if (count == 0) return false;
  // Counts taken before Receive let only the commands this chunk completes be logged, and show
  // whether it skipped bytes.
  const std::size_t known = model_.ReceivedCommands().size();
  const std::size_t dropped = model_.DroppedBytes();
  const Deliveries answers = model_.Receive({chunk, static_cast<std::size_t>(count)});
  if (stamped_ && model_.DroppedBytes() != dropped) {
    Stamp();
    // The total so far is logged: 3 skipped earlier and 5 now print "skipped 8".
    std::fprintf(log_, "skipped %zu\n", model_.DroppedBytes());
    std::fflush(log_);
  }
  const auto& commands = model_.ReceivedCommands();
  for (std::size_t i = known; i < commands.size(); ++i) Log("rx", commands[i]);
  Answer(answers);
  return true;
}

void SensorServer::Answer(Deliveries deliveries) {
  // With answers still queued, new ones queue behind them even at zero delay, so the order holds;
  // they are then due at once.
  if (delay_.count() == 0 && late_.empty()) {
    Send(deliveries);
  } else if (!deliveries.empty()) {
    late_.push_back({std::chrono::steady_clock::now() + delay_, std::move(deliveries)});
  }
}

void SensorServer::SendDueAnswers() {
  while (!late_.empty() && late_.front().due <= std::chrono::steady_clock::now() && !done_) {
    const Deliveries due = std::move(late_.front().deliveries);
    late_.pop_front();
    Send(due);
  }
}

int SensorServer::PollMs() const {
  if (late_.empty()) return kPollMs;
  // Rounding up keeps poll from waking just before the due time and spinning: 2.3 ms left gives 3,
  // and a time already past gives 0.
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(late_.front().due - std::chrono::steady_clock::now());
  return static_cast<int>(std::clamp<std::int64_t>(wait.count(), 0, kPollMs));
}

void SensorServer::Send(const Deliveries& deliveries) {
  for (std::size_t i = 0; i < deliveries.size(); ++i) {
    // The gap makes each piece of a split answer arrive as a read of its own.
    if (i > 0) std::this_thread::sleep_for(kPieceGap);
    WriteAll(line_.Fd(), deliveries[i]);
    Log("tx", deliveries[i]);
  }
  // Checked after every send, including idents, garbage and flushes.
  if (model_.Gone()) {
    line_.WaitUntilRead(kLastWordsMs);
    line_.Disconnect();
    done_ = true;
  }
}

void SensorServer::Log(std::string_view direction, std::span<const std::uint8_t> bytes) {
  Stamp();
  std::fprintf(log_, "%.*s %s\n", int(direction.size()), direction.data(), HexText(bytes).c_str());
  std::fflush(log_);
}

void SensorServer::Stamp() {
  if (!stamped_) return;
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  std::fprintf(log_, "%.6f ", std::chrono::duration<double>(now).count());
}

}  // namespace np72::sim
