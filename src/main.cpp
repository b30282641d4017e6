/*
 * Hands the process arguments to `tolvaMain` and returns its exit code.
 */
#include "app/TolvaApplication.h"

int main(int argc, char* argv[])
{
    return tolvaMain(argc, argv);
}
