// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Byte counts of a folder's subtree are summed in 64 bits: sparse files can claim nearly 2^63
// bytes each, so a sum stops at the largest 64-bit value instead of wrapping round to a small,
// plainly wrong size. Used by every size sum: the core's post-order sizer and the one-thread sum of
// the POSIX service.
#include <atomic>
#include <cstdint>
#include <limits>

namespace platform {

inline constexpr std::uint64_t kSaturatedSize = std::numeric_limits<std::uint64_t>::max();

inline std::uint64_t SaturatingAdd(std::uint64_t a, std::uint64_t b) {
  std::uint64_t sum;
  return __builtin_add_overflow(a, b, &sum) ? kSaturatedSize : sum;
}

inline void SaturatingAdd(std::atomic<std::uint64_t>& total, std::uint64_t bytes) {
  std::uint64_t seen = total.load(std::memory_order_relaxed);
  while (
      !total.compare_exchange_weak(seen, SaturatingAdd(seen, bytes), std::memory_order_relaxed)) {
  }
}

}  // namespace platform
