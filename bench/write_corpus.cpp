// Writes the benchmark corpus of about N MiB to stdout, for the benchmarks that
// run whole programs (bench/filter.sh).

#include <cstdio>
#include <cstdlib>

#include "VbaCorpus.h"

int main(int argc, char** argv)
{
    const long megabytes = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 0;
    if (megabytes <= 0) {
        std::fputs("usage: write_corpus MEGABYTES\n", stderr);
        return 2;
    }
    const std::string& text = vintrel::bench::VbaCorpus(static_cast<std::size_t>(megabytes));
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0 ? 0 : 1;
}
