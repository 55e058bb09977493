// Choosing the desktop's renderer. "auto" takes GL on a hardware driver and
// the CPU where GL would be a software rasteriser or is absent. Asking the GL
// driver loads it (a software one brings some 70 MiB of libraries), so the
// question is put to a short-lived child process, and its answer is kept in
// the settings directory, keyed by what could change it (host, display, the
// driver's environment), so later starts ask nobody.
#pragma once
#include <string>
#include "common/RendererChoice.h"

struct RendererDecision {
    bool software = false;
    std::string reason;  // for the start's log line
};

// `source` names where an explicit choice came from ("--renderer", "BA_RENDERER").
RendererDecision decideRenderer(RendererChoice choice, const std::string& source, const std::string& settingsDir);
// The GL renderer's name says it rasterises on the CPU (llvmpipe, softpipe, swrast, SwiftShader).
bool isSoftwareGL(const std::string& glRenderer);
// The child's side (bubble-ark --probe-gl): opens a hidden GL window, prints
// "gl-renderer NAME" and returns 0, or returns 1 when no context can be made.
int runGLProbe();
