#pragma once
// The program's one log. Log/LogError join their values with ", " (an empty
// first value adds no separator); LogFormat/LogErrorFormat fill numbered
// placeholders {0}, {1}, ... Lines go to the platform log. DrawArrow draws
// debug-line arrows for development views.
#include <string>
#include <string_view>
#include <vector>

#include "framework/debug/LogText.hpp"
#include "platform/math/Math.hpp"

namespace Vantoril::DebugUtils {

class Vantlog {
public:
    template <class... Values>
    static void Log(const Values&... values) {
        Emit(false, Join({LogText(values)...}));
    }
    template <class... Values>
    static void LogError(const Values&... values) {
        Emit(true, Join({LogText(values)...}));
    }
    template <class... Values>
    static void LogFormat(std::string_view format, const Values&... values) {
        Emit(false, Format(format, {LogText(values)...}));
    }
    template <class... Values>
    static void LogErrorFormat(std::string_view format, const Values&... values) {
        Emit(true, Format(format, {LogText(values)...}));
    }

    static constexpr float kHeadLength = 0.25f;
    static constexpr float kHeadAngle = 20.0f;

    static void DrawArrow(const Platform::Vector3& position, const Platform::Vector3& direction,
                          float headLength = kHeadLength, float headAngle = kHeadAngle);
    static void DrawArrow(const Platform::Vector3& position, const Platform::Vector3& direction,
                          const Platform::Color& color, float headLength = kHeadLength,
                          float headAngle = kHeadAngle);
    static void DrawArrow(const Platform::Vector3& position, const Platform::Vector3& direction,
                          float duration, const Platform::Color& color,
                          float headLength = kHeadLength, float headAngle = kHeadAngle);
    static void DrawArrowGizmo(const Platform::Vector3& position,
                               const Platform::Vector3& direction, float headLength = kHeadLength,
                               float headAngle = kHeadAngle);
    // Sets the gizmo colour and leaves it set.
    static void DrawArrowGizmo(const Platform::Vector3& position,
                               const Platform::Vector3& direction, const Platform::Color& color,
                               float headLength = kHeadLength, float headAngle = kHeadAngle);

    static std::string Join(const std::vector<std::string>& parts);
    // {0}, {1}, ... replaced by the values; {{ and }} are literal braces; a
    // placeholder without a value stays as written.
    static std::string Format(std::string_view format, const std::vector<std::string>& values);

    // The three lines of an arrow: shaft, then the two head strokes.
    struct ArrowLines {
        Platform::Vector3 shaftFrom, tip, headA, headB;
    };
    static ArrowLines ArrowGeometry(const Platform::Vector3& position,
                                    const Platform::Vector3& direction, float headLength,
                                    float headAngle);

private:
    static void Emit(bool error, const std::string& message);
    // The caller prefix; always empty here.
    static std::string GetMethod(bool e = false);
    static std::string_view ValidateFormat(std::string_view format);
};

}  // namespace Vantoril::DebugUtils
