// The heap a job takes at its peak: this file's operator new and delete count every byte
// that goes through them, for the benchmark executable that links it.
#pragma once

#include <cstddef>

namespace bmf::bench {

// Starts a measurement: the peak is set to what is in use now, which it returns.
std::size_t ResetPeakMemory();
// The most bytes in use at any time since the last reset.
std::size_t PeakMemory();

}  // namespace bmf::bench
