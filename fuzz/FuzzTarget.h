#pragma once
// The entry point of a fuzz target. Under libFuzzer each target is a program of its own, entered through
// LLVMFuzzerTestOneInput; the ordinary build links every target into one replay program (compiling their
// shared headers once), where each entry registers under the target's name instead.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

using FuzzEntry = int (*)(const std::uint8_t* data, std::size_t size);

// Every target of the replay program by name; defined by the replay driver.
std::map<std::string, FuzzEntry>& FuzzTargets();

#ifdef TILEMATCH_LIBFUZZER
#define FUZZ_TARGET(name) extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
#else
#define FUZZ_TARGET(name)                                                                                    \
    static int name##TestOneInput(const std::uint8_t* data, std::size_t size);                               \
    [[maybe_unused]] static const bool name##Registered = (FuzzTargets()[#name] = name##TestOneInput, true); \
    static int name##TestOneInput(const std::uint8_t* data, std::size_t size)
#endif
