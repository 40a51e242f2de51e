#include "platform/cpu_features.h"

namespace qv {

bool wide_vectors_available() {
#if defined(QV_WIDE_VECTORS)
  // The compiler's test looks at the processor's feature bits and at what
  // the system saves on a task switch.
  static const bool available = __builtin_cpu_supports("avx2");
  return available;
#else
  return false;
#endif
}

bool widest_vectors_available() {
#if defined(QV_WIDE_VECTORS)
  static const bool available = __builtin_cpu_supports("avx512bw") &&
                                __builtin_cpu_supports("avx512vbmi") && wide_vectors_available();
  return available;
#else
  return false;
#endif
}

}  // namespace qv
