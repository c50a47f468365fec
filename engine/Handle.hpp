#pragma once
#include <memory>

namespace dw {

// A reference to a node or component that turns empty when its target dies, for code that
// keeps an object across frames. Targets own a "life" token; handles watch it.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* target, std::weak_ptr<void> life) : target_(target), life_(std::move(life)) {}

    T* get() const { return (target_ && !life_.expired()) ? target_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        target_ = nullptr;
        life_.reset();
    }

private:
    T* target_ = nullptr;
    std::weak_ptr<void> life_;
};

}  // namespace dw
