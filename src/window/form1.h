// TForm1: the main window's handlers and the state they share.
#pragma once

#include <cstdint>
#include <string>

#include "link/com_port.h"
#include "link/timer.h"
#include "platform/platform.h"
#include "protocol/response_outputs.h"
#include "window/device_session.h"

namespace np72 {

class TForm1 final : public ComPortEvents, public ResponseOutputs {
 public:
  explicit TForm1(const Platform& platform);
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // Application shell.
  void FormCreate();
  void FormClose();

  // Device link.
  void WMDeviceChange(const DeviceChange& event);
  void ComPort1AfterOpen() override;
  void ComPort1AfterClose() override;
  void ComPort1DeviceGone() override;
  void ComPort1CommandNotTaken(int count) override;
  void Timer1Timer();
  void Button8Click();

  // Device protocol.
  void ComPort1RxChar(int count) override;
  void TransferData(FrameKind kind);
  void TransferDataLong();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void Button5Click();
  void Button6Click();
  void Button7Click();
  void Button9Click();

  // Views: what the receive path shows.
  void ShowCount(int count) override;
  void ShowShortDump(const ShortFrame& frame) override;
  void ShowLongDump(const LongFrame& frame) override;
  void ShowCurrentData(std::int16_t sensor_voltage, std::int16_t pressure, std::uint8_t status_flags) override;
  void ShowSettings(std::int16_t zero_voltage, std::int16_t pressure_voltage, std::int16_t pressure_setting,
                    std::int16_t threshold1, std::int16_t threshold2, std::int16_t threshold3) override;
  void ShowShortZeroAdjust(std::int16_t zero_voltage, std::int16_t pressure_voltage) override;
  void ShowVersion(std::uint16_t crc_low, std::uint16_t crc_high, std::int16_t version_major,
                   std::int16_t version_minor) override;
  void ShowIdent(std::uint8_t device_id) override;
  void RezervToBit(std::uint8_t status_flags);
  void ResetHistory();
  void Button11Click();

  // A click of a button control, routed to its handler; other controls are ignored.
  void Click(Control button);

  const DeviceSession& Session() const { return session_; }

  ComPort ComPort1;
  Timer Timer1;

 private:
  // The tool's own requests: the poll, and the settings read after an arrival.
  void SendShortCommand(std::uint8_t code);
  void SendShortCommand(std::uint8_t code, FrameKind kind);
  void SendWriteSettings(std::int16_t pressure_setting, std::int16_t threshold1, std::int16_t threshold2,
                         std::int16_t threshold3);
  std::int16_t SettingToWrite(std::size_t index, Control field) const;
  void TakeArrivedSensor(const std::string& interface_name);
  void OpenArrivedSensor(const std::string& interface_name);
  // Closes the port of the sensor that went, then opens another one present.
  void EndVanishedSensor();
  // False when the close failed and the port is still open.
  bool CloseVanishedSensor();
  // Every sensor plugged in now, as if it had just arrived, but the one named.
  void OpenPresentSensors(const std::string& gone_device = {});
  // The sensor whose port could not be opened went: the window waits again.
  void ForgetUnopenedSensor();

  WindowOps& window_;
  PortLookup& lookup_;
  Locale& locale_;
  InstanceGuard& guard_;
  DeviceNotifications& notifications_;
  Dialogs& dialogs_;
  Application& application_;
  DeviceSession session_;
};

}  // namespace np72
