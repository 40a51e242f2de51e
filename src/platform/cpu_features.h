#pragma once
// What the processor offers beyond the instructions that every build may
// use. The scans that gain from 256-bit vectors have a form built for them
// beside the one for every machine, and pick it when the program starts.

// Defined where the 256-bit forms are built at all.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QV_WIDE_VECTORS 1
#endif

namespace qv {

// Whether the 256-bit vector instructions (AVX2) can be used here: the
// processor has them and the system keeps their registers.
bool wide_vectors_available();

// Which form of a scan runs: the one for every machine, or the one on
// 256-bit vectors (the same results, faster).
enum class ScanForm { kEveryMachine, kWideVectors };
// The form this machine runs.
inline ScanForm scan_form_here() {
  return wide_vectors_available() ? ScanForm::kWideVectors : ScanForm::kEveryMachine;
}

}  // namespace qv
