// The main of a program of suites: runs the suite its first argument names.
#include "TestMain.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct Entry {
    const char* name;
    testsuites::Run run;
};

std::vector<Entry>& entries()
{
    static std::vector<Entry> all;
    return all;
}

} // namespace

bool testsuites::add(const char* name, Run run)
{
    entries().push_back({ name, run });
    return true;
}

int main(int argc, char* argv[])
{
    const std::vector<Entry>& all = entries();
    if (argc >= 2) {
        for (const Entry& entry : all) {
            if (std::strcmp(entry.name, argv[1]) == 0) {
                // The suite sees the program's name and the arguments after its own.
                argv[1] = argv[0];
                return entry.run(argc - 1, argv + 1);
            }
        }
    }
    if (all.size() == 1)
        return all.front().run(argc, argv);
    std::fprintf(stderr, "usage: %s <suite> [QtTest arguments]\nsuites:\n", argc > 0 ? argv[0] : "suites");
    for (const Entry& entry : all)
        std::fprintf(stderr, "  %s\n", entry.name);
    return 2;
}
