// The world: every active object with a render description drawn as its low-poly model, lit by
// a sun and the sky. Birds flap their wings from their Animator's state (folded while carried,
// spread still while gliding) in their kind's rhythm of beats and glides, and far birds keep a
// contrasting rim and a size no smaller than what a shot must reach; stones spin in flight; feather bursts and explosions play as
// particles over the time their object has been active; the weapon in hand is drawn last, over
// the scene.
#pragma once

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>

#include <string>
#include <unordered_map>
#include <vector>

#include "desktop/gl_program.h"
#include "desktop/model_library.h"
#include "desktop/world_batch.h"

namespace engine {
class Camera;
class GameObject;
class RenderDescription;
class Scene;
class Texture;
}

namespace desktop {

class WorldPass {
public:
    bool Init(std::string* error);
    // Collects what the scenes show this frame; returns the camera picture of the backdrop
    // surface when the scene has one with a picture, else null.
    const engine::Texture* Collect(const engine::Scene* active, engine::Scene* persistent);
    // `shade` darkens every colour drawn, for a dimming layer over the world folded into it.
    void Draw(const engine::Camera& camera, int viewportWidth, int viewportHeight, float shade = 1.0f);
    // Draws in each of the world's drawing states once, for the renderer to prepare them before
    // a level needs them; the caller clears what it drew.
    void WarmUp(int viewportWidth, int viewportHeight);
    // Where the birds drawn in the last frame appear: kind and box in drawable pixels from the
    // top-left, for those in front of the camera and at least partly on the screen.
    struct BirdBox {
        const char* kind = "";
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
    };
    std::vector<BirdBox> BirdBoxes(const engine::Camera& camera, int screenWidth, int screenHeight) const;
    // Objects drawn in the last frame (the benchmark reports it).
    size_t drawnObjects() const { return drawn_.size(); }
    size_t drawnBirds() const { return birds_; }
    // Draw calls the world took in the last frame.
    size_t drawCalls() const { return batch_.drawCalls(); }

private:
    struct Drawn {
        const engine::RenderDescription* description = nullptr;
        ModelId model = ModelId::Sphere;
        double age = 0.0;  // game seconds since the object became active
        unsigned seed = 0;
    };

    // The program and its frame-wide uniforms; the batch built since, drawn.
    void Begin(const glm::mat4& viewProjection, const glm::vec3& eye, float shade);
    void Submit();
    void CollectTree(const engine::GameObject& object);
    void DrawOne(const Drawn& item, bool transparentPass);
    void DrawModel(ModelId id, const glm::mat4& world, const glm::vec4& tint, float emissive,
                   const glm::vec3* wingAngles = nullptr, float pull = 0.0f);
    void DrawOutline(const Drawn& item, const glm::mat4& world, const glm::vec3* wings);
    void DrawParticles(const Drawn& item, const glm::mat4& world, bool transparentPass);
    ModelId ModelFor(const engine::RenderDescription& description) const;

    GlProgram program_;
    ModelLibrary models_;
    WorldBatch batch_;
    // The state of the pass being built, and whether the parts given now are a bird's rim
    // (drawn flat, in shifted copies).
    WorldBatch::State passState_ = WorldBatch::State::Opaque;
    bool passForeground_ = false;
    bool outlining_ = false;
    float fill_ = 0.0f;  // the sky's light all round, on the birds
    GLint uViewProjection_ = -1;
    GLint uShifts_ = -1;
    GLint uCamera_ = -1;
    GLint uSun_ = -1;
    GLint uShade_ = -1;

    std::vector<Drawn> drawn_;
    size_t birds_ = 0;
    const engine::Texture* picture_ = nullptr;
    double now_ = 0.0;
    glm::vec3 eye_{0.0f};
    glm::mat4 viewProjection_{1.0f};
    float pixelsPerUnit_ = 0.0f;
    int viewWidth_ = 0;
    int viewHeight_ = 0;
    // When each drawn object was first seen active; objects not seen in a frame are forgotten,
    // so an effect played again starts from its beginning.
    struct Seen {
        double since = 0.0;
        unsigned long long frame = 0;
    };
    std::unordered_map<const engine::GameObject*, Seen> seen_;
    unsigned long long frame_ = 0;
};

}  // namespace desktop
