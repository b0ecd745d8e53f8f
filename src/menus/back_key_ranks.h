// The order in which the scene's parts claim the back key from the scene's input owner: the
// waiting indicator swallows the press, an open message closes first, the in-game display
// answers during a level, and the panel navigator everywhere else.
#pragma once

namespace back_key_rank {

constexpr int kWaiting = 30;
constexpr int kMessage = 20;
constexpr int kDisplay = 10;
constexpr int kPanels = 0;

}  // namespace back_key_rank
