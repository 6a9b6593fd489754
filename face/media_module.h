#pragma once
// The sounds and the speech through Qt Multimedia and Qt TextToSpeech live in a module of their own
// (liborvane-t3k-media.so), loaded the first time a sound is played or a text is spoken: a run with sound
// and speech off never loads those libraries, nor the audio and codec libraries behind them. The module
// lies beside the object that holds this code (the application module, or a test program), in the build
// folder as in the installed module folder, and is looked for nowhere else.

#include <QString>

class SoundEffect;
class SpeechEngine;

namespace MediaModule {

/// The module's entry points, exported with C linkage under these names.
using OpenSound = SoundEffect* (*)(const QString& path);
using OpenSpeech = SpeechEngine* (*)();
inline constexpr const char* kOpenSoundName = "t3k_media_open_sound";
inline constexpr const char* kOpenSpeechName = "t3k_media_open_speech";

/// A sound object for the sound file at path, the module loaded first if need be; nullptr when the module
/// cannot be loaded (said once on standard error) or the sound cannot be made.
SoundEffect* openSound(const QString& path);
/// The system's speech engine, the module loaded first if need be; nullptr when the module cannot be
/// loaded or there is no speech engine.
SpeechEngine* openSpeech();

/// Whether this process has loaded the module (tried once; it stays loaded for the rest of the run).
bool loaded();
/// The module's file name.
QString fileName();

} // namespace MediaModule
