// The message panel's lines: removed, added from the template, shown.
#include "menus/error_panel.h"

#include <algorithm>

#include "menus/back_key_ranks.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/input/input_owner.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

// Shows messages as a list of lines in a panel that is rebuilt on each call: the old lines go, one
// copy of the template is added per text, the frame is fitted to them and the panel is switched
// on. The scene's input owner decides who gets the back key; Awake registers the panel's claim,
// Update polls for the press and closes the panel, and OnDestroy withdraws the claim. Instance
// points to the panel that woke last.
ErrorPanel* ErrorPanel::Instance = nullptr;

void ErrorPanel::Awake() {
    Instance = this;
    if (engine::InputOwner* input = engine::InputOwner::Of(gameObject().scene())) {
        // An open message takes the back key first (and closes), and keeps the pointer.
        input->AddBackKeyClaim(this, back_key_rank::kMessage, [this] { return IsErrorPanelActive(); });
        // Stricter than the back key claim: the pointer is held only while the panel's parents are
        // active too, not just its own switch.
        input->AddPointerHolder(this, [this] { return panel && panel->activeInHierarchy(); });
    }
}

void ErrorPanel::Update() {
    engine::InputOwner* input = engine::InputOwner::Of(gameObject().scene());
    if (input && input->BackKeyGoesTo(this)) CloseErrorPanel();
}

void ErrorPanel::OnDestroy() {
    // The registered callbacks capture this object, so they must be gone before it is.
    if (engine::InputOwner* input = engine::InputOwner::Of(gameObject().scene())) input->Remove(this);
    // Another panel may have taken Instance over in the meantime; its registration is left alone.
    if (Instance == this) Instance = nullptr;
}

void ErrorPanel::ShowTheseErrors(Error::errors error) {
    RemoveLines();
    AddLine(Error::ErrorDescription(error), false);
    Show();
}

void ErrorPanel::ShowTheseErrors(const std::vector<Error::errors>& errors) {
    RemoveLines();
    for (Error::errors error : errors) {
        const std::string& text = Error::ErrorDescription(error);
        engine::Debug::Log(text);
        // Compares the wording, not the code, so the choice of bold follows the text table.
        const bool bold = text == Error::successfullRegister;
        if (bold) engine::Debug::Log("SuccessfullRegister has been Bolded");
        AddLine(text, bold);
    }
    Show();
}

void ErrorPanel::ShowTheseErrors(const std::vector<std::string>& texts) { ShowTexts(texts.data(), texts.size()); }

void ErrorPanel::ShowTheseErrors(const std::vector<int>& errorIndexes) {
    RemoveLines();
    // An index outside the table still adds a line, reading the unregistered-error text.
    for (int index : errorIndexes) AddLine(Error::ErrorDescriptIndex(index), false);
    Show();
}

// With a count of zero the old lines are removed and the panel still opens, without lines.
void ErrorPanel::ShowTexts(const std::string* texts, size_t count) {
    RemoveLines();
    for (size_t i = 0; i < count; ++i) AddLine(texts[i], false);
    Show();
}

bool ErrorPanel::IsErrorPanelActive() const { return panel && panel->activeSelf(); }

void ErrorPanel::CloseErrorPanel() {
    if (panel) panel->SetActive(false);
}

// A child without a text gives an empty string, so the result keeps one entry per child and the
// positions match.
std::vector<std::string> ErrorPanel::ShownLines() const {
    std::vector<std::string> lines;
    if (!ErrorParent) return lines;
    for (const engine::Transform* child : ErrorParent->transform().children()) {
        const engine::Text* text = child->gameObject().GetComponentInChildren<engine::Text>(true);
        lines.push_back(text ? text->text : std::string());
    }
    return lines;
}

void ErrorPanel::RemoveLines() {
    if (!ErrorParent) return;
    // The lines leave the container at once, so the new lines are alone in it even before the
    // old ones are destroyed at the end of the frame.
    std::vector<engine::GameObject*> lines;
    // Collected first because taking a line out of its parent changes the list of children being
    // walked.
    for (engine::Transform* child : ErrorParent->transform().children()) lines.push_back(&child->gameObject());
    for (engine::GameObject* line : lines) {
        line->SetActive(false);
        line->transform().SetParent(nullptr, false);
        engine::Destroy(line);
    }
}

void ErrorPanel::AddLine(const std::string& text, bool bold) {
    if (!InstantiateObject || !ErrorParent) {
        engine::Debug::LogError("ErrorPanel: the line template or the container is not set");
        return;
    }
    engine::GameObject& line = engine::Instantiate(*InstantiateObject, &ErrorParent->transform());
    line.transform().SetPosition(ErrorParent->transform().position());
    line.transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    // The template waits inactive outside the panel; its copies are shown.
    line.SetActive(true);
    if (engine::Text* label = line.GetComponentInChildren<engine::Text>(true)) {
        label->text = text;
        // Set in both cases, so the template's own style never decides how a line looks.
        label->fontStyle = bold ? engine::FontStyle::Bold : engine::FontStyle::Normal;
    }
}

// Works from the container up: its parent is the frame, and the frame's parent is the screen. If a
// frame authored at 400 has margins of 60 on a screen 1080 high, content of 700 gives 760, content
// of 100 stays at 400, and content of 1200 stops at 1040.
void ErrorPanel::FitFrame() {
    if (!ErrorParent) return;
    const engine::VerticalLayoutGroup* list = ErrorParent->GetComponent<engine::VerticalLayoutGroup>();
    const engine::RectTransform* lines = ErrorParent->GetComponent<engine::RectTransform>();
    engine::Transform* frameTransform = ErrorParent->transform().parent();
    engine::RectTransform* frame = frameTransform ? frameTransform->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    engine::Transform* screenTransform = frameTransform ? frameTransform->parent() : nullptr;
    const engine::RectTransform* screen = screenTransform ? screenTransform->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (!list || !lines || !frame) return;
    // The frame never shrinks below its authored size, and grows up to the screen's height
    // (less a margin); a longer message then scrolls inside it.
    if (authoredFrameHeight_ <= 0.0f) authoredFrameHeight_ = frame->sizeDelta.y;
    // Back to the authored height before measuring, so that the size left by the previous message
    // does not enter the margins.
    frame->sizeDelta.y = authoredFrameHeight_;
    const float margins = frame->rect().height - lines->rect().height;
    const float most = screen ? screen->rect().height - 40.0f : authoredFrameHeight_;
    // The inner max keeps the upper bound from falling below the lower one on a small screen;
    // std::clamp is undefined when they cross.
    frame->sizeDelta.y = std::clamp(list->ContentHeight() + margins, authoredFrameHeight_, std::max(most, authoredFrameHeight_));
}

void ErrorPanel::Show() {
    FitFrame();
    if (panel) panel->SetActive(true);
}
