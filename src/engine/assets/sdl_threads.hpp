// SDL from more than one thread.
//
// SDL works out the CPU's features (SSE2, NEON, the SIMD alignment) on first use, with no
// lock: a thread that asks while another is still working them out is told the CPU has
// none. SDL's audio conversion then finds no converter ("No conversion from source format
// to float available") and a sound clip fails to decode, now and then. Whoever starts a
// thread that may use SDL calls SettleSdlCpuFeatures first, so the answer is there
// before any thread can race for it; the thread checks it first thing.
//
//   tv::SettleSdlCpuFeatures();
//   worker = std::thread([] { tv::CheckSdlCpuFeaturesSettled("the decode worker"); ... });
#pragma once

namespace tv {

void SettleSdlCpuFeatures();
bool SdlCpuFeaturesSettled();
// A thread that may use SDL begins with this: a programmer error (abort, naming the thread)
// when SettleSdlCpuFeatures has not run
void CheckSdlCpuFeaturesSettled(const char* thread);

}  // namespace tv
