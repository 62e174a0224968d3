#pragma once
// Builders of the common tweens. Each starts the tween on the running engine
// and returns it for chaining: Tweens::Move(t, p, 0.3f)->SetEase(Ease::OutBack).
// Transform tweens have the transform as target; the others the object passed.
#include <concepts>
#include <functional>

#include "platform/math/Math.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/tween/Tween.hpp"

namespace Platform {

// Anything with an anchored position (screen-space layout rectangles).
template <class T>
concept AnchoredTarget = std::derived_from<T, Object> && requires(T t, Vector2 v) {
    { t.AnchoredPosition() } -> std::convertible_to<Vector2>;
    t.SetAnchoredPosition(v);
};
// Anything with an alpha (canvas groups, images).
template <class T>
concept AlphaTarget = std::derived_from<T, Object> && requires(T t, float a) {
    { t.Alpha() } -> std::convertible_to<float>;
    t.SetAlpha(a);
};

namespace Tweens {

TweenPtr Start(TweenPtr tween);

ValueTweenPtr<float> Float(const void* target, std::weak_ptr<LifeToken> token,
                           std::function<float()> get, std::function<void(const float&)> set,
                           float end, float duration);
ValueTweenPtr<Vector2> Vector2To(const void* target, std::weak_ptr<LifeToken> token,
                                 std::function<Vector2()> get,
                                 std::function<void(const Vector2&)> set, Vector2 end,
                                 float duration);
ValueTweenPtr<Vector3> Vector3To(const void* target, std::weak_ptr<LifeToken> token,
                                 std::function<Vector3()> get,
                                 std::function<void(const Vector3&)> set, Vector3 end,
                                 float duration);

ValueTweenPtr<Vector3> Move(Transform& transform, Vector3 worldEnd, float duration);
ValueTweenPtr<Vector3> LocalMove(Transform& transform, Vector3 localEnd, float duration);
// Rotations take the shortest way.
ValueTweenPtr<Quaternion> Rotate(Transform& transform, Quaternion worldEnd, float duration);
ValueTweenPtr<Quaternion> LocalRotate(Transform& transform, Vector3 localEulerEnd, float duration);
ValueTweenPtr<Vector3> Scale(Transform& transform, Vector3 end, float duration);
ValueTweenPtr<Vector3> Scale(Transform& transform, float uniformEnd, float duration);
// Shakes the scale by `punch` and settles back where it started: `vibrations`
// half-swings, damped linearly to zero; `elasticity` in [0, 1] is how far each
// back-swing goes past the start (0: never, 1: as far as the forward swing).
ValueTweenPtr<Vector3> PunchScale(Transform& transform, Vector3 punch, float duration,
                                  int vibrations = 10, float elasticity = 1.0f);

template <AnchoredTarget T>
ValueTweenPtr<Vector2> AnchorPos(T& target, Vector2 end, float duration) {
    return Vector2To(
        &target, target.Token(), [&target] { return Vector2(target.AnchoredPosition()); },
        [&target](const Vector2& v) { target.SetAnchoredPosition(v); }, end, duration);
}
template <AnchoredTarget T>
ValueTweenPtr<float> AnchorPosX(T& target, float end, float duration) {
    return Float(
        &target, target.Token(), [&target] { return Vector2(target.AnchoredPosition()).x; },
        [&target](const float& x) {
            Vector2 p = target.AnchoredPosition();
            p.x = x;
            target.SetAnchoredPosition(p);
        },
        end, duration);
}
template <AnchoredTarget T>
ValueTweenPtr<float> AnchorPosY(T& target, float end, float duration) {
    return Float(
        &target, target.Token(), [&target] { return Vector2(target.AnchoredPosition()).y; },
        [&target](const float& y) {
            Vector2 p = target.AnchoredPosition();
            p.y = y;
            target.SetAnchoredPosition(p);
        },
        end, duration);
}
template <AlphaTarget T>
ValueTweenPtr<float> Fade(T& target, float end, float duration) {
    return Float(
        &target, target.Token(), [&target] { return float(target.Alpha()); },
        [&target](const float& a) { target.SetAlpha(a); }, end, duration);
}

// Kills every tween of the target; with `complete` they jump to their end and
// call back first. Returns how many there were.
int Kill(const void* target, bool complete = false);
inline int Kill(Transform& transform, bool complete = false) {
    return Kill(static_cast<const void*>(&transform), complete);
}
bool IsTweening(const void* target);

}  // namespace Tweens
}  // namespace Platform
