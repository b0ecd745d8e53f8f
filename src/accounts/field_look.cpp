// The focus outline of account fields.
#include "accounts/field_look.h"

#include "platform/ui/image.h"
#include "platform/ui/input_field.h"

void FieldLook::Update() {
    if (!field || !outline) return;
    outline->color = field->isFocused() ? focused : resting;
}
