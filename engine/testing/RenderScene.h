#pragma once
// Small scenes for the renderer's tests: a world with a main camera looking along +z from a given point.
#include <memory>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace engine::testing {

struct RenderScene {
    World world;
    Camera* camera = nullptr;

    explicit RenderScene(Vector3 eye = {0.f, 0.f, -10.f}, Color sky = Color::Black(), Color horizon = Color::Black()) {
        Time::Reset();
        GameObject* go = world.CreateGameObject("Main Camera");
        go->SetTag("MainCamera");
        go->transform()->SetPosition(eye);
        camera = go->AddComponent<Camera>();
        camera->fieldOfView = 60.f;
        camera->backgroundColor = sky;
        camera->horizonColor = horizon;
        Camera::SetMain(camera);
    }
    ~RenderScene() { Camera::SetMain(nullptr); }

    MeshRenderer* Add(const char* shape, Vector3 at, Color color = Color::White(), float scale = 1.f) {
        GameObject* go = world.CreateGameObject(shape);
        go->transform()->SetPosition(at);
        go->transform()->SetLocalScale({scale, scale, scale});
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = shape;
        r->color = color;
        r->shapeParam0 = -1000.f;
        return r;
    }
};

// Pixel (x, y from the top) of an RGBA8 image.
inline const std::uint8_t* PixelAt(const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
    return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
}

}  // namespace engine::testing
