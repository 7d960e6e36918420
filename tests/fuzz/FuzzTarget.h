#pragma once

// One entry point per fuzz target. Built with -DOMBARO_FUZZ=ON every target is a libFuzzer
// program of its own; in the ordinary build all targets register in one executable,
// test_fuzz_replay, which runs the kept inputs of tests/fuzz/corpus/<name>/ through them.
//
//   OMBARO_FUZZ_TARGET(layout)
//   {
//       ... data, size ...
//       return 0;
//   }

#include <cstddef>
#include <cstdint>

using FuzzFunction = int (*)(const uint8_t *data, size_t size);

#ifdef OMBARO_FUZZ_REPLAY
struct FuzzRegistration
{
    FuzzRegistration(const char *name, FuzzFunction function);
};
#define OMBARO_FUZZ_TARGET(name)                                                                             \
    static int fuzz_##name(const uint8_t *data, size_t size);                                                \
    static const FuzzRegistration registration_##name(#name, fuzz_##name);                                   \
    static int fuzz_##name(const uint8_t *data, size_t size)
#else
#define OMBARO_FUZZ_TARGET(name) extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
#endif

// The input as bytes, without a copy.
#define OMBARO_FUZZ_BYTES QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size))
