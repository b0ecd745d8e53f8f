// The engine system that takes the newest picture of every playing camera stream at the start
// of each frame.
#pragma once

#include <vector>

#include "platform/core/engine_system.h"

namespace engine {

class CameraStream;

class CameraStreams : public EngineSystem {
public:
    void Add(CameraStream& stream);
    void Remove(CameraStream& stream);
    std::size_t playingCount() const { return streams_.size(); }

    void OnFrameBegin() override;

private:
    std::vector<CameraStream*> streams_;
};

}  // namespace engine
