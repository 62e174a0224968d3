#pragma once
// The members of an object's list (its components, its children) as they
// are before hooks run, which may add, remove or destroy any of them. A
// destroyed object stays allocated until the end of the frame, so walking
// the snapshot is safe; whoever walks it checks IsAlive (and whether the
// entry still belongs where it was). Most lists are short: they stay on the
// stack.
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace Platform {

template <class T>
class Snapshot {
public:
    template <class Owned>
    explicit Snapshot(const std::vector<std::unique_ptr<Owned>>& list) : count(list.size()) {
        T** out = onStack.data();
        if (count > onStack.size()) {
            onHeap.resize(count);
            out = onHeap.data();
        }
        for (std::size_t i = 0; i < count; ++i) out[i] = list[i].get();
    }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    T* const* begin() const { return count > onStack.size() ? onHeap.data() : onStack.data(); }
    T* const* end() const { return begin() + count; }

private:
    static constexpr std::size_t kOnStack = 16;
    std::size_t count;
    std::array<T*, kOnStack> onStack;
    std::vector<T*> onHeap;
};

}  // namespace Platform
