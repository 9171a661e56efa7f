// Saves the bytes of one file over another as the window's Save As does, and
// prints the seconds it took: the driver of bench/save_crash.sh.

#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>

#include "model/SaveText.h"

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fputs("usage: save_in_place TARGET TEXT-FILE\n", stderr);
        return 2;
    }
    std::ifstream source(argv[2], std::ios::binary);
    if (!source)
        return 1;
    const std::string text{std::istreambuf_iterator<char>(source), std::istreambuf_iterator<char>()};
    const auto start = std::chrono::steady_clock::now();
    try {
        vintrel::SaveTextToFile(argv[1], text);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("%.3f\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return 0;
}
