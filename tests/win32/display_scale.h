// The desktop's display scale for the processes started while it lives:
// Wine reads the DPI from the user's registry as each process starts.
#pragma once

#include <windows.h>

namespace np72::testing_display {

class DisplayScale {
 public:
  explicit DisplayScale(DWORD dpi) {
    RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key_,
                    nullptr);
    RegSetValueExW(key_, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi);
  }
  ~DisplayScale() {
    RegDeleteValueW(key_, L"LogPixels");
    RegCloseKey(key_);
  }
  DisplayScale(const DisplayScale&) = delete;
  DisplayScale& operator=(const DisplayScale&) = delete;

 private:
  HKEY key_ = nullptr;
};

}  // namespace np72::testing_display
