/*
 * Keeps one shared set of hooks, created empty on first use.
 */
#include "settings/settings_hooks.h"

SettingsHooks& settingsHooks() {
    static SettingsHooks hooks;
    return hooks;
}
