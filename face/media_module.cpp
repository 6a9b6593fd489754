#include "face/media_module.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

#include <dlfcn.h>

namespace MediaModule {

namespace {

struct Entries {
    bool tried = false;
    OpenSound openSound = nullptr;
    OpenSpeech openSpeech = nullptr;
};

// The module lies beside the loaded object that holds this code: the application module, in the build
// folder as in the installed module folder, or a test program in the build folder. Nowhere else: a program
// whose module is missing stays silent rather than load another build's.
QString modulePath() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&modulePath), &info) == 0 || !info.dli_fname) return {};
    QFileInfo object(QString::fromLocal8Bit(info.dli_fname));
    // The loader names the program itself by the argv[0] it was started with, which may be relative to a
    // folder since left; Qt reads the program's real place.
    if (!object.isAbsolute() && QCoreApplication::instance())
        object.setFile(QCoreApplication::applicationFilePath());
    return object.isAbsolute() ? object.absolutePath() + '/' + fileName() : QString();
}

Entries& state() {
    static Entries e;
    return e;
}

const Entries& entries() {
    Entries& e = state();
    if (e.tried) return e;
    e.tried = true;
    const QString path = modulePath();
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        qWarning("Sound and speech are off: the module %s is missing%s%s.", qPrintable(fileName()),
                 path.isEmpty() ? "" : " at ", qPrintable(path));
        return e;
    }
    // Never unloaded: the sound and speech objects it made live until the end of the run.
    QLibrary library(path);
    if (library.load()) {
        e.openSound = reinterpret_cast<OpenSound>(library.resolve(kOpenSoundName));
        e.openSpeech = reinterpret_cast<OpenSpeech>(library.resolve(kOpenSpeechName));
    }
    if (e.openSound && e.openSpeech) return e;
    qWarning("Sound and speech are off: the module %s cannot be loaded: %s", qPrintable(path),
             qPrintable(library.errorString()));
    e.openSound = nullptr;
    e.openSpeech = nullptr;
    return e;
}

} // namespace

SoundEffect* openSound(const QString& path) {
    const Entries& e = entries();
    return e.openSound ? e.openSound(path) : nullptr;
}

SpeechEngine* openSpeech() {
    const Entries& e = entries();
    return e.openSpeech ? e.openSpeech() : nullptr;
}

bool loaded() {
    return state().openSound != nullptr;
}

QString fileName() {
    return QStringLiteral(T3K_MEDIA_MODULE);
}

} // namespace MediaModule
