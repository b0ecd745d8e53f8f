// Input fields: text, masking, focus and the edit events.
#include "platform/ui/input_field.h"

#include "platform/core/game_object.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"

namespace engine {
namespace {

// Keeps the field's text as UTF-8 bytes and counts it in characters by skipping continuation
// bytes. Typing and deleting both work out a whole new string and hand it to SetText, which
// applies the limit, refreshes the linked elements and tells the listeners. Focus starts with a
// click and ends through EndEdit, whether by submit, deselection or disabling.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The first `count` characters of a text.
std::string_view FirstCharacters(std::string_view text, int count) {
    size_t i = 0;
    int seen = 0;
    while (i < text.size()) {
        if (!IsContinuationByte(text[i])) {
            // Stops only at a lead byte, so the last character keeps its trailing bytes: "aé" cut
            // to 2 keeps all 3 bytes.
            if (seen == count) break;
            ++seen;
        }
        ++i;
    }
    return text.substr(0, i);
}

}  // namespace

int CharacterCount(std::string_view text) {
    int count = 0;
    for (char c : text) count += IsContinuationByte(c) ? 0 : 1;
    return count;
}

void InputField::SetText(std::string_view value) {
    std::string_view kept = characterLimit > 0 ? FirstCharacters(value, characterLimit) : value;
    // An unchanged text returns before the event, so a listener that sets the same text again does
    // not loop.
    if (kept == text_) return;
    text_.assign(kept);
    RefreshShownText();
    onValueChanged.Invoke(text_);
}

std::string InputField::displayText() const {
    if (contentType == InputContentType::Password) return std::string(static_cast<size_t>(CharacterCount(text_)), '*');
    return text_;
}

void InputField::TypeText(std::string_view typed) {
    if (!focused_ || !IsInteractable() || typed.empty()) return;
    SetText(text_ + std::string(typed));
}

void InputField::Backspace() {
    if (!focused_ || !IsInteractable() || text_.empty()) return;
    // Steps back over continuation bytes to the lead byte, so a multi-byte character goes in one
    // piece.
    size_t end = text_.size() - 1;
    while (end > 0 && IsContinuationByte(text_[end])) --end;
    SetText(std::string_view(text_).substr(0, end));
}

void InputField::Submit() {
    if (!focused_) return;
    // Clears focus before the deselection below, so the EndEdit reached through OnDeselect returns
    // early and onEndEdit fires once.
    EndEdit();
    if (EventSystem* events = EventSystem::TryCurrent(); events && events->currentSelected() == &gameObject()) {
        events->SetSelected(nullptr);
    }
}

void InputField::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    focused_ = true;
    if (EventSystem* events = EventSystem::TryCurrent()) events->SetSelected(&gameObject());
}

void InputField::OnDeselect() { EndEdit(); }

void InputField::OnDisable() {
    Selectable::OnDisable();
    EndEdit();
}

void InputField::EndEdit() {
    if (!focused_) return;
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::RefreshShownText() {
    if (textComponent) textComponent->text = displayText();
    if (placeholder) placeholder->gameObject().SetActive(text_.empty());
}

void InputField::OnCloned(const CloneMap& map) {
    onValueChanged.Remap(map);
    onEndEdit.Remap(map);
    textComponent = map.MapAs(textComponent);
    placeholder = map.MapAs(placeholder);
}

}  // namespace engine
