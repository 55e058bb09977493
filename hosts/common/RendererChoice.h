// Which renderer draws the game: "auto", "gl" or "software", from the command
// line (--renderer) or the environment ("BA_RENDERER"), the option first.
#pragma once
#include <string>

enum class RendererChoice { Auto, GL, Software };

// False for a name that is none of the three.
bool parseRendererChoice(const std::string& text, RendererChoice& out);
const char* rendererChoiceName(RendererChoice choice);
// BA_RENDERER when it names a renderer, otherwise `fallback` (a bad value is logged).
RendererChoice rendererChoiceFromEnvironment(RendererChoice fallback);
