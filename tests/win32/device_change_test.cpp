// WM_DEVICECHANGE records decoded into the core's event.
#include "win32/device_change.h"

#include <dbt.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace np72::win32 {
namespace {

// Taken from the ANSI struct but used for UTF-16 records too, since both structs lay out the
// header and class GUID identically before dbcc_name.
constexpr std::size_t kNameOffset = offsetof(DEV_BROADCAST_DEVICEINTERFACE_A, dbcc_name);

// A name's bytes with their zero, as the record carries them in each character set.
std::string Ansi(const std::string& name) {
  return name + '\0';
}
std::string Utf16(const std::wstring& name) {
  // Zero-filled and one character longer than the name, so the terminator is already in place and
  // only the characters are copied; L"AB" gives 6 bytes when wchar_t is 2 bytes.
  std::string bytes((name.size() + 1) * sizeof(wchar_t), '\0');
  std::memcpy(bytes.data(), name.data(), name.size() * sizeof(wchar_t));
  return bytes;
}

// A record as the host builds it: header, class GUID, then the name's bytes;
// `size` overrides the size field.
std::vector<char> Record(DWORD type, const std::string& name_bytes, DWORD size = 0) {
  // The buffer starts zeroed, which leaves the class GUID and reserved field zero.
  std::vector<char> bytes(kNameOffset + name_bytes.size(), '\0');
  auto* header = reinterpret_cast<DEV_BROADCAST_HDR*>(bytes.data());
  // A size of 0 means the record's real length; any other value lets a case claim the record ends
  // before or after its bytes.
  header->dbch_size = size != 0 ? size : static_cast<DWORD>(bytes.size());
  header->dbch_devicetype = type;
  std::memcpy(bytes.data() + kNameOffset, name_bytes.data(), name_bytes.size());
  return bytes;
}
std::vector<char> Record(DWORD type, const char* name, DWORD size = 0) {
  return Record(type, Ansi(name), size);
}

constexpr const char* kSensor = "\\\\?\\USB#VID_0483&PID_5740#NP72000123#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";
constexpr const wchar_t* kSensorWide =
    L"\\\\?\\USB#VID_0483&PID_5740#NP72000123#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";

TEST(DecodeDeviceChangeTest, AnInterfaceArrivalCarriesItsName) {
  const std::vector<char> record = Record(DBT_DEVTYP_DEVICEINTERFACE, kSensor);
  const DeviceChange event = DecodeDeviceChange(DBT_DEVICEARRIVAL, record.data());
  EXPECT_EQ(event.eventType, 0x8000u);
  EXPECT_EQ(event.interfaceName, kSensor);
}

// The UTF-16 name must come out as the same narrow string, and a non-ASCII character (U+0416) as
// its two UTF-8 bytes.
TEST(DecodeDeviceChangeTest, AUtf16RecordGivesTheSameName) {
  const std::vector<char> record = Record(DBT_DEVTYP_DEVICEINTERFACE, Utf16(kSensorWide));
  EXPECT_EQ(DecodeDeviceChange(DBT_DEVICEARRIVAL, record.data()).interfaceName, kSensor);
  const std::vector<char> cyrillic =
      Record(DBT_DEVTYP_DEVICEINTERFACE, Utf16(L"\\\\?\\USB#VID_0483&PID_5740#\u0416#{x}"));
  EXPECT_EQ(DecodeDeviceChange(DBT_DEVICEARRIVAL, cyrillic.data()).interfaceName,
            "\\\\?\\USB#VID_0483&PID_5740#\xD0\x96#{x}");
}

// The size field, not the terminator, bounds the name: kNameOffset + 8 over UTF-16 leaves four
// wide characters, a trailing odd byte is dropped, and a size ending just before the zero still
// yields the whole name.
TEST(DecodeDeviceChangeTest, TheNameEndsWhereTheRecordSaysItEnds) {
  struct Case {
    const char* what;
    std::string name_bytes;
    DWORD size;
    const char* name;
  };
  const Case cases[] = {
      {"ANSI", Ansi("\\\\?\\USB#NP72"), kNameOffset + 4, "\\\\?\\"},
      {"UTF-16", Utf16(L"\\\\?\\USB#NP72"), kNameOffset + 8, "\\\\?\\"},
      {"UTF-16, an odd byte", Utf16(L"\\\\?\\USB#NP72"), kNameOffset + 9, "\\\\?\\"},
      {"one byte", Ansi("\\\\?\\USB#NP72"), kNameOffset + 1, "\\"},
      {"UTF-16, one byte", Utf16(L"\\\\?\\USB#NP72"), kNameOffset + 1, "\\"},
      {"ANSI, no zero", Ansi("\\\\?\\USB"), kNameOffset + 7, "\\\\?\\USB"},
      {"UTF-16, no zero", Utf16(L"\\\\?\\USB"), kNameOffset + 14, "\\\\?\\USB"},
  };
  for (const Case& c : cases) {
    const std::vector<char> record = Record(DBT_DEVTYP_DEVICEINTERFACE, c.name_bytes, c.size);
    EXPECT_EQ(DecodeDeviceChange(DBT_DEVICEARRIVAL, record.data()).interfaceName, c.name) << c.what;
  }
}

// A non-interface record type, a size covering only the header, and a null lParam each yield an
// empty name.
TEST(DecodeDeviceChangeTest, OtherRecordsAndNoRecordGiveNoName) {
  const std::vector<char> port = Record(DBT_DEVTYP_PORT, "COM5");
  EXPECT_EQ(DecodeDeviceChange(DBT_DEVICEARRIVAL, port.data()).interfaceName, "");
  const std::vector<char> truncated = Record(DBT_DEVTYP_DEVICEINTERFACE, kSensor, sizeof(DEV_BROADCAST_HDR));
  EXPECT_EQ(DecodeDeviceChange(DBT_DEVICEARRIVAL, truncated.data()).interfaceName, "");
  const DeviceChange nodes = DecodeDeviceChange(DBT_DEVNODES_CHANGED, nullptr);
  EXPECT_EQ(nodes.eventType, 7u);
  EXPECT_EQ(nodes.interfaceName, "");
}

TEST(DecodeDeviceChangeTest, OnlyCodesThatCarryARecordHaveItRead) {
  // Another program may send any lParam with a code that carries no record.
  const std::vector<char> record = Record(DBT_DEVTYP_DEVICEINTERFACE, kSensor);
  // These codes are not expected to carry a record, so lParam stays unread even when it points at
  // a valid interface record.
  for (WPARAM code : {WPARAM{DBT_DEVNODES_CHANGED}, WPARAM{0x0018}, WPARAM{0x7FFF}}) {
    EXPECT_EQ(DecodeDeviceChange(code, record.data()).interfaceName, "") << code;
  }
  // Removal-complete carries a record, so its name is read just as on arrival.
  EXPECT_EQ(DecodeDeviceChange(DBT_DEVICEREMOVECOMPLETE, record.data()).interfaceName, kSensor);
}

TEST(DecodeDeviceChangeTest, TheWholeEventTypeIsHandedOn) {
  // The whole wParam passes through, upper 16 bits included, with no truncation to a WORD.
  EXPECT_EQ(DecodeDeviceChange(0x12348004, nullptr).eventType, 0x12348004u);
}

}  // namespace
}  // namespace np72::win32
