// The procedural models of everything the world shows, built once and uploaded into one vertex
// buffer. Birds come in five parts (the body, the two wings, which the world pass flaps about
// their shoulders, and the two hands, which bend further at the wrists); everything else is one
// part. Models are about one unit in size (birds one unit long along +z, facing +z, and keep
// their own proportions: the world pass scales them by their length alone) so the render
// description's size scales them.
#pragma once

#include <epoxy/gl.h>
#include <glm/vec3.hpp>

#include <array>
#include <vector>

#include "desktop/mesh_builder.h"

namespace desktop {

enum class ModelId {
    Sphere,
    Box,
    Pigeon,
    Crow,
    Seagull,
    Eagle,
    TimeBox,
    ExplosionBox,
    ScoreBox,
    Feather,
    Stone,
    Slingshot,
    Colt,
    Shotgun,
    Ak47,
    M4,
    Cross,
    Flash,
    // The birds as seen from afar: the same shape, colours and moving parts with fewer faces
    // (no eyes or feet, rounder bodies of fewer bands, fewer feathers), for a bird a few dozen
    // pixels long, where the detail would only cost drawing time.
    PigeonFar,
    CrowFar,
    SeagullFar,
    EagleFar,
    Count,
};

// The far model of a bird's model; the model itself for anything else.
ModelId FarModelOf(ModelId id);

// A hand follows its wing and bends further at the wrist (its pivot).
enum class PartRole { Whole, LeftWing, RightWing, LeftHand, RightHand, Pouch };

struct ModelPart {
    GLint first = 0;
    GLsizei count = 0;
    PartRole role = PartRole::Whole;
    glm::vec3 pivot{0.0f};  // the shoulder of a wing
};

struct Model {
    std::vector<ModelPart> parts;
};

class ModelLibrary {
public:
    ModelLibrary() = default;
    ~ModelLibrary();
    ModelLibrary(const ModelLibrary&) = delete;
    ModelLibrary& operator=(const ModelLibrary&) = delete;

    // Builds every model and uploads them; the vertex array is bound for drawing by Bind.
    void Build();
    void Bind() const { glBindVertexArray(vao_); }
    const Model& model(ModelId id) const { return models_[static_cast<size_t>(id)]; }
    // Vertices of all models, for tests of their shape.
    size_t vertexCount() const { return vertexCount_; }
    // The same vertices kept in memory, which the world pass places itself each frame.
    const std::vector<MeshVertex>& vertices() const { return vertices_; }

    // Builds one model's parts into a builder (what Build uploads), for inspection.
    static void BuildInto(ModelId id, MeshBuilder& builder, std::vector<std::pair<size_t, PartRole>>& partStarts,
                          std::vector<glm::vec3>& pivots);

private:
    std::array<Model, static_cast<size_t>(ModelId::Count)> models_{};
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    size_t vertexCount_ = 0;
    std::vector<MeshVertex> vertices_;
};

}  // namespace desktop
