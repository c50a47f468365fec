#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace dw {

class Node;

// Messages by name, as the ad SDK's callbacks arrive: to the first active node of that name
// (depth first over the roots, in their order), answered by the first of its components
// that declares the message. A message nobody answers is logged once per receiver and name.
class Messages {
public:
    // True when a component answered.
    bool send(const std::vector<std::unique_ptr<Node>>& roots, const std::string& nodeName, const std::string& message);

    static constexpr std::size_t maxUnansweredNames = 256;

private:
    std::unordered_set<std::string> unansweredNames_;  // receiver and message pairs already logged
    std::size_t unansweredOthers_ = 0;
};

}  // namespace dw
