#include "win32/device_change.h"

#include <dbt.h>

#include <cstring>

#include "win32/text.h"

namespace np72::win32 {

namespace {

constexpr std::size_t kNameOffset = offsetof(DEV_BROADCAST_DEVICEINTERFACE_A, dbcc_name);
static_assert(kNameOffset == offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name));

// The name in `room` bytes of the host's ANSI code page, up to its zero.
std::string AnsiName(const char* name, std::size_t room) {
  const auto length = static_cast<int>(strnlen(name, room));
  // A code page of double-byte characters gives fewer characters than bytes.
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  wide.resize(static_cast<std::size_t>(MultiByteToWideChar(CP_ACP, 0, name, length, wide.data(), length)));
  return Utf8(wide);
}

// The name in `room` bytes of UTF-16, up to its zero; an odd last byte is no character.
std::string Utf16Name(const char* name, std::size_t room) {
  std::wstring wide(room / sizeof(wchar_t), L'\0');
  std::memcpy(wide.data(), name, wide.size() * sizeof(wchar_t));
  return Utf8(wide.substr(0, wide.find(L'\0')));
}

}  // namespace

DeviceChange DecodeDeviceChange(WPARAM event_type, const void* record) {
  DeviceChange event;
  event.eventType = static_cast<std::uint32_t>(event_type);
  // Only the codes with bit 0x8000 (arrival, removal and the like) carry a
  // record; for the others lParam is whatever the sender put there.
  if (record == nullptr || (event_type & 0x8000) == 0) return event;
  const auto* header = static_cast<const DEV_BROADCAST_HDR*>(record);
  if (header->dbch_size <= kNameOffset || header->dbch_devicetype != DBT_DEVTYP_DEVICEINTERFACE) return event;
  const char* name = static_cast<const char*>(record) + kNameOffset;
  const std::size_t room = header->dbch_size - kNameOffset;
  // Which character set the host uses for a window registered with the ANSI
  // call is not firmly documented. A name begins with \\?\, so its second
  // byte is 0 in UTF-16 and '\' in ANSI: the record itself tells.
  const bool utf16 = room >= 2 && name[1] == '\0';
  event.interfaceName = utf16 ? Utf16Name(name, room) : AnsiName(name, room);
  return event;
}

void WindowDeviceNotifications::Subscribe(WindowHandle window) {
  DEV_BROADCAST_DEVICEINTERFACE_A filter{};
  filter.dbcc_size = sizeof filter;
  filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  // The registration lasts as long as the window. Its records arrive in ANSI
  // or in UTF-16; DecodeDeviceChange reads either.
  RegisterDeviceNotificationA(reinterpret_cast<HWND>(window), &filter,
                              DEVICE_NOTIFY_WINDOW_HANDLE | DEVICE_NOTIFY_ALL_INTERFACE_CLASSES);
}

}  // namespace np72::win32
