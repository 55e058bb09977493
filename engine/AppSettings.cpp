// The process-wide copy of the application's settings.
#include "AppSettings.h"

namespace engine {

namespace {
AppSettings& settingsSlot() {
    static AppSettings s_settings;
    return s_settings;
}
}  // namespace

void setAppSettings(const AppSettings& settings) { settingsSlot() = settings; }

const AppSettings& getAppSettings() { return settingsSlot(); }

}  // namespace engine
