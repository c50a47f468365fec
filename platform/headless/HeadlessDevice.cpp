/*
 * Remembers just the latest opened address and share request, each call overwriting the one
 * before, and draws its random numbers from one generator seeded at construction.
 */
#include "platform/headless/HeadlessDevice.hpp"

#include "engine/Log.hpp"
#include "engine/RandomRange.hpp"

namespace dw {

HeadlessDevice::HeadlessDevice(unsigned seed, RuntimePlatform platform) : random_(seed), platform_(platform) {}

void HeadlessDevice::openUrl(const std::string& address) { lastOpened_ = address; }

void HeadlessDevice::share(const std::string& subject, const std::string& text) {
    shareSubject_ = subject;
    shareText_ = text;
}

int HeadlessDevice::randomRange(int minInclusive, int maxExclusive) {
    return randomInRange(random_, minInclusive, maxExclusive);
}

}  // namespace dw
