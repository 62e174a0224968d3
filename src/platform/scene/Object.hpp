#pragma once
// Base of everything the engine owns (game objects, components). Engine objects
// are destroyed by the engine; code that keeps one beyond a frame holds a Ref,
// which reads as null once the object is destroyed.
#include <cstdint>
#include <memory>

namespace Platform {

struct LifeToken {
    bool alive = true;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // False from the moment the object is destroyed (immediately for
    // DestroyImmediate, at the end of the frame for Destroy).
    bool IsAlive() const { return token->alive; }
    std::uint64_t InstanceId() const { return instanceId; }
    const std::shared_ptr<LifeToken>& Token() const { return token; }

protected:
    void MarkDestroyed() { token->alive = false; }

private:
    std::shared_ptr<LifeToken> token;
    std::uint64_t instanceId;
};

// A weak reference to an engine object.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr(object) {
        if (object) token = object->Token();
    }

    T* Get() const {
        const auto t = token.lock();
        return t && t->alive ? ptr : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* ptr = nullptr;
    std::weak_ptr<LifeToken> token;
};

}  // namespace Platform
