#pragma once
// The sounds and the speech live in two modules of their own, each loaded the first time it is needed: the
// sound module (liborvane-t3k-sound.so, the audio server's client library) at the first sound played, the
// speech module (liborvane-t3k-speech.so, Qt TextToSpeech with Qt Multimedia behind it) at the first text
// spoken. A run with sound and speech off loads neither, nor the libraries behind them; a run with clicks
// and no speech never loads Qt Multimedia. Each module lies beside the object that holds this code (the
// application module, or a test program), in the build folder as in the installed module folder, and is
// looked for nowhere else.

#include "face/wav_reader.h"

#include <QString>

class SoundEffect;
class SpeechEngine;

namespace MediaModule {

/// The modules' entry points, exported with C linkage under these names.
using OpenSound = SoundEffect* (*)(const WavReader::Sound& sound);
using OpenSpeech = SpeechEngine* (*)();
inline constexpr const char* kOpenSoundName = "t3k_sound_open";
inline constexpr const char* kOpenSpeechName = "t3k_speech_open";

/// A sound object playing `sound` on the default audio output, the sound module loaded first if need be;
/// nullptr when the module cannot be loaded (said once on standard error).
SoundEffect* openSound(const WavReader::Sound& sound);
/// The system's speech engine, the speech module loaded first if need be; nullptr when the module cannot be
/// loaded (said once) or there is no speech engine.
SpeechEngine* openSpeech();

/// Whether this process has loaded the sound module, or the speech module (each tried once; it stays loaded
/// for the rest of the run).
bool soundLoaded();
bool speechLoaded();
/// The modules' file names.
QString soundFileName();
QString speechFileName();

} // namespace MediaModule
