// A bare engine with the tween stage, a camera carrying CameraMain, and the two poses the tests use.
#pragma once

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/ball/camera_main.h"
#include "host/core/engine.h"
#include "host/core/log.h"
#include "host/core/time.h"
#include "host/render/camera.h"
#include "host/tween/tween_stage.h"

namespace balltest {

inline constexpr float Frame = 1.0f / 60.0f;

inline Quarro::CameraState GamePose() {
    return {.localPosition = {0.0f, 8.0f, -7.0f},
            .localRotation = {40.0f, 0.0f, 0.0f},
            .fov = 60.0f,
            .duration = 0.5f,
            .ease = host::Ease::OutQuad};
}
inline Quarro::CameraState FailPose() {
    return {.localPosition = {4.0f, 6.0f, -5.0f},
            .localRotation = {30.0f, -40.0f, 0.0f},
            .fov = 45.0f,
            .duration = 1.0f,
            .ease = host::Ease::Linear};
}

// Angle in degrees between two rotations.
inline float AngleBetween(host::Quat a, host::Quat b) {
    const float d = std::min(1.0f, std::abs(glm::dot(a, b)));
    return glm::degrees(2.0f * std::acos(d));
}

class CameraTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::Log::Clear();
        engine.AddStage(tweens);
    }
    void TearDown() override { engine.RemoveStage(tweens); }

    // A rig with a camera under it; CameraMain is added after the Camera, as the scene authors it.
    Quarro::CameraMain& MakeCamera() {
        host::GameObject& rig = engine.CreateObject("CameraHolder");
        host::GameObject& object = engine.CreateObject("MainCamera", &rig.GetTransform());
        object.SetTag("MainCamera");
        camera = &object.AddComponent<host::Camera>();
        camera->SetFarClipDistance(120.0f);
        auto& main = object.AddComponent<Quarro::CameraMain>();
        main.gameState = GamePose();
        main.failState = FailPose();
        return main;
    }

    void Frames(int count, float delta = Frame) {
        for (int i = 0; i < count; ++i) engine.Frame(delta);
    }

    // Where the camera stands, turns and how wide it sees, against a pose.
    void ExpectAt(const Quarro::CameraMain& main, const Quarro::CameraState& pose, float tolerance = 1e-4f) {
        const host::Transform& t = main.GetTransform();
        EXPECT_NEAR(glm::distance(t.LocalPosition(), pose.localPosition), 0.0f, tolerance);
        EXPECT_NEAR(AngleBetween(t.LocalRotation(), host::EulerToQuat(pose.localRotation)), 0.0f,
                    tolerance * 100.0f);
        EXPECT_NEAR(camera->FieldOfView(), pose.fov, tolerance * 10.0f);
    }

    host::Engine engine;
    host::TweenStage tweens;
    host::Camera* camera = nullptr;
};

}  // namespace balltest
