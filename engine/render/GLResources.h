// The one registry of what a lost GL context must rebuild: the renderer's shaders
// and buffers first, then every texture (re-decoded from its file, re-uploaded
// from kept pixels, or re-rendered, as for label textures). Hosts drive it.
#pragma once

namespace engine {

class GLResource {
public:
    GLResource();
    virtual ~GLResource();
    GLResource(const GLResource&) = delete;
    GLResource& operator=(const GLResource&) = delete;
    // The context is gone: forget every GL name without calling GL.
    virtual void onGLContextLost() = 0;
    // A new context is current: build the GL objects again.
    virtual void onGLContextRestored() = 0;
};

// True while a GL context is current on the main thread (set by the GLES2 renderer).
bool isGLContextAvailable();
void setGLContextAvailable(bool available);

// The host lost its surface: every resource drops its names, the renderer too.
void invalidateAllGLResources();
// The host made a new context current: the renderer rebuilds its shaders and
// buffers, then every registered resource (textures, label textures) rebuilds.
// Also invalidates first, so a host that missed the loss may call it alone.
void reloadAllGLResources();

}  // namespace engine
