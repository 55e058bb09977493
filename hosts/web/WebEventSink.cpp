/*
 * Passes each native event's code and text to the page's baNativeEvent.
 */
#include "web/WebEventSink.h"
#include <emscripten.h>

bool WebEventSink::onNativeEvent(int code, const std::string& text) {
    EM_ASM({ Module['baNativeEvent']($0, UTF8ToString($1)); }, code, text.c_str());
    return true;
}
