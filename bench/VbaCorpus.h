#pragma once
// A generated corpus of VBA-like modules, the same for every run and benchmark.

#include <cstddef>
#include <string>

namespace vintrel::bench {

// About megabytes MiB of UTF-8 text with CR LF line ends.
const std::string& VbaCorpus(std::size_t megabytes);

}  // namespace vintrel::bench
