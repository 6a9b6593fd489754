#pragma once
// The one place where the layers around the shell are joined to it: the paper tape and the memory viewer,
// the settings window and persistence.

namespace LayerWiring {

/// Fills the shell's links and the layers' own hooks.
void wire();

} // namespace LayerWiring
