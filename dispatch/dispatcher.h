#pragma once
// The key dispatcher: what a press and a release of one of the 39 calculator keys do, from the face's mouse
// and the computer keyboard alike.

namespace KeyDispatcher {

/// A press of calculator key `index` (0..38, the face's order).
void kbdDown(int index);
/// The release of calculator key `index`.
void kbdUp(int index);

} // namespace KeyDispatcher
