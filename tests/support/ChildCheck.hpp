#pragma once
#include <functional>
#include <string>
#include <vector>

namespace dw {

// Runs `check` in a forked child and returns the text it returns (its failures; empty when it
// found none). Work that may block or change the process (an open that never returns, giving
// up root) stays in the child. With `alarmSeconds` above 0, an alarm ends a child that blocks and the
// answer is "blocked for N s"; a child that ends badly adds its status to the text.
std::string runInChild(unsigned alarmSeconds, const std::function<std::string()>& check);

// Permissions only bind an ordinary user, and the tests may run as root: `check` runs in a
// child that, when root, gives `folder` and all in it to "nobody" and becomes nobody.
// "skip: ..." means permissions could not be made to bind here.
std::string runUnprivileged(const std::string& folder, const std::function<std::string()>& check,
                            unsigned alarmSeconds = 0);

// This process's environment for a child the test will kill: a killed process cannot report
// leaks, so the leak checker is off for it alone.
std::vector<std::string> environmentWithoutLeakCheck();

}  // namespace dw
