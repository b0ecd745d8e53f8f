// MakeScroolView: the leaderboard's scrolling list, one row per player. A row is a copy of the
// row template with three children whose first child is a label: rank, name, score; a fourth
// child, when there is one, is shown on the signed-in player's own row.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"

namespace engine {
class GameObject;
}

class MakeScroolView : public engine::Component {
public:
    engine::GameObject* Parent = nullptr;
    engine::GameObject* ContentElement_TextWithLine = nullptr;

    // Rebuilds the list from three arrays of equal length.
    void MakeText(const std::vector<std::string>& names, const std::vector<std::string>& scores,
                  const std::vector<std::string>& ranks);
    void OnDisable() override;

    // The rows now in the list, in order (copies destroyed this frame excluded).
    std::vector<engine::GameObject*> Rows() const;

private:
    void RemoveRows();
};
