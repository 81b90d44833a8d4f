// A pseudo-terminal whose slave side plays the sensor's serial port.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "sensor_line.h"

namespace np72::sim {

class PseudoTerminal final : public SensorLine {
 public:
  // A new terminal with its slave in raw mode, or nothing (errno tells why).
  static std::optional<PseudoTerminal> Open();

  PseudoTerminal(PseudoTerminal&& other) noexcept;
  PseudoTerminal& operator=(PseudoTerminal&&) = delete;
  ~PseudoTerminal();

  int Master() const { return master_; }
  const std::string& SlavePath() const { return slave_path_; }

  int Fd() const override { return master_; }
  void WaitUntilRead(int patience_ms) const override;
  // Fills the way from the host to the sensor with filler bytes (which begin
  // no command) until it takes no more, as behind a sensor that stopped reading.
  std::size_t Clog() override;
  // Every open slave hangs up.
  void Disconnect() override;
  // No host holds the slave: waits a little rather than spin.
  void AfterHangUp() override;

 private:
  PseudoTerminal(int master, int slave, std::string slave_path);

  int master_;
  // Held open by the tool itself, so that a host closing its end does not
  // hang up the master and a host opening it again finds it as before.
  int slave_;
  std::string slave_path_;
};

}  // namespace np72::sim
