/*
 * Keeps a non-owning pointer to the keyboard that callers share.
 */
#include "platform/keyboard.h"

namespace platform {

namespace {

Keyboard* keyboard_in_use = nullptr;

}  // namespace

void use_keyboard(Keyboard& keyboard) { keyboard_in_use = &keyboard; }

// Needs an earlier use_keyboard: until then the pointer is null.
Keyboard& keyboard() { return *keyboard_in_use; }

}  // namespace platform
