#pragma once
// Ordered subscriber lists. A subscriber is identified by (owner, handler), so
// code can unsubscribe with a freshly built listener naming the same pair.
// Raising works over a snapshot: subscribers added while raising are first
// called next time; subscribers removed while raising are still called.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace Platform {

// Identity of a handler: who owns it and which function it is.
class HandlerId {
public:
    HandlerId() = default;

    template <class Fn>
    static HandlerId Of(const void* owner, Fn handler) {
        static_assert(sizeof(Fn) <= kKeySize, "handler pointer too large for a HandlerId");
        HandlerId id;
        id.owner = owner;
        id.type = typeid(Fn);
        std::memcpy(id.key.data(), &handler, sizeof(Fn));
        id.keySize = sizeof(Fn);
        return id;
    }

    // A handler named by text: equal tags are equal by their characters, not
    // by where the compiler happened to keep them.
    static HandlerId Tagged(const void* owner, const char* tag) {
        HandlerId id;
        id.owner = owner;
        id.type = typeid(Tag);
        id.tag = tag ? tag : "";
        return id;
    }

    bool operator==(const HandlerId& other) const {
        return owner == other.owner && type == other.type && keySize == other.keySize &&
               std::memcmp(key.data(), other.key.data(), keySize) == 0 && tag == other.tag;
    }
    const void* Owner() const { return owner; }

private:
    struct Tag {};
    static constexpr std::size_t kKeySize = 16;
    const void* owner = nullptr;
    std::type_index type = typeid(void);
    std::array<unsigned char, kKeySize> key{};
    std::size_t keySize = 0;
    std::string tag;
};

template <class... Args>
class Listener {
public:
    Listener() = default;

    // A member function of `owner`.
    template <class T, class R>
    Listener(T* owner, R (T::*method)(Args...))
        : id(HandlerId::Of(owner, method)),
          fn([owner, method](Args... args) { (owner->*method)(std::forward<Args>(args)...); }) {}

    // A free function.
    Listener(void (*function)(Args...)) : id(HandlerId::Of(nullptr, function)), fn(function) {}

    // Any callable, with an explicit identity: the same owner and the same tag
    // text name the same listener. Handy for lambdas: Listener(this, "OnStar", [this](...) {...}).
    template <class F>
    Listener(const void* owner, const char* tag, F&& callable)
        : id(HandlerId::Tagged(owner, tag)), fn(std::forward<F>(callable)) {}

    bool operator==(const Listener& other) const { return id == other.id; }
    explicit operator bool() const { return static_cast<bool>(fn); }
    void operator()(Args... args) const { fn(std::forward<Args>(args)...); }
    const HandlerId& Id() const { return id; }

private:
    HandlerId id;
    std::function<void(Args...)> fn;
};

// Ordered list of listeners with snapshot raising. The list is shared
// copy-on-write, so taking a snapshot costs one reference count.
template <class... Args>
class ListenerList {
public:
    using ListenerType = Listener<Args...>;

    void Add(ListenerType listener) { Mutable().push_back(std::move(listener)); }

    bool Contains(const ListenerType& listener) const {
        for (const auto& l : *items)
            if (l == listener) return true;
        return false;
    }

    // Removes the first equal entry; returns whether one was found.
    bool RemoveFirst(const ListenerType& listener) {
        for (std::size_t i = 0; i < items->size(); ++i) {
            if ((*items)[i] == listener) {
                auto& list = Mutable();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }

    // Removes the last equal entry (the most recent subscription).
    bool RemoveLast(const ListenerType& listener) {
        for (std::size_t i = items->size(); i-- > 0;) {
            if ((*items)[i] == listener) {
                auto& list = Mutable();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }

    // Removes every entry whose owner is `owner`.
    void RemoveOwner(const void* owner) {
        auto& list = Mutable();
        std::erase_if(list, [owner](const ListenerType& l) { return l.Id().Owner() == owner; });
    }

    void Clear() { items = std::make_shared<std::vector<ListenerType>>(); }
    std::size_t Count() const { return items->size(); }

    std::shared_ptr<const std::vector<ListenerType>> Snapshot() const { return items; }

    // Calls every listener of the snapshot, in order; empty listeners are skipped.
    // A listener's exception ends the raise and reaches the caller.
    template <class... CallArgs>
    void Raise(CallArgs&&... args) const {
        const auto snapshot = items;
        for (const auto& l : *snapshot)
            if (l) l(args...);
    }

private:
    std::vector<ListenerType>& Mutable() {
        if (items.use_count() > 1) items = std::make_shared<std::vector<ListenerType>>(*items);
        return *items;
    }

    std::shared_ptr<std::vector<ListenerType>> items =
        std::make_shared<std::vector<ListenerType>>();
};

// An event: subscribe with +=, unsubscribe with -= (the most recent equal
// subscription goes), raise with Raise(). Subscribing twice calls twice.
template <class... Args>
class Event {
public:
    using ListenerType = Listener<Args...>;

    Event& operator+=(ListenerType listener) {
        list.Add(std::move(listener));
        return *this;
    }
    Event& operator-=(const ListenerType& listener) {
        list.RemoveLast(listener);
        return *this;
    }
    void RemoveOwner(const void* owner) { list.RemoveOwner(owner); }
    void Clear() { list.Clear(); }
    std::size_t Count() const { return list.Count(); }

    template <class... CallArgs>
    void Raise(CallArgs&&... args) const {
        list.Raise(std::forward<CallArgs>(args)...);
    }

private:
    ListenerList<Args...> list;
};

}  // namespace Platform
