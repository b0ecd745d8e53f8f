// Drawing the world's objects.
#include "desktop/world_pass.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/render_description.h"
#include "platform/core/scene.h"
#include "platform/core/texture.h"
#include "platform/core/time.h"

namespace desktop {
namespace {

// The game's render kinds the window draws, by the names the game registers them under (the
// bird table's titles, the crates, the effects, the weapons).
constexpr std::pair<std::string_view, ModelId> kModelsByKind[] = {
    {"Pigeon", ModelId::Pigeon},       {"Crow", ModelId::Crow},
    {"Seagull", ModelId::Seagull},     {"Eagle", ModelId::Eagle},
    {"TimeBox", ModelId::TimeBox},     {"ExplosionBox", ModelId::ExplosionBox},
    {"ScoreBox", ModelId::ScoreBox},   {"FeatherBurst", ModelId::Feather},
    {"Explosion", ModelId::Sphere},    {"Stone", ModelId::Stone},
    {"Slingshot", ModelId::Slingshot},
};
const engine::MeshKind kFirearm = engine::RegisterMeshKind("Firearm");
const engine::MeshKind kFeatherBurst = engine::RegisterMeshKind("FeatherBurst");
const engine::MeshKind kExplosion = engine::RegisterMeshKind("Explosion");

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aEmissive;
layout(location = 4) in float aOutline;  // a rim's part, drawn in copies
layout(location = 5) in float aFill;     // light from the sky all round (birds)
uniform mat4 uViewProjection;
uniform vec2 uShifts[4];  // shifts on the screen, in clip units, of a rim's four copies
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out float vEmissive;
out float vFill;
void main() {
    // Placed in the world already: the whole frame is one stream (WorldBatch).
    vec4 world = vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = aNormal;
    vColor = aColor;
    gl_Position = uViewProjection * world;
    vEmissive = aEmissive;
    vFill = aFill;
    gl_Position.xy += uShifts[gl_InstanceID] * aOutline * gl_Position.w;
}
)";

// Sun and sky light on both sides of every face (the normal is turned towards the viewer), a
// little haze with distance; emissive drawings (flames, flashes) ignore the light, and flat
// ones (a bird's outline) take the tint alone. Birds get some fill light as well, the sky's
// glow on their undersides, so seen from below a gull is still white and a pigeon grey.
const char* kFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in float vEmissive;
in float vFill;
uniform vec3 uCamera;
uniform vec3 uSun;
uniform float uShade;
out vec4 outColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 toEye = uCamera - vWorld;
    if (dot(n, toEye) < 0.0) n = -n;
    vec3 base = vColor.rgb;
    float sun = max(dot(n, uSun), 0.0);
    vec3 sky = mix(vec3(0.36, 0.34, 0.30), vec3(0.62, 0.70, 0.82), n.y * 0.5 + 0.5);
    vec3 lit = base * (sky * 0.75 + vec3(1.0, 0.96, 0.88) * sun * 0.7 + vec3(vFill));
    float haze = 1.0 - exp(-length(toEye) * 0.006);
    lit = mix(lit, vec3(0.78, 0.87, 0.95), haze * 0.5);
    outColor = vec4(mix(lit, base, vEmissive) * uShade, vColor.a);
}
)";

unsigned Hash(const void* p) {
    auto v = static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(p));
    v ^= v >> 33;
    v *= 0xff51afd7ed558ccdULL;
    v ^= v >> 33;
    return static_cast<unsigned>(v);
}

// A value from 0 to 1 for the i-th particle of an effect.
float Random01(unsigned seed, unsigned i, unsigned salt) {
    unsigned v = seed ^ (i * 0x9E3779B9u) ^ (salt * 0x85EBCA6Bu);
    v ^= v >> 16;
    v *= 0x7feb352du;
    v ^= v >> 15;
    v *= 0x846ca68bu;
    v ^= v >> 16;
    return static_cast<float>(v & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

glm::mat4 WorldMatrix(const engine::Transform& t, const glm::vec3& size) {
    const glm::vec3 scale = t.lossyScale() * size;
    glm::mat4 m = glm::translate(glm::mat4(1.0f), t.position());
    m *= glm::mat4_cast(t.rotation());
    return glm::scale(m, scale);
}

bool IsBird(ModelId id) {
    return id == ModelId::Pigeon || id == ModelId::Crow || id == ModelId::Seagull || id == ModelId::Eagle;
}

// Birds beyond this distance are drawn larger, up to kFarBoost times, so that far away they
// still show about as large as the volume a shot must reach.
constexpr float kBoostFrom = 18.0f;
constexpr float kFarBoost = 1.6f;
// The width of a far bird's rim.
constexpr float kRimPixels = 1.5f;
// Light on a bird from the sky all round, on top of the sun and sky of every object.
constexpr float kBirdFill = 0.3f;

// A bird shorter than this on the screen is drawn with its far model.
constexpr float kFarBirdPixels = 64.0f;

// Whether a sphere in the world reaches into the view: the six planes of the view's frustum
// read from the view-projection matrix, each with the sphere's centre at most a radius behind.
bool InView(const glm::mat4& viewProjection, const glm::vec3& center, float radius) {
    const glm::mat4 m = glm::transpose(viewProjection);
    const glm::vec4 planes[6] = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    for (const glm::vec4& plane : planes) {
        const float length = glm::length(glm::vec3(plane));
        if (length > 0.0f && glm::dot(glm::vec3(plane), center) + plane.w < -radius * length) return false;
    }
    return true;
}

// A bird's model keeps its own proportions: it is scaled by the bird's length alone.
glm::mat4 BirdMatrix(const engine::Transform& t, float length, const glm::vec3& eye) {
    const float distance = glm::length(t.position() - eye);
    const float boost = std::clamp(distance / kBoostFrom, 1.0f, kFarBoost);
    return WorldMatrix(t, glm::vec3(length * boost));
}

// How a kind flies: wing beats per second, the beat's amplitude in degrees, and its rhythm of
// beating and gliding (a cycle of `cycle` seconds of which the first `flapping` share is spent
// beating, the rest gliding on spread wings). Pigeons beat fast with short glides, crows row
// steadily, gulls and eagles glide more than they beat.
struct FlightStyle {
    float beats = 4.0f;
    float amplitude = 35.0f;
    float cycle = 3.0f;
    float flapping = 0.8f;
};

FlightStyle StyleOf(ModelId id) {
    switch (id) {
        case ModelId::Pigeon: return {5.0f, 40.0f, 2.6f, 0.8f};
        case ModelId::Crow: return {3.4f, 34.0f, 3.4f, 0.75f};
        case ModelId::Seagull: return {2.2f, 30.0f, 4.5f, 0.45f};
        default: return {1.6f, 26.0f, 6.0f, 0.35f};
    }
}

// The wings' pose at a moment: x the arm's beat (up positive), y the fold back, z the hand's
// extra bend at the wrist, all in degrees. The hand trails the arm a little, so the wing
// bends through each beat instead of moving as a board.
glm::vec3 WingPose(ModelId id, float time, float phase, float speed) {
    const FlightStyle style = StyleOf(id);
    const float inCycle = std::fmod(time * speed + phase * style.cycle, style.cycle) / style.cycle;
    const float gliding = std::clamp((inCycle - style.flapping) / 0.06f, 0.0f, 1.0f) *
                          std::clamp((1.0f - inCycle) / 0.06f, 0.0f, 1.0f);
    const float angle = (time * style.beats * speed + phase) * 6.2832f;
    const glm::vec3 beating(std::sin(angle) * style.amplitude + 6.0f, 0.0f, std::sin(angle - 0.9f) * style.amplitude * 0.45f);
    // Gliding: wings held out with a slight lift at the tips, swaying a little in the air.
    const glm::vec3 glide(8.0f + 2.0f * std::sin(time * 1.7f + phase), 0.0f, 6.0f);
    return glm::mix(beating, glide, gliding);
}

std::string_view TagOf(const engine::GameObject& object) {
    for (const engine::Transform* t = &object.transform(); t; t = t->parent()) {
        const std::string& tag = t->gameObject().tag();
        if (tag == "colt" || tag == "TwoBarrle" || tag == "Ak47" || tag == "M4" || tag == "Tirkaman") return tag;
    }
    return {};
}

}  // namespace

bool WorldPass::Init(std::string* error) {
    if (!program_.Build(kVertex, kFragment, error)) return false;
    uViewProjection_ = program_.Uniform("uViewProjection");
    uShifts_ = program_.Uniform("uShifts");
    uCamera_ = program_.Uniform("uCamera");
    uSun_ = program_.Uniform("uSun");
    uShade_ = program_.Uniform("uShade");
    models_.Build();
    batch_.Init();
    return true;
}

ModelId WorldPass::ModelFor(const engine::RenderDescription& d) const {
    if (d.mesh == engine::MeshKind::Box) return ModelId::Box;
    if (d.mesh == engine::MeshKind::Marker) return ModelId::Cross;
    if (d.mesh == kFirearm) {
        const std::string_view tag = TagOf(d.gameObject());
        if (tag == "TwoBarrle") return ModelId::Shotgun;
        if (tag == "Ak47") return ModelId::Ak47;
        if (tag == "M4") return ModelId::M4;
        return ModelId::Colt;
    }
    // The game's kinds by the names it registers them under, looked up once per kind.
    static std::vector<ModelId> byKind;
    const size_t id = static_cast<size_t>(std::max(0, d.mesh.id));
    while (byKind.size() <= id) {
        const std::string_view name = engine::MeshKindName(engine::MeshKind{static_cast<int>(byKind.size())});
        ModelId model = ModelId::Sphere;
        for (const auto& [kindName, kindModel] : kModelsByKind) {
            if (kindName == name) model = kindModel;
        }
        byKind.push_back(model);
    }
    return byKind[id];
}

void WorldPass::CollectTree(const engine::GameObject& object) {
    if (!object.activeSelf()) return;
    if (const auto* d = object.GetComponent<engine::RenderDescription>(); d && d->enabled()) {
        if (d->mainTexture) {
            // The backdrop surface: its picture fills the view behind the world.
            if (!d->mainTexture->pixels().empty() && d->mainTexture->width() > 0) picture_ = d->mainTexture;
        } else if (d->mesh != engine::MeshKind::None && d->mesh != engine::MeshKind::Marker) {
            auto [it, added] = seen_.try_emplace(&object, Seen{now_, frame_});
            it->second.frame = frame_;
            Drawn item;
            item.description = d;
            item.model = ModelFor(*d);
            item.age = std::max(0.0, now_ - it->second.since);
            item.seed = Hash(&object);
            drawn_.push_back(item);
            if (IsBird(item.model)) ++birds_;
        }
    }
    for (const engine::Transform* child : object.transform().children()) CollectTree(child->gameObject());
}

const engine::Texture* WorldPass::Collect(const engine::Scene* active, engine::Scene* persistent) {
    drawn_.clear();
    birds_ = 0;
    picture_ = nullptr;
    now_ = engine::Time::time();
    ++frame_;
    for (const engine::Scene* scene : {active, static_cast<const engine::Scene*>(persistent)}) {
        if (!scene) continue;
        for (const engine::GameObject* root : scene->RootObjects()) CollectTree(*root);
    }
    // Forget what was not seen this frame.
    for (auto it = seen_.begin(); it != seen_.end();) {
        it = it->second.frame == frame_ ? std::next(it) : seen_.erase(it);
    }
    // The weapon in hand comes last, in its drawing order.
    std::stable_sort(drawn_.begin(), drawn_.end(), [](const Drawn& a, const Drawn& b) {
        if (a.description->foreground != b.description->foreground) return !a.description->foreground;
        return a.description->foreground && a.description->order < b.description->order;
    });
    return picture_;
}

void WorldPass::Draw(const engine::Camera& camera, int viewportWidth, int viewportHeight, float shade) {
    viewWidth_ = viewportWidth;
    viewHeight_ = viewportHeight;
    const glm::mat4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    const glm::vec3 eye = camera.transform().position();
    eye_ = eye;
    viewProjection_ = viewProjection;
    // Pixels across the view per unit of world at a unit's distance.
    pixelsPerUnit_ = camera.projectionMatrix()[1][1] * 0.5f * static_cast<float>(viewportHeight);
    Begin(viewProjection, eye, shade);

    // Opaque world, then its flames and smoke; then the same for the foreground, in front of
    // all of it. The stream keeps this order; it is drawn in one call per run of a state.
    batch_.Clear();
    size_t begin = 0;
    size_t split = 0;
    while (split < drawn_.size() && !drawn_[split].description->foreground) ++split;
    for (int layer = 0; layer < 2; ++layer) {
        const size_t end = layer == 0 ? split : drawn_.size();
        if (layer == 1 && begin == end) break;
        passForeground_ = layer == 1;
        passState_ = WorldBatch::State::Opaque;
        batch_.Use(passState_, passForeground_);
        for (size_t k = begin; k < end; ++k) DrawOne(drawn_[k], false);
        passState_ = WorldBatch::State::Blended;
        batch_.Use(passState_, passForeground_);
        for (size_t k = begin; k < end; ++k) DrawOne(drawn_[k], true);
        begin = end;
    }

    Submit();
}

void WorldPass::WarmUp(int viewportWidth, int viewportHeight) {
    // One model in each of the world's drawing states, opaque, blended and a rim's copies, in
    // the world and in the foreground. The software renderer builds the code for a state the
    // first time it draws in it, which would otherwise hold up the level's first frames.
    viewWidth_ = viewportWidth;
    viewHeight_ = viewportHeight;
    Begin(glm::mat4(1.0f), glm::vec3(0.0f), 1.0f);
    batch_.Clear();
    const glm::mat4 place = glm::scale(glm::mat4(1.0f), glm::vec3(0.01f));
    for (const bool foreground : {false, true}) {
        batch_.Use(WorldBatch::State::Opaque, foreground);
        DrawModel(ModelId::Sphere, place, glm::vec4(1.0f), 0.0f);
        batch_.Use(WorldBatch::State::Blended, foreground);
        DrawModel(ModelId::Sphere, place, glm::vec4(1.0f, 1.0f, 1.0f, 0.5f), 0.0f);
        batch_.Use(WorldBatch::State::Blended, foreground, 4);
        outlining_ = true;
        DrawModel(ModelId::Sphere, place, glm::vec4(1.0f, 1.0f, 1.0f, 0.5f), 1.0f);
        outlining_ = false;
    }
    Submit();
    batch_.Clear();
}

void WorldPass::Begin(const glm::mat4& viewProjection, const glm::vec3& eye, float shade) {
    program_.Use();
    glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(uCamera_, 1, glm::value_ptr(eye));
    const glm::vec3 sun = glm::normalize(glm::vec3(0.45f, 0.55f, 0.7f));
    glUniform3fv(uSun_, 1, glm::value_ptr(sun));
    glUniform1f(uShade_, shade);
}

void WorldPass::Submit() {
    // A rim's copies are shifted a pixel and a half each way.
    const float dx = viewWidth_ > 0 ? 2.0f * kRimPixels / static_cast<float>(viewWidth_) : 0.0f;
    const float dy = viewHeight_ > 0 ? 2.0f * kRimPixels / static_cast<float>(viewHeight_) : 0.0f;
    const float shifts[8] = {dx, dy, -dx, dy, dx, -dy, -dx, -dy};
    glUniform2fv(uShifts_, 4, shifts);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    // The depth buffer is the frame's fresh one: the backdrop before the world writes no depth.
    // Clearing it again here, after the backdrop's triangles, would cost the software renderer
    // a pass over every tile.
    batch_.Draw();
    glDisable(GL_DEPTH_TEST);
}

void WorldPass::DrawModel(ModelId id, const glm::mat4& world, const glm::vec4& tint, float emissive,
                          const glm::vec3* wingAngles, float pull) {
    // Where each wing has been turned to, for its hand to follow.
    glm::mat4 arms[2] = {world, world};
    for (const ModelPart& part : models_.model(id).parts) {
        glm::mat4 m = world;
        if (part.role == PartRole::Pouch && pull > 0.0f) {
            // The bands stretch back from the prongs.
            m = glm::translate(m, part.pivot);
            m = glm::scale(m, glm::vec3(1.0f, 1.0f, 1.0f + pull));
            m = glm::translate(m, -part.pivot);
        } else if ((part.role == PartRole::LeftWing || part.role == PartRole::RightWing) && wingAngles) {
            // wingAngles: x the beat (up is positive), y the fold back, both in degrees.
            const float side = part.role == PartRole::LeftWing ? -1.0f : 1.0f;
            m = glm::translate(m, part.pivot);
            m = glm::rotate(m, glm::radians(-side * wingAngles->y), glm::vec3(0.0f, 1.0f, 0.0f));
            m = glm::rotate(m, glm::radians(side * wingAngles->x), glm::vec3(0.0f, 0.0f, 1.0f));
            m = glm::translate(m, -part.pivot);
            arms[part.role == PartRole::LeftWing ? 0 : 1] = m;
        } else if ((part.role == PartRole::LeftHand || part.role == PartRole::RightHand) && wingAngles) {
            const float side = part.role == PartRole::LeftHand ? -1.0f : 1.0f;
            m = arms[part.role == PartRole::LeftHand ? 0 : 1];
            m = glm::translate(m, part.pivot);
            m = glm::rotate(m, glm::radians(side * wingAngles->z), glm::vec3(0.0f, 0.0f, 1.0f));
            m = glm::translate(m, -part.pivot);
        }
        batch_.Add(models_.vertices(), part.first, part.count, m, tint, emissive, outlining_, fill_);
    }
}

void WorldPass::DrawOne(const Drawn& item, bool transparentPass) {
    const engine::RenderDescription& d = *item.description;
    const engine::Transform& t = d.gameObject().transform();
    const glm::vec4 color(d.color.r, d.color.g, d.color.b, d.color.a);
    const float gameTime = static_cast<float>(now_);

    if (d.mesh == kFeatherBurst || d.mesh == kExplosion) {
        DrawParticles(item, WorldMatrix(t, glm::vec3(1.0f)), transparentPass);
        return;
    }
    const bool seeThrough = color.a < 0.999f;
    if (seeThrough != transparentPass) return;

    if (IsBird(item.model)) {
        const glm::mat4 world = BirdMatrix(t, d.size.z, eye_);
        // Out of view, nothing of the bird is drawn: its spread wings and their beat stay within
        // a length of its centre, its rim a pixel and a half further.
        const float length = glm::length(glm::vec3(world[2]));
        const float distance = glm::length(t.position() - eye_);
        if (!d.foreground && !InView(viewProjection_, t.position(), length * 1.1f)) return;
        const bool far = distance > 0.0f && length * pixelsPerUnit_ / distance < kFarBirdPixels;
        const ModelId shown = far ? FarModelOf(item.model) : item.model;
        const engine::Animator* animator = d.GetComponent<engine::Animator>();
        const std::string& state = animator ? animator->currentStateName() : std::string();
        const float phase = Random01(item.seed, 0, 1);
        glm::vec3 wings(0.0f);
        if (state == "Catched") {
            wings = {-10.0f, 75.0f, -5.0f};
        } else if (state == "Glide") {
            wings = {8.0f + 2.0f * std::sin(gameTime * 1.7f + phase * 6.2832f), 0.0f, 6.0f};
        } else {
            wings = WingPose(item.model, gameTime, phase, animator ? animator->speed : 1.0f);
        }
        DrawOutline(item, world, &wings);
        fill_ = kBirdFill;
        DrawModel(shown, world, glm::vec4(1.0f, 1.0f, 1.0f, color.a), 0.0f, &wings);
        fill_ = 0.0f;
        return;
    }
    const glm::mat4 world = WorldMatrix(t, glm::vec3(d.size.x, d.size.y, d.size.z));
    // Every model lies within a unit of its centre at its scale.
    const float extent = std::max({glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                                  glm::length(glm::vec3(world[2]))});
    if (!d.foreground && !InView(viewProjection_, glm::vec3(world[3]), extent)) return;
    // Plain shapes take the description's colour; the authored models keep their own.
    const bool tinted = item.model == ModelId::Sphere || item.model == ModelId::Box || item.model == ModelId::Cross;
    const glm::vec4 tint = tinted ? color : glm::vec4(1.0f, 1.0f, 1.0f, color.a);
    if (item.model == ModelId::Stone) {
        // A stone in the pouch is a pebble; its reach for hitting birds only shows once it is
        // well away, tumbling in flight.
        const float distance = glm::length(t.position() - eye_);
        const float reach = std::clamp((distance - 1.0f) / 4.0f, 0.0f, 1.0f);
        const float shown = std::min(1.0f, (0.07f + (d.size.x - 0.07f) * reach) / std::max(d.size.x, 1e-4f));
        const float angle = static_cast<float>(item.age) * 12.0f * reach;
        glm::mat4 m = glm::scale(world, glm::vec3(shown));
        m = glm::rotate(m, angle, glm::normalize(glm::vec3(1.0f, 0.4f, 0.6f)));
        DrawModel(item.model, m, tint, 0.0f);
        return;
    }
    if (item.model == ModelId::Slingshot) {
        // Drawn back while aiming, let go on the throw.
        const engine::Animator* animator = d.GetComponent<engine::Animator>();
        float pull = 0.0f;
        if (animator && animator->currentStateName() == "Draw") pull = std::min(animator->normalizedTime(), 1.0f) * 0.7f;
        if (animator && animator->currentStateName() == "Throw") {
            pull = (1.0f - std::min(animator->normalizedTime() * 3.0f, 1.0f)) * 0.7f;
        }
        DrawModel(item.model, world, tint, 0.0f, nullptr, pull);
        return;
    }
    // Bright plain spheres among the weapons are muzzle flashes: they glow.
    const bool glow = d.foreground && item.model == ModelId::Sphere && color.r + color.g > 1.6f;
    DrawModel(glow ? ModelId::Flash : item.model, world, tint, glow ? 1.0f : 0.0f);
}

void WorldPass::DrawOutline(const Drawn& item, const glm::mat4& world, const glm::vec3* wings) {
    // A far bird is a few pixels across: a rim of a colour that stands out from what lies
    // behind it (dark against the sky, light against the ground) keeps it easy to pick out. The
    // rim is the bird's silhouette drawn flat, shifted a pixel and a half each way, without
    // writing depth, so the bird itself then covers the middle.
    const glm::vec3 position(world[3]);
    const glm::vec3 toBird = position - eye_;
    const float distance = glm::length(toBird);
    const float fade = std::clamp((distance - 8.0f) / 10.0f, 0.0f, 1.0f);
    if (fade <= 0.0f || viewWidth_ <= 0 || viewHeight_ <= 0) return;
    const bool skyBehind = toBird.y / distance > 0.02f;
    const glm::vec4 rim = skyBehind ? glm::vec4(0.06f, 0.08f, 0.14f, 0.8f * fade) : glm::vec4(1.0f, 0.98f, 0.86f, 0.9f * fade);
    // The four copies, shifted as the frame's uShifts say, are one instanced draw of its parts.
    batch_.Use(WorldBatch::State::Blended, passForeground_, 4);
    outlining_ = true;
    // A rim is for a bird well away, a few dozen pixels long: the far model gives its outline.
    DrawModel(FarModelOf(item.model), world, rim, 1.0f, wings);
    outlining_ = false;
    batch_.Use(passState_, passForeground_);
}

void WorldPass::DrawParticles(const Drawn& item, const glm::mat4& world, bool transparentPass) {
    const engine::RenderDescription& d = *item.description;
    const float t = static_cast<float>(item.age);
    const glm::vec3 size(d.size.x, d.size.y, d.size.z);
    if (d.mesh == kFeatherBurst) {
        // Feathers scatter from the centre, slow down in the air, drift down and fade.
        constexpr unsigned kFeathers = 16;
        const float fade = std::clamp(1.0f - (t - 0.9f) / 0.7f, 0.0f, 1.0f);
        if (fade <= 0.0f) return;
        if ((fade < 0.999f) != transparentPass) return;
        const glm::vec4 tint(d.color.r, d.color.g, d.color.b, d.color.a * fade);
        for (unsigned i = 0; i < kFeathers; ++i) {
            glm::vec3 dir(Random01(item.seed, i, 2) * 2.0f - 1.0f, Random01(item.seed, i, 3) * 1.6f - 0.5f,
                          Random01(item.seed, i, 4) * 2.0f - 1.0f);
            dir = glm::length(dir) > 1e-3f ? glm::normalize(dir) : glm::vec3(0.0f, 1.0f, 0.0f);
            const float speed = 1.2f + 1.8f * Random01(item.seed, i, 5);
            const float travel = speed * (1.0f - std::exp(-t * 3.0f)) / 3.0f;
            const glm::vec3 offset = (dir * travel - glm::vec3(0.0f, 0.45f * t, 0.0f)) * size;
            glm::mat4 m = glm::translate(world, offset);
            m = glm::rotate(m, t * (2.0f + 4.0f * Random01(item.seed, i, 6)) + 6.28f * Random01(item.seed, i, 7),
                            glm::normalize(glm::vec3(Random01(item.seed, i, 8), 1.0f, Random01(item.seed, i, 9))));
            m = glm::scale(m, size * (0.16f + 0.06f * Random01(item.seed, i, 10)));
            DrawModel(ModelId::Feather, m, tint, 0.15f);
        }
        return;
    }
    // The explosion: a hot core and a fireball growing to the radius, smoke rising after, and
    // sparks thrown out.
    if (!transparentPass) return;
    const float radius = size.x;
    const float grow = 1.0f - std::exp(-t * 9.0f);
    auto ball = [&](float r, const glm::vec4& tint, float emissive, const glm::vec3& lift) {
        if (tint.a <= 0.0f || r <= 0.0f) return;
        const glm::mat4 m = glm::scale(glm::translate(world, lift), glm::vec3(r * 2.0f));
        DrawModel(ModelId::Sphere, m, tint, emissive);
    };
    ball(radius * (0.8f + 0.5f * t), glm::vec4(0.22f, 0.2f, 0.19f, 0.55f * std::clamp(1.0f - t / 1.8f, 0.0f, 1.0f)), 0.0f,
         glm::vec3(0.0f, radius * 0.6f * t, 0.0f));
    ball(radius * grow, glm::vec4(1.0f, 0.45f, 0.08f, 0.85f * std::clamp(1.0f - t / 0.9f, 0.0f, 1.0f)), 1.0f, glm::vec3(0.0f));
    ball(radius * grow * 0.6f, glm::vec4(1.0f, 0.93f, 0.55f, std::clamp(1.0f - t / 0.5f, 0.0f, 1.0f)), 1.0f, glm::vec3(0.0f));
    const float sparkFade = std::clamp(1.0f - t / 0.8f, 0.0f, 1.0f);
    if (sparkFade <= 0.0f) return;
    for (unsigned i = 0; i < 14; ++i) {
        glm::vec3 dir(Random01(item.seed, i, 11) * 2.0f - 1.0f, Random01(item.seed, i, 12) * 2.0f - 0.6f,
                      Random01(item.seed, i, 13) * 2.0f - 1.0f);
        dir = glm::length(dir) > 1e-3f ? glm::normalize(dir) : glm::vec3(0.0f, 1.0f, 0.0f);
        const glm::vec3 offset = dir * radius * 1.6f * (1.0f - std::exp(-t * 4.0f)) - glm::vec3(0.0f, 1.5f * t * t, 0.0f);
        const glm::mat4 m = glm::scale(glm::translate(world, offset), glm::vec3(radius * 0.08f));
        DrawModel(ModelId::Box, m, glm::vec4(1.0f, 0.75f, 0.25f, sparkFade), 1.0f);
    }
}

}  // namespace desktop

namespace desktop {

std::vector<WorldPass::BirdBox> WorldPass::BirdBoxes(const engine::Camera& camera, int screenWidth,
                                                     int screenHeight) const {
    std::vector<BirdBox> boxes;
    for (const Drawn& item : drawn_) {
        if (!IsBird(item.model) || item.description->foreground) continue;
        const engine::RenderDescription& d = *item.description;
        const glm::mat4 world = BirdMatrix(d.gameObject().transform(), d.size.z, camera.transform().position());
        // The model's reach: wings spread to about 0.85 either side, head and tail to 0.55.
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        bool inFront = true;
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 local((corner & 1) ? 0.85f : -0.85f, (corner & 2) ? 0.3f : -0.3f, (corner & 4) ? 0.55f : -0.6f);
            const glm::vec3 p = glm::vec3(world * glm::vec4(local, 1.0f));
            const engine::Vector3 screen = camera.WorldToScreenPoint(p);
            if (screen.z <= camera.nearClipPlane) inFront = false;
            minX = std::min(minX, screen.x);
            maxX = std::max(maxX, screen.x);
            minY = std::min(minY, static_cast<float>(screenHeight) - screen.y);
            maxY = std::max(maxY, static_cast<float>(screenHeight) - screen.y);
        }
        if (!inFront || maxX < 0.0f || maxY < 0.0f || minX > static_cast<float>(screenWidth) ||
            minY > static_cast<float>(screenHeight)) {
            continue;
        }
        const char* kind = item.model == ModelId::Pigeon ? "pigeon"
                           : item.model == ModelId::Crow  ? "crow"
                           : item.model == ModelId::Seagull ? "seagull"
                                                            : "eagle";
        boxes.push_back({kind, minX, minY, maxX - minX, maxY - minY});
    }
    return boxes;
}

}  // namespace desktop
