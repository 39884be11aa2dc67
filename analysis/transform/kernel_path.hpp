#pragma once
// The ways the inner loops can run on this processor: one value at a time,
// or 2, 4 or 8 values side by side in the lanes of SSE2, AVX2 or AVX-512
// registers. Every path does in each lane exactly the operations of the
// scalar code, in the same order, so all paths give the same bits; they
// differ only in speed. The path is chosen by the caller, never by state
// kept in the library.

#include <array>

namespace korvan {

enum class KernelPath { scalar, sse2, avx2, avx512 };

inline constexpr std::array<KernelPath, 4> everyKernelPath{KernelPath::scalar, KernelPath::sse2,
                                                           KernelPath::avx2, KernelPath::avx512};

const char* kernelPathName(KernelPath path);

// Values handled side by side (1 for the scalar path).
int laneCount(KernelPath path);

// Whether this processor (and its operating system) can run the path.
bool kernelPathRuns(KernelPath path);

// The widest path that runs here.
KernelPath fastestKernelPath();

// The path asked for when it runs here, else the widest narrower one that
// does.
KernelPath runnableKernelPath(KernelPath requested);

}  // namespace korvan
