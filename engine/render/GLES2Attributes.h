// The vertex attribute slots every GLES2 program of the renderer binds: both
// the node drawing and the copy of the kept picture feed the same layout.
#pragma once

namespace engine {
enum { kAttribPosition = 0, kAttribColor = 1, kAttribTexCoord = 2 };
}  // namespace engine
