// The baseline for the physics step: BM_PhysicsStep100Bodies's scene made
// straight in Bullet, in the world the engine uses (rigid and soft bodies,
// the same broadphase and solver), each body a compound of its one shape as
// the engine builds it, the same sleeping thresholds, friction and drag, and
// one stepSimulation per fixed step. BM_PhysicsStep100Bodies over
// BM_PlainBulletStep100Bodies is the cost of our wrapper: keeping Bullet in
// step with the scene, writing poses back, contacts and their callbacks.
//   lurkwood_bench --benchmark_filter='Step100Bodies'
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr float kFixedStep = 0.02f;
constexpr int kSteps = 600;
constexpr float kAngularDrag = 0.05f;  // the engine's default
// The engine averages two colliders' friction of 0.6; Bullet multiplies.
const float kFriction = std::sqrt(0.6f);

btQuaternion FromEulerDegrees(float x, float y, float z) {
    // The engine's Euler order: Z, then X, then Y (as glm's yaw-pitch-roll).
    constexpr float r = 3.14159265f / 180;
    return btQuaternion(btVector3(0, 1, 0), y * r) * btQuaternion(btVector3(1, 0, 0), x * r) *
           btQuaternion(btVector3(0, 0, 1), z * r);
}

class PlainWorld {
public:
    PlainWorld()
        : dispatcher(&configuration), dynamics(&dispatcher, &broadphase, &solver, &configuration) {
        dynamics.setGravity(btVector3(0, -9.81f, 0));
        dynamics.setForceUpdateAllAabbs(false);
        StaticBox({0, -0.5f, 0}, {30, 1, 30});
        for (const float side : {-15.0f, 15.0f}) {
            StaticBox({side, 1.5f, 0}, {0.5f, 3, 30});
            StaticBox({0, 1.5f, side}, {30, 3, 0.5f});
        }
        for (int i = 0; i < 6; ++i)
            StaticBox({-10.0f + 4 * i, 1, (i % 2) ? 5.0f : -5.0f}, {0.5f, 2, 8});
        for (int i = 0; i < 30; ++i)
            Body(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)), 40,
                 {-12.0f + (i % 6) * 4.5f, 0.5f, -12.0f + (i / 6) * 5.5f},
                 btQuaternion::getIdentity());
        for (int i = 0; i < 70; ++i) {
            std::unique_ptr<btCollisionShape> shape;
            if (i % 2)
                shape = std::make_unique<btBoxShape>(btVector3(0.4f, 0.3f, 0.5f));
            else
                shape = std::make_unique<btCapsuleShape>(0.5f, 0.6f);
            Body(std::move(shape), 5,
                 {-13.0f + (i % 10) * 2.8f, 3.0f + (i / 10) * 1.5f, -11.0f + (i % 7) * 3.3f},
                 FromEulerDegrees(i * 17.0f, i * 31.0f, i * 11.0f));
        }
    }
    ~PlainWorld() {
        for (auto& b : bodies) dynamics.removeRigidBody(b.get());
        for (auto& o : statics) dynamics.removeCollisionObject(o.get());
    }
    PlainWorld(const PlainWorld&) = delete;
    PlainWorld& operator=(const PlainWorld&) = delete;

    void Step() {
        for (auto& b : bodies)
            if (b->isActive())
                b->setAngularVelocity(b->getAngularVelocity() / (1 + kFixedStep * kAngularDrag));
        dynamics.stepSimulation(kFixedStep, 0, kFixedStep);
    }

private:
    void StaticBox(const btVector3& at, const btVector3& size) {
        shapes.push_back(std::make_unique<btBoxShape>(size * 0.5f));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes.back().get());
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        o->setFriction(kFriction);
        dynamics.addCollisionObject(o.get());
        statics.push_back(std::move(o));
    }
    void Body(std::unique_ptr<btCollisionShape> shape, float mass, const btVector3& at,
              const btQuaternion& rotation) {
        auto compound = std::make_unique<btCompoundShape>(false, 1);
        compound->addChildShape(btTransform::getIdentity(), shape.get());
        btVector3 inertia;
        shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
        auto body = std::make_unique<btRigidBody>(info);
        body->setWorldTransform(btTransform(rotation, at));
        body->setSleepingThresholds(0.1f, 0.1f);
        body->setFriction(kFriction);
        dynamics.addRigidBody(body.get());
        shapes.push_back(std::move(shape));
        shapes.push_back(std::move(compound));
        bodies.push_back(std::move(body));
    }

    btSoftBodyRigidBodyCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btSoftRigidDynamicsWorld dynamics;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
};

void BM_PlainBulletStep100Bodies(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<PlainWorld>();
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) world->Step();
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["per_step"] = benchmark::Counter(
        kSteps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["bodies"] = 100;
}
BENCHMARK(BM_PlainBulletStep100Bodies)->Unit(benchmark::kMillisecond);

}  // namespace
