#include "face/media_module.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

#include <dlfcn.h>

namespace MediaModule {

namespace {

// One module: looked for once, its entry point kept when it loads.
struct Module {
    const char* what;  // what is off without it, for the message
    const char* entry; // the entry point's name
    bool tried = false;
    void* function = nullptr;
};

Module& soundModule() {
    static Module m{"Sounds are", kOpenSoundName};
    return m;
}

Module& speechModule() {
    static Module m{"Speech is", kOpenSpeechName};
    return m;
}

// A module lies beside the loaded object that holds this code: the application module, in the build folder
// as in the installed module folder, or a test program in the build folder. Nowhere else: a program whose
// module is missing stays silent rather than load another build's.
QString modulePath(const QString& name) {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&modulePath), &info) == 0 || !info.dli_fname) return {};
    QFileInfo object(QString::fromLocal8Bit(info.dli_fname));
    // The loader names the program itself by the argv[0] it was started with, which may be relative to a
    // folder since left; Qt reads the program's real place.
    if (!object.isAbsolute() && QCoreApplication::instance())
        object.setFile(QCoreApplication::applicationFilePath());
    return object.isAbsolute() ? object.absolutePath() + '/' + name : QString();
}

void* entry(Module& m, const QString& name) {
    if (m.tried) return m.function;
    m.tried = true;
    const QString path = modulePath(name);
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        qWarning("%s off: the module %s is missing%s%s.", m.what, qPrintable(name),
                 path.isEmpty() ? "" : " at ", qPrintable(path));
        return nullptr;
    }
    // Never unloaded: the objects it made live until the end of the run.
    QLibrary library(path);
    if (library.load()) m.function = reinterpret_cast<void*>(library.resolve(m.entry));
    if (!m.function)
        qWarning("%s off: the module %s cannot be loaded: %s", m.what, qPrintable(path),
                 qPrintable(library.errorString()));
    return m.function;
}

} // namespace

SoundEffect* openSound(const WavReader::Sound& sound) {
    auto open = reinterpret_cast<OpenSound>(entry(soundModule(), soundFileName()));
    return open ? open(sound) : nullptr;
}

SpeechEngine* openSpeech() {
    auto open = reinterpret_cast<OpenSpeech>(entry(speechModule(), speechFileName()));
    return open ? open() : nullptr;
}

bool soundLoaded() {
    return soundModule().function != nullptr;
}

bool speechLoaded() {
    return speechModule().function != nullptr;
}

QString soundFileName() {
    return QStringLiteral(T3K_SOUND_MODULE);
}

QString speechFileName() {
    return QStringLiteral(T3K_SPEECH_MODULE);
}

} // namespace MediaModule
