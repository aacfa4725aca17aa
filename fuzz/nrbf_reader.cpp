// Feeds arbitrary bytes to the save-file import: it must refuse or read them, never crash, hang
// or allocate beyond its bounds.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/Log.h"
#include "game/core/SaveData.h"

// The log stays off the terminal: the fuzzer's own lines are the ones to read.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    mf::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto save = mf::ReadSaveData(std::span(data, size), &error);
    // A refusal always says why.
    if (!save && error.empty()) __builtin_trap();
    mf::Log::Clear();
    return 0;
}
