#pragma once

namespace Platform {

class Joint;

// Implemented by components that want to know when a joint on their object
// breaks. The joint is destroyed at the end of the frame.
class IJointBreakHandler {
public:
    virtual ~IJointBreakHandler() = default;
    virtual void OnJointBreak(Joint& joint, float breakForce) = 0;
};

}  // namespace Platform
