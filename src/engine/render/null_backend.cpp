/*
 * Answers a frame with its own draw-call count and draws nothing.
 */
#include "engine/render/null_backend.h"

#include "engine/render/frame_data.h"

namespace engine {

int NullBackend::Draw(const FrameData& frame) {
    return frame.DrawCalls();
}

}  // namespace engine
