// The registry of render kinds: the plain ones first, then the game's, in registration order.
#include "platform/core/render_description.h"

#include <string>
#include <vector>

namespace engine {

namespace {

std::vector<std::string>& Names() {
    static std::vector<std::string> names{"None", "Sphere", "Box", "Marker"};
    return names;
}

}  // namespace

MeshKind RegisterMeshKind(std::string_view name) {
    std::vector<std::string>& names = Names();
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return MeshKind{static_cast<int>(i)};
    }
    names.emplace_back(name);
    return MeshKind{static_cast<int>(names.size() - 1)};
}

std::string_view MeshKindName(MeshKind kind) {
    const std::vector<std::string>& names = Names();
    if (kind.id < 0 || static_cast<size_t>(kind.id) >= names.size()) return {};
    return names[static_cast<size_t>(kind.id)];
}

}  // namespace engine
