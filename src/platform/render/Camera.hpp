#pragma once
// A view into the scene from its object's transform: looks along the object's
// forward (+Z) with its up as up. Perspective cameras have a vertical field of
// view in degrees, orthographic ones a half height in world units; the aspect
// is always the screen's. Whether it draws is the component's enabled flag.
//
// Authored fields: "fieldOfView", "nearClipPlane", "farClipPlane",
// "orthographic", "orthographicSize".
#include "platform/math/Math.hpp"
#include "platform/scene/Component.hpp"

namespace Platform {

class FieldReader;

class Camera final : public Component {
public:
    static constexpr float kMinFieldOfView = 0.01f;
    static constexpr float kMaxFieldOfView = 179.0f;

    float FieldOfView() const { return fieldOfView; }
    // Clamped to [kMinFieldOfView, kMaxFieldOfView].
    void SetFieldOfView(float degrees);
    float NearClipPlane() const { return nearClipPlane; }
    float FarClipPlane() const { return farClipPlane; }
    // Near is kept above zero and far beyond near.
    void SetClipPlanes(float nearPlane, float farPlane);
    bool Orthographic() const { return orthographic; }
    void SetOrthographic(bool value) { orthographic = value; }
    float OrthographicSize() const { return orthographicSize; }
    void SetOrthographicSize(float halfHeight);

    float Aspect() const;

    // OpenGL clip conventions: the view looks down -Z, depth maps to [-1, 1].
    Matrix4 ProjectionMatrix() const;
    // World to view space, with the camera's forward turned to -Z for the projection.
    Matrix4 WorldToCameraMatrix() const;

    void Read(FieldReader& fields);

private:
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;
};

// Registers the render components for templates under their type names:
// Camera, MeshRenderer, FigureRenderer, ParticleBurst, RingGauge, Highlight,
// RopeRenderer. Call once at start-up, before templates are loaded; again is
// harmless.
void RegisterRenderComponents();

}  // namespace Platform
