// MakeScroolView: filling and emptying the ranking list.
#include "services/make_scrool_view.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/text.h"
#include "state/local_db.h"

namespace {

// Fills and empties the ranking list under Parent. MakeText removes the old rows, then copies the
// row template once per player and writes the texts through SetLabel, which finds a cell by its
// child index and skips a missing cell or label. RemoveRows also runs when the component is
// disabled, so the list is empty until MakeText is called again.
void SetLabel(engine::GameObject& row, int child, const std::string& text) {
    if (child >= row.transform().childCount()) return;
    engine::Transform& cell = *row.transform().GetChild(child);
    if (cell.childCount() == 0) return;
    if (engine::Text* label = cell.GetChild(0)->gameObject().GetComponent<engine::Text>()) label->text = text;
}

}  // namespace

void MakeScroolView::RemoveRows() {
    if (!Parent) return;
    // Collected first, because detaching a row changes the child list that this loop walks.
    std::vector<engine::GameObject*> rows;
    for (engine::Transform* child : Parent->transform().children()) rows.push_back(&child->gameObject());
    // Out of the container at once, so the new rows stand alone before the old are destroyed.
    for (engine::GameObject* row : rows) {
        row->SetActive(false);
        row->transform().SetParent(nullptr);
        engine::Destroy(row);
    }
}

void MakeScroolView::MakeText(const std::vector<std::string>& names, const std::vector<std::string>& scores,
                              const std::vector<std::string>& ranks) {
    // Checked before RemoveRows, so a list that is not set up keeps whatever rows it has.
    if (!Parent || !ContentElement_TextWithLine) {
        engine::Debug::LogError("MakeScroolView: the row template or the container is not set");
        return;
    }
    RemoveRows();
    // A new page is read from its top.
    if (auto* layout = Parent->GetComponent<engine::VerticalLayoutGroup>()) layout->scrollOffset = 0.0f;
    // The shortest array sets the number of rows: 10 names, 10 scores and 9 ranks give 9 rows, and
    // no index runs past an end.
    for (std::size_t i = 0; i < names.size() && i < scores.size() && i < ranks.size(); ++i) {
        engine::GameObject& row = engine::Instantiate(*ContentElement_TextWithLine, &Parent->transform());
        engine::Vector3 position = Parent->transform().position();
        position.x -= 5.0f;
        row.transform().SetPosition(position);
        row.transform().SetLocalScale({1.0f, 1.0f, 1.0f});
        // The leaderboard builder keeps the template inactive, so each copy is switched on here.
        row.SetActive(true);
        // The indexes follow the order in which the template's cells are created: rank 0, name 1,
        // score 2. Reordering the columns means changing these too.
        SetLabel(row, 2, scores[i]);
        SetLabel(row, 1, names[i]);
        SetLabel(row, 0, ranks[i]);
        // A fourth child, when the template has one, marks the player's own row.
        if (row.transform().childCount() > 3) {
            // The empty test matters when no username is stored: an empty name would equal it and
            // be marked. The mark is set either way, so other players' rows have it hidden
            // explicitly.
            row.transform().GetChild(3)->gameObject().SetActive(!names[i].empty() && names[i] == LocalDB::Username());
        }
    }
}

void MakeScroolView::OnDisable() { RemoveRows(); }

std::vector<engine::GameObject*> MakeScroolView::Rows() const {
    std::vector<engine::GameObject*> rows;
    if (!Parent) return rows;
    for (engine::Transform* child : Parent->transform().children()) rows.push_back(&child->gameObject());
    return rows;
}
