#pragma once
// What the processor offers beyond the instructions that every build may
// use. The scans that gain from 256-bit vectors have a form built for them
// beside the one for every machine, and pick it when the program starts.

// Defined where the 256-bit and 512-bit forms are built at all.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QV_WIDE_VECTORS 1
#endif

namespace qv {

// Whether the 256-bit vector instructions (AVX2) can be used here: the
// processor has them and the system keeps their registers.
bool wide_vectors_available();

// Whether the 512-bit vector instructions on bytes and words, with the byte
// permutes (AVX-512 BW and VBMI), can be used here, in the same sense.
bool widest_vectors_available();

// Which form of a scan runs: the one for every machine, the one on 256-bit
// vectors or the one on 512-bit vectors (the same results, faster). A scan
// with no 512-bit form runs its 256-bit form for kWidestVectors.
enum class ScanForm { kEveryMachine, kWideVectors, kWidestVectors };
inline constexpr ScanForm kScanForms[] = {ScanForm::kEveryMachine, ScanForm::kWideVectors,
                                          ScanForm::kWidestVectors};
// Whether this machine can run `form`.
inline bool scan_form_available(ScanForm form) {
  switch (form) {
    case ScanForm::kWidestVectors: return widest_vectors_available();
    case ScanForm::kWideVectors: return wide_vectors_available();
    case ScanForm::kEveryMachine: break;
  }
  return true;
}
// The fastest form this machine runs.
inline ScanForm scan_form_here() {
  if (widest_vectors_available()) return ScanForm::kWidestVectors;
  return wide_vectors_available() ? ScanForm::kWideVectors : ScanForm::kEveryMachine;
}

}  // namespace qv
