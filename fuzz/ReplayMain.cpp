// A fuzz target's main where libFuzzer is not linked in (the normal build,
// with any compiler): each argument, a file or a folder of files, is read
// and handed to the target once, in name order. Arguments starting with "-"
// (libFuzzer's options) are passed over, so one command line serves both.
// A broken rule or crash ends the program, and with it the test.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

bool replayFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "can't read %s\n", path.c_str());
        return false;
    }
    const std::vector<char> bytes { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    // A copy of its own, so reading past the input is caught where it can be.
    std::vector<uint8_t> input(bytes.begin(), bytes.end());
    LLVMFuzzerTestOneInput(input.data(), input.size());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    int replayed = 0;
    bool readable = true;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.starts_with('-'))
            continue;
        std::error_code error;
        if (!std::filesystem::is_directory(argument, error)) {
            readable = replayFile(argument) && readable;
            ++replayed;
            continue;
        }
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(argument, error))
            if (entry.is_regular_file())
                files.push_back(entry.path());
        if (error) {
            std::fprintf(stderr, "can't list %s\n", argument.c_str());
            readable = false;
        }
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            readable = replayFile(file) && readable;
            ++replayed;
        }
    }
    std::printf("%d inputs replayed\n", replayed);
    // A target with no seeds to replay is a fault of its build.
    return readable && replayed > 0 ? 0 : 1;
}
