// Account form fields.
#include "accounts/account_field.h"

#include "accounts/check_input.h"
#include "accounts/field_look.h"
#include "platform/core/game_object.h"
#include "platform/ui/input_field.h"
#include "platform/ui/ui_factory.h"

namespace ui = engine::ui;

namespace {

// All sizes of a row are in the same units as kAccountFieldHeight, so a change here has to be
// checked against that height and against the callers' stacking.
constexpr float kLabelWidth = 330.0f;
constexpr float kFieldWidth = 760.0f;
constexpr float kFieldHeight = 90.0f;
constexpr float kStateSize = 70.0f;
const engine::Color kLabelColor = engine::Color::FromRgb(0x2B2116);
const engine::Color kMessageColor = engine::Color::FromRgb(0xB3261E);

}  // namespace

CheckInput& BuildAccountField(engine::Scene& scene, engine::GameObject& parent, const AccountFieldLayout& layout,
                              const engine::Vector2& offset) {
    // 330 + 760 + 70 + 40 gives a row 1200 wide. The state picture starts at 1120, 30 past the
    // field, and ends at 1190, which leaves 10 spare.
    const float width = kLabelWidth + kFieldWidth + kStateSize + 40.0f;
    engine::GameObject& row = ui::CreateElement(scene, layout.name, parent, {0.5f, 0.0f}, offset,
                                                {width, kAccountFieldHeight});

    engine::GameObject& label = ui::CreateElement(scene, "Label", row, {0.0f, 0.0f}, {0.0f, 0.0f},
                                                  {kLabelWidth, kFieldHeight});
    ui::AddText(label, layout.label, 40, kLabelColor, engine::TextAnchor::MiddleLeft).fontStyle = engine::FontStyle::Bold;

    // The outline is a slightly larger plate behind the white field; its colour shows focus.
    engine::GameObject& outline = ui::CreateElement(scene, "Outline", row, {0.0f, 0.0f}, {kLabelWidth - 4.0f, -4.0f},
                                                    {kFieldWidth + 8.0f, kFieldHeight + 8.0f});
    engine::Image& outlineImage = ui::AddImage(outline, "");
    // Centred in a plate 8 larger each way, the field leaves a rim of 4 on all sides and lands
    // back at x 330, y 0 of the row.
    engine::GameObject& box = ui::CreateElement(scene, "Input", outline, {0.5f, 0.5f}, {0.0f, 0.0f}, {kFieldWidth, kFieldHeight});
    ui::AddImage(box, "");
    engine::InputField& field = box.AddComponent<engine::InputField>();
    field.contentType = layout.masked ? engine::InputContentType::Password : engine::InputContentType::Standard;
    // Wider than the 50 characters CheckInput accepts, so a text of 51 to 60 can be typed in full
    // and is then refused instead of being cut silently.
    field.characterLimit = 60;
    engine::GameObject& shown = ui::CreateElement(scene, "Text", box);
    shown.GetComponent<engine::RectTransform>()->Stretch(24.0f, 0.0f, 24.0f, 0.0f);
    field.textComponent = &ui::AddText(shown, "", 40, engine::Color::Black(), engine::TextAnchor::MiddleLeft);
    engine::GameObject& placeholder = ui::CreateElement(scene, "Placeholder", box);
    // The same insets as the typed text, so the hint stands exactly where the typing will appear.
    placeholder.GetComponent<engine::RectTransform>()->Stretch(24.0f, 0.0f, 24.0f, 0.0f);
    field.placeholder = &ui::AddText(placeholder, layout.placeholder, 40, engine::Color::FromRgb(0x9A9A9A),
                                     engine::TextAnchor::MiddleLeft);
    FieldLook& look = box.AddComponent<FieldLook>();
    look.field = &field;
    look.outline = &outlineImage;
    // Coloured here so that the rim starts in its resting colour without waiting for a change of
    // focus.
    outlineImage.color = look.resting;

    // (90 - 70) * 0.5 puts the picture 10 below the row's top, level with the middle of the field.
    engine::GameObject& state = ui::CreateElement(scene, "State", row, {0.0f, 0.0f},
                                                  {kLabelWidth + kFieldWidth + 30.0f, (kFieldHeight - kStateSize) * 0.5f},
                                                  {kStateSize, kStateSize});
    engine::Image& stateImage = ui::AddImage(state, kSpriteStateAlert);
    // Hidden until CheckInput::ShowState switches it on, so an untouched form shows no alerts.
    state.SetActive(false);

    // Starts at 96, below the outline's lower rim at 94, and ends at 146, inside the row's height
    // of 150.
    engine::GameObject& message = ui::CreateElement(scene, "Message", row, {0.0f, 0.0f},
                                                    {kLabelWidth + 8.0f, kFieldHeight + 6.0f}, {kFieldWidth, 50.0f});
    engine::Text& messageText = ui::AddText(message, "", 30, kMessageColor, engine::TextAnchor::MiddleLeft);

    // The check sits on the row and not on the input box, so its gameObject() stands for the whole
    // field, label and message included.
    CheckInput& check = row.AddComponent<CheckInput>();
    check.inputType = layout.kind;
    check.input = &field;
    check.result = &messageText;
    check.validShowState = &stateImage;
    check.alertImage = engine::Sprite(kSpriteStateAlert);
    check.correctImage = engine::Sprite(kSpriteStateCorrect);
    // Connected last, once the check has its field, texts and pictures, so no change of text can
    // reach it half wired.
    field.onValueChanged.AddListener(&check, &CheckInput::TextChanged);
    return check;
}
