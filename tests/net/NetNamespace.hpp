#pragma once
#include <string>
#include <vector>

namespace dw::test {

// Cases that need a network of their own (a name server that never answers, interfaces
// that come and go) re-run this test binary under `unshare --net --mount`. The child sets
// up its namespace, runs only the tests registered for its mode, and the parent test passes
// on its verdict and output.

// Empty when namespaces can be made here, else why not (the parent test then skips).
std::string namespaceUnavailableReason();

struct ChildRun {
    bool ready = false;    // the child got its namespace set up
    bool skipped = false;  // the child's tests skipped themselves
    int exitCode = -1;
    std::string output;
};
ChildRun runSelfInNamespace(const std::string& mode, const std::vector<std::string>& arguments);

// Child side: called from main with the mode and its arguments.
int runNamespaceChild(const std::string& mode, const std::vector<std::string>& arguments);

// Runs a program (looked up on PATH) and waits for it; returns its exit code, -1 when it
// couldn't be started. Output goes to `output` when given.
int runProgram(const std::vector<std::string>& argv, std::string* output = nullptr);

// Registered by the test files that own the cases, called only in the child.
void registerDnsNamespaceTests();
void registerReachabilityNamespaceTests();

}  // namespace dw::test
