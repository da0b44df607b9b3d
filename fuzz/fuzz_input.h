// What every fuzz target shares: a reader that takes numbers off the front of the input, and
// the check that ends the run when a property fails (the fuzzer then keeps the input).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

namespace tunkel_fuzz {

// Numbers read from the input in order, little-endian; past the end every byte reads as 0.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool empty() const { return pos_ >= size_; }
  std::uint8_t U8() { return pos_ < size_ ? data_[pos_++] : 0; }
  std::uint16_t U16() { return static_cast<std::uint16_t>(U8() | (U8() << 8)); }
  std::uint32_t U32() { return U16() | (static_cast<std::uint32_t>(U16()) << 16); }
  // lo <= value <= hi, from as few bytes as the range needs.
  int Between(int lo, int hi) {
    const std::uint32_t span = static_cast<std::uint32_t>(hi - lo) + 1;
    const std::uint32_t v = span <= 0x100 ? U8() : span <= 0x10000 ? U16() : U32();
    return lo + static_cast<int>(v % span);
  }
  bool Bit() { return (U8() & 1) != 0; }
  // Whatever is left.
  std::span<const std::uint8_t> Rest() {
    const std::span<const std::uint8_t> rest(data_ + (pos_ < size_ ? pos_ : size_),
                                             pos_ < size_ ? size_ - pos_ : 0);
    pos_ = size_;
    return rest;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// Ends the run with the failed property's text; the fuzzer and the replay both see a crash.
#define FUZZ_REQUIRE(cond, ...)                                                        \
  do {                                                                                 \
    if (!(cond)) {                                                                     \
      std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #cond); \
      std::fprintf(stderr, "  " __VA_ARGS__);                                          \
      std::fprintf(stderr, "\n");                                                      \
      std::abort();                                                                    \
    }                                                                                  \
  } while (false)

}  // namespace tunkel_fuzz
