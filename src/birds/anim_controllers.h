// The animation controllers of the level scene's objects. Each factory builds a fresh controller;
// one controller may be shared by every object of a kind (the Animator never changes it).
//
//   Bird    bool "catch":  "Fly" (looping wing beat) <-> "Catched" (wings folded, carried)
//   Eagle   bool "Glide":  "Fly" <-> "Glide" (wings spread for the final approach)
//   Slingshot bool "ready": "Idle" -> "Draw" (drawTime, holds drawn) -> "Throw" (throwTime)
//           -> "Idle" at the throw's end, raising the event "throwEnd" at that moment;
//           a draw during the throw starts again from "Draw"
//   Button  trigger "vibration": "Idle" -> "Shake" (a short shake) -> "Idle"
#pragma once

#include <memory>

#include "platform/anim/animator_controller.h"

std::shared_ptr<const engine::AnimatorController> MakeBirdController();
std::shared_ptr<const engine::AnimatorController> MakeEagleController();
std::shared_ptr<const engine::AnimatorController> MakeSlingshotController(float drawTime, float throwTime);
std::shared_ptr<const engine::AnimatorController> MakeButtonController();
