// Where the receive path takes its bytes from: the port's input queue.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace np72 {

class ByteSource {
 public:
  // Takes up to into.size() pending bytes at once, in arrival order; returns how many.
  virtual std::size_t Read(std::span<std::uint8_t> into) = 0;

 protected:
  ~ByteSource() = default;
};

}  // namespace np72
