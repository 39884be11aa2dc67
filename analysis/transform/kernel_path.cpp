/*
 * Maps each integration path to its name and lane count, and picks one that the processor can run.
 * A request is tried first and then narrowed step by step, ending at the scalar path, which needs
 * no probe.
 */
#include "analysis/transform/kernel_path.hpp"

namespace korvan {

const char* kernelPathName(KernelPath path) {
  switch (path) {
    case KernelPath::scalar:
      return "scalar";
    case KernelPath::sse2:
      return "sse2";
    case KernelPath::avx2:
      return "avx2";
    case KernelPath::avx512:
      return "avx512";
  }
  // Reached only by a value outside the enumeration, which is named as scalar, just as laneCount
  // gives it one lane.
  return "scalar";
}

int laneCount(KernelPath path) {
  switch (path) {
    case KernelPath::scalar:
      return 1;
    case KernelPath::sse2:
      return 2;
    case KernelPath::avx2:
      return 4;
    case KernelPath::avx512:
      return 8;
  }
  return 1;
}

bool kernelPathRuns(KernelPath path) {
#if defined(__x86_64__)
  // The compiler's run-time check also asks the operating system whether it
  // saves the wider registers.
  switch (path) {
    case KernelPath::scalar:
    case KernelPath::sse2:
      return true;  // part of every x86-64 processor
    case KernelPath::avx2:
      return __builtin_cpu_supports("avx2");
    case KernelPath::avx512:
      return __builtin_cpu_supports("avx512f");
  }
  return false;
#else
  return path == KernelPath::scalar;
#endif
}

KernelPath fastestKernelPath() {
  return runnableKernelPath(KernelPath::avx512);
}

KernelPath runnableKernelPath(KernelPath requested) {
  // Relies on the enumerators running from narrowest to widest. With avx512 requested on a
  // processor that has only AVX2, k = 3 fails the probe and k = 2 returns avx2.
  for (int k = static_cast<int>(requested); k > 0; --k) {
    const KernelPath path = static_cast<KernelPath>(k);
    if (kernelPathRuns(path)) return path;
  }
  return KernelPath::scalar;
}

}  // namespace korvan
