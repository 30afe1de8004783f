// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a fuzz target once over every file in the folders (or files) given, as
// libFuzzer would replay them, so that the ordinary build checks each corpus
// and every crash reproducer ever kept without the fuzzing tool chain.
#include "FuzzInput.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

std::vector<std::filesystem::path> InputsUnder(const std::filesystem::path &root)
{
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_regular_file(root)) {
        files.push_back(root);
        return files;
    }
    for (const auto &entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && entry.path().filename().string().front() != '.')
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::uint8_t> ReadAll(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

long PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

} // namespace

int main(int argc, char **argv)
{
    // As libFuzzer's option of the same name: an input that makes the reader
    // take more memory than this fails, even where the allocation succeeds.
    long rssLimitMb = 2048;
    constexpr const char *rssOption = "-rss_limit_mb=";
    if (argc > 1 && std::strncmp(argv[1], rssOption, std::strlen(rssOption)) == 0) {
        rssLimitMb = std::atol(argv[1] + std::strlen(rssOption));
        ++argv;
        --argc;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s [%sN] <folder or file>...\n", argv[0], rssOption);
        return 2;
    }
    const long baseMb = PeakMegabytes();
    std::size_t count = 0;
    for (int i = 1; i < argc; ++i) {
        if (!std::filesystem::exists(argv[i])) {
            std::fprintf(stderr, "%s does not exist\n", argv[i]);
            return 2;
        }
        for (const auto &file : InputsUnder(argv[i])) {
            // Named before the run, so that a crash says which input it was.
            std::fprintf(stderr, "%s\n", file.c_str());
            const std::vector<std::uint8_t> data = ReadAll(file);
            LLVMFuzzerTestOneInput(data.data(), data.size());
            ++count;
            if (PeakMegabytes() - baseMb > rssLimitMb) {
                std::fprintf(stderr, "%s took over %ld MB\n", file.c_str(), rssLimitMb);
                return 1;
            }
        }
    }
    std::fprintf(stderr, "%zu inputs replayed\n", count);
    // An empty corpus would pass without testing anything.
    return count > 0 ? 0 : 1;
}
