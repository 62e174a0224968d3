/*
 * Builds log lines and debug arrows from values the header's templates have already turned into
 * text. Log calls pass through Join or Format into Emit, which picks the platform's error or info
 * channel. Arrow calls share ArrowGeometry, which only computes points, and then one of two
 * helpers that draw the three lines as debug lines or as gizmos. No state is held here, though the
 * gizmo colour set for one arrow outlives the call.
 */
#include "framework/debug/Vantlog.hpp"

#include "platform/log/Log.hpp"
#include "platform/render/DebugDraw.hpp"

namespace Vantoril::DebugUtils {

using Platform::Color;
using Platform::Vector3;

// The separator depends on the text so far, not on the position: "", "a", "", "b" gives "a, , b",
// so leading empty parts vanish while later ones keep their place.
std::string Vantlog::Join(const std::vector<std::string>& parts) {
    std::string text;
    for (const auto& part : parts) {
        if (!text.empty()) text += ", ";
        text += part;
    }
    return text;
}

// An empty format prints the first value; with no values at all, the placeholder itself is
// printed.
std::string_view Vantlog::ValidateFormat(std::string_view format) {
    return format.empty() ? std::string_view("{0}") : format;
}

std::string Vantlog::Format(std::string_view format, const std::vector<std::string>& values) {
    format = ValidateFormat(format);
    std::string out;
    out.reserve(format.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // Doubled braces are handled before placeholders, so "{{0}}" comes out as "{0}" and is not
        // filled in. The extra increment skips the second brace of the pair.
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out.push_back(c);
            ++i;
            continue;
        }
        if (c == '{') {
            const std::size_t close = format.find('}', i);
            if (close != std::string_view::npos) {
                const std::string_view inside = format.substr(i + 1, close - i - 1);
                // "{0}" or "{0:format}": the index is what matters here.
                const std::string_view indexText = inside.substr(0, inside.find_first_of(":,"));
                std::size_t index = 0;
                bool numeric = !indexText.empty();
                for (char d : indexText) {
                    if (d < '0' || d > '9') {
                        numeric = false;
                        break;
                    }
                    index = index * 10 + static_cast<std::size_t>(d - '0');
                }
                if (numeric && index < values.size()) {
                    out += values[index];
                    // Moves to the closing brace, and the loop's increment steps past it. The
                    // inserted value is not scanned again, so braces inside it stay as they are.
                    i = close;
                    continue;
                }
            }
        }
        // Also reached by a brace that opened no usable placeholder: just that brace is copied,
        // and the following characters are read as ordinary text, so "{7}" with one value stays
        // "{7}".
        out.push_back(c);
    }
    return out;
}

std::string Vantlog::GetMethod(bool) {
    return {};
}

void Vantlog::Emit(bool error, const std::string& message) {
    const std::string line = GetMethod() + message;
    if (error)
        Platform::Log::Error(line);
    else
        Platform::Log::Info(line);
}

// The length of direction is the length of the shaft, while headLength is a distance of its own
// and does not scale with it.
Vantlog::ArrowLines Vantlog::ArrowGeometry(const Vector3& position, const Vector3& direction,
                                           float headLength, float headAngle) {
    const Vector3 tip = position + direction;
    const Platform::Quaternion look = Platform::LookRotation(direction, Platform::Vectors::Up);
    // Turning by 180 degrees points back along the shaft, and headAngle opens the stroke to one
    // side: at 20 degrees the two strokes use 200 and 160.
    const Vector3 right =
        look * Platform::Euler({0, 180 + headAngle, 0}) * Platform::Vectors::Forward;
    const Vector3 left =
        look * Platform::Euler({0, 180 - headAngle, 0}) * Platform::Vectors::Forward;
    return {position, tip, tip + right * headLength, tip + left * headLength};
}

namespace {
void DrawLines(const Vantlog::ArrowLines& a, const Color& color, float duration) {
    Platform::DebugDraw::Line(a.shaftFrom, a.tip, color, duration);
    Platform::DebugDraw::Line(a.tip, a.headA, color, duration);
    Platform::DebugDraw::Line(a.tip, a.headB, color, duration);
}
void DrawGizmo(const Vantlog::ArrowLines& a) {
    Platform::DebugDraw::GizmoLine(a.shaftFrom, a.tip);
    Platform::DebugDraw::GizmoLine(a.tip, a.headA);
    Platform::DebugDraw::GizmoLine(a.tip, a.headB);
}
}  // namespace

void Vantlog::DrawArrow(const Vector3& position, const Vector3& direction, float headLength,
                        float headAngle) {
    DrawLines(ArrowGeometry(position, direction, headLength, headAngle), Platform::Colors::White,
              0);
}

void Vantlog::DrawArrow(const Vector3& position, const Vector3& direction, const Color& color,
                        float headLength, float headAngle) {
    DrawLines(ArrowGeometry(position, direction, headLength, headAngle), color, 0);
}

void Vantlog::DrawArrow(const Vector3& position, const Vector3& direction, float duration,
                        const Color& color, float headLength, float headAngle) {
    DrawLines(ArrowGeometry(position, direction, headLength, headAngle), color, duration);
}

void Vantlog::DrawArrowGizmo(const Vector3& position, const Vector3& direction, float headLength,
                             float headAngle) {
    DrawGizmo(ArrowGeometry(position, direction, headLength, headAngle));
}

void Vantlog::DrawArrowGizmo(const Vector3& position, const Vector3& direction, const Color& color,
                             float headLength, float headAngle) {
    // Must come before the drawing, because the gizmo line calls take no colour themselves.
    Platform::DebugDraw::SetGizmoColor(color);
    DrawGizmo(ArrowGeometry(position, direction, headLength, headAngle));
}

}  // namespace Vantoril::DebugUtils
