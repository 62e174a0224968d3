#include "platform/scene/Object.hpp"

#include <atomic>

namespace Platform {

namespace {
std::atomic<std::uint64_t> nextInstanceId{1};
}

Object::Object() : token(std::make_shared<LifeToken>()), instanceId(nextInstanceId.fetch_add(1)) {}

Object::~Object() {
    token->alive = false;
}

}  // namespace Platform
