#pragma once
// The key dispatcher: what a press and a release of one of the 39 calculator keys do, from the face's mouse
// and the computer keyboard alike. Everything it asks of the face and the shell goes through Ports::host().

namespace KeyDispatcher {

/// A press of calculator key `index` (0..38, the face's order); any other index plays the error sound.
void kbdDown(int index);
/// The release of calculator key `index`; any other index plays the error sound.
void kbdUp(int index);

/// Whether key `index` is drawn pressed (between its press and its release).
bool isKeyDown(int index);
/// Forgets every key drawn pressed and every release held back (for tests and a reset).
void resetKeys();

} // namespace KeyDispatcher
