/*
 * Builds value tweens from a getter, a setter and a mix function, and hands them to the running
 * engine's tween manager. The transform builders go through Make, directly or by way of Vector3To,
 * and differ in which property they read and write and how they mix. Their lambdas hold the
 * transform by reference; the life token passed along is what stops the tween from calling them
 * once the object is gone. The target pointer serves only as an identity for Kill and IsTweening.
 */
#include "platform/tween/Tweens.hpp"

#include <cmath>

#include "platform/scene/Engine.hpp"

namespace Platform::Tweens {

namespace {

// No clamping, so an overshooting curve can pass the end: from 10 to 20 at 1.1 gives 21.
template <class V>
V LerpUnclamped(const V& a, const V& b, float t) {
    return a + (b - a) * t;
}

template <class V>
ValueTweenPtr<V> Make(const void* target, std::weak_ptr<LifeToken> token, std::function<V()> get,
                      std::function<void(const V&)> set, V end, float duration,
                      typename ValueTween<V>::Mix mix) {
    auto tween = std::make_shared<ValueTween<V>>(target, std::move(token), std::move(get),
                                                 std::move(set), end, duration, std::move(mix));
    // Adding before the caller has set ease or delay works because the manager does not advance a
    // tween in the frame it was added.
    Engine::Get().Tweens().Add(tween);
    return tween;
}

template <class V>
typename ValueTween<V>::Mix Lerping() {
    return [](const V& a, const V& b, float eased, float) { return LerpUnclamped(a, b, eased); };
}

// A transform's tween lives as long as its game object, whose token is used here.
std::weak_ptr<LifeToken> TokenOf(Transform& t) {
    return t.gameObject().Token();
}

ValueTween<Quaternion>::Mix Slerping() {
    return [](const Quaternion& a, const Quaternion& b, float eased, float) {
        // glm::slerp takes the short way round; out-back overshoot extrapolates.
        return glm::normalize(glm::slerp(a, b, eased));
    };
}

}  // namespace

TweenPtr Start(TweenPtr tween) {
    return Engine::Get().Tweens().Add(std::move(tween));
}

// Pass a live token when the callbacks refer to an object that may be destroyed; with an empty one
// they are called without a life check.
ValueTweenPtr<float> Float(const void* target, std::weak_ptr<LifeToken> token,
                           std::function<float()> get, std::function<void(const float&)> set,
                           float end, float duration) {
    return Make<float>(target, std::move(token), std::move(get), std::move(set), end, duration,
                       Lerping<float>());
}

ValueTweenPtr<Vector2> Vector2To(const void* target, std::weak_ptr<LifeToken> token,
                                 std::function<Vector2()> get,
                                 std::function<void(const Vector2&)> set, Vector2 end,
                                 float duration) {
    return Make<Vector2>(target, std::move(token), std::move(get), std::move(set), end, duration,
                         Lerping<Vector2>());
}

ValueTweenPtr<Vector3> Vector3To(const void* target, std::weak_ptr<LifeToken> token,
                                 std::function<Vector3()> get,
                                 std::function<void(const Vector3&)> set, Vector3 end,
                                 float duration) {
    return Make<Vector3>(target, std::move(token), std::move(get), std::move(set), end, duration,
                         Lerping<Vector3>());
}

// The starting position is read when the delay ends, not here, so a transform moved in the
// meantime sets off from its new place.
ValueTweenPtr<Vector3> Move(Transform& t, Vector3 worldEnd, float duration) {
    return Vector3To(
        &t, TokenOf(t), [&t] { return t.Position(); }, [&t](const Vector3& v) { t.SetPosition(v); },
        worldEnd, duration);
}

ValueTweenPtr<Vector3> LocalMove(Transform& t, Vector3 localEnd, float duration) {
    return Vector3To(
        &t, TokenOf(t), [&t] { return t.LocalPosition(); },
        [&t](const Vector3& v) { t.SetLocalPosition(v); }, localEnd, duration);
}

ValueTweenPtr<Quaternion> Rotate(Transform& t, Quaternion worldEnd, float duration) {
    return Make<Quaternion>(
        &t, TokenOf(t), [&t] { return t.Rotation(); },
        [&t](const Quaternion& q) { t.SetRotation(q); }, worldEnd, duration, Slerping());
}

// The angles become a quaternion at once, so whole turns are lost: an end one full turn away from
// the start produces no spin.
ValueTweenPtr<Quaternion> LocalRotate(Transform& t, Vector3 localEulerEnd, float duration) {
    return Make<Quaternion>(
        &t, TokenOf(t), [&t] { return t.LocalRotation(); },
        [&t](const Quaternion& q) { t.SetLocalRotation(q); }, Euler(localEulerEnd), duration,
        Slerping());
}

ValueTweenPtr<Vector3> Scale(Transform& t, Vector3 end, float duration) {
    return Vector3To(
        &t, TokenOf(t), [&t] { return t.LocalScale(); },
        [&t](const Vector3& v) { t.SetLocalScale(v); }, end, duration);
}

ValueTweenPtr<Vector3> Scale(Transform& t, float uniformEnd, float duration) {
    return Scale(t, Vector3(uniformEnd), duration);
}

// The mix ignores the eased value, so SetEase has no effect on a punch. The resting scale is
// whatever the transform has when the tween starts; a punch begun while another is swinging would
// settle at that mid-swing scale, so complete the old one first.
ValueTweenPtr<Vector3> PunchScale(Transform& t, Vector3 punch, float duration, int vibrations,
                                  float elasticity) {
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    // At least one swing, since zero would keep the sine at 0 and show nothing.
    const float swings = static_cast<float>(std::max(vibrations, 1));
    // The start value is the resting scale; the "end" only carries the punch.
    return Make<Vector3>(
        &t, TokenOf(t), [&t] { return t.LocalScale(); },
        [&t](const Vector3& v) { t.SetLocalScale(v); }, punch, duration,
        [swings, elasticity](const Vector3& rest, const Vector3& punchBy, float, float progress) {
            // Returns the captured scale itself, so no rounding residue of the sine is left
            // behind.
            if (progress >= 1.0f) return rest;
            // Each half-swing takes 1 / swings of the duration. With 10 swings the first peak is
            // at progress 0.05, where the wave is 1 and the damping leaves 0.95 of the punch; at
            // 0.15 the wave is -1, giving -0.85 times the elasticity.
            float wave = std::sin(glm::pi<float>() * swings * progress);
            if (wave < 0) wave *= elasticity;
            return rest + punchBy * wave * (1.0f - progress);
        });
}

// With no engine there are no tweens to kill, so teardown code may still call this and gets 0.
int Kill(const void* target, bool complete) {
    Engine* e = Engine::Current();
    return e ? e->Tweens().Kill(target, complete) : 0;
}

bool IsTweening(const void* target) {
    Engine* e = Engine::Current();
    return e && e->Tweens().IsTweening(target);
}

}  // namespace Platform::Tweens
