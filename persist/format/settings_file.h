#pragma once
// "Settings.txt": the user's settings, the angle mode, the face's scale and the two panel switches as one
// compact JSON object of 20 members in a fixed order.

#include "persist/format/json_form.h"

#include <string>
#include <string_view>

namespace SettingsFile {

/// The file's content built from the settings in force.
std::string SettingsText();

/// Parses text and applies it over the settings in force (the factory values at start-up). An empty or blank
/// text is the empty object. A text that is no JSON object applies nothing. Each member is taken only when
/// it has the writer's kind; the separators, the format and the levels are then brought into range.
JsonForm::ReadReport ApplySettingsText(std::string_view text);

} // namespace SettingsFile
