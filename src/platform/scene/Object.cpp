#include "platform/scene/Object.hpp"

#include <atomic>
#include <cstddef>
#include <mutex>
#include <new>

namespace Platform {

namespace {

std::atomic<std::uint64_t> nextInstanceId{1};

// Every object and component has a token, and a scene's start and end make
// and drop them by the thousand in a row: more than the allocator's small
// per-size caches hold, so each went through its slow path both ways. Freed
// token blocks wait here for the next ones instead. Tokens are made and
// dropped on loading threads too, hence the lock.
class TokenBlocks {
public:
    // Room for the token and the shared count beside it.
    static constexpr std::size_t kBlockBytes = 64;
    // Beyond this many waiting blocks (a scene far larger than any level)
    // the rest go back to the allocator.
    static constexpr std::size_t kMostKept = std::size_t{1} << 15;

    void* Take() {
        {
            std::lock_guard lock(mutex);
            if (Free* block = head) {
                head = block->next;
                --kept;
                return block;
            }
        }
        return ::operator new(kBlockBytes);
    }

    void Give(void* memory) {
        {
            std::lock_guard lock(mutex);
            if (kept < kMostKept) {
                head = ::new (memory) Free{head};
                ++kept;
                return;
            }
        }
        ::operator delete(memory);
    }

private:
    struct Free {
        Free* next;
    };
    std::mutex mutex;
    Free* head = nullptr;
    std::size_t kept = 0;
};

// Never destroyed: a token may be dropped by a static object's destructor
// after every other static is gone.
TokenBlocks& Blocks() {
    static TokenBlocks* const blocks = new TokenBlocks;
    return *blocks;
}

template <class T>
struct TokenAllocator {
    using value_type = T;
    TokenAllocator() = default;
    template <class U>
    TokenAllocator(const TokenAllocator<U>&) {}

    static constexpr bool kPooled =
        sizeof(T) <= TokenBlocks::kBlockBytes && alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__;

    T* allocate(std::size_t n) {
        if (kPooled && n == 1) return static_cast<T*>(Blocks().Take());
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) {
        if (kPooled && n == 1) return Blocks().Give(p);
        ::operator delete(p);
    }
    template <class U>
    bool operator==(const TokenAllocator<U>&) const {
        return true;
    }
};

}  // namespace

Object::Object()
    : token(std::allocate_shared<LifeToken>(TokenAllocator<LifeToken>())),
      instanceId(nextInstanceId.fetch_add(1)) {}

Object::~Object() {
    token->alive = false;
}

}  // namespace Platform
