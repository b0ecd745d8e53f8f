// Starting a level play from its mission panel as the player does: a tap on the panel's start
// button, through the UI's event system.
#pragma once

// Taps the start button when the mission panel holds the level paused; a message shown over it
// is closed first. Returns true when a tap was queued (it is delivered at the start of the next
// frame) or a message closed.
bool PressMissionStartIfShown();
