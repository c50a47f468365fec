#pragma once
#include <functional>
#include <string>

namespace dw {

// Runs `check` in a forked child and returns the text it returns (its failures; empty when it
// found none). Work that may block or change the process (an open that never returns, giving
// up root) stays in the child. With `alarmSeconds` above 0, an alarm ends a child that blocks and the
// answer is "blocked for N s"; a child that ends badly adds its status to the text.
std::string runInChild(unsigned alarmSeconds, const std::function<std::string()>& check);

}  // namespace dw
