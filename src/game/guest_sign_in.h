// Signing in as a guest before a run plays, as a player does on the sign-in choice.
#pragma once

#include <functional>

// Opens the sign-in choice, starts the guest sign-in and runs frames (through `step`) until
// its exchange has ended, for no longer than the exchange's own time limit. True when a guest
// is signed in afterwards.
bool SignInAsGuest(const std::function<void()>& step);
