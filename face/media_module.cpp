#include "face/media_module.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

#include <dlfcn.h>

namespace MediaModule {

namespace {

struct Entries {
    bool tried = false;
    OpenSound openSound = nullptr;
    OpenSpeech openSpeech = nullptr;
};

// The folder of the loaded object that holds this code: the application module wherever the program found
// it, or the test program itself.
QString ownFolder() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&ownFolder), &info) == 0 || !info.dli_fname) return {};
    const QFileInfo object(QString::fromLocal8Bit(info.dli_fname));
    return object.isAbsolute() ? object.absolutePath() : QString();
}

QStringList places() {
    QStringList folders;
    if (const QString own = ownFolder(); !own.isEmpty()) folders << own;
    if (QCoreApplication::instance()) {
        const QString program = QCoreApplication::applicationDirPath();
        folders << program << program + QStringLiteral("/../lib/orvane-t3k");
    }
    QStringList paths;
    for (const QString& folder : folders)
        paths << folder + '/' + fileName();
#ifdef T3K_MEDIA_MODULE_BUILT
    // A copy of the program in another folder still finds the module where the build left it.
    paths << QStringLiteral(T3K_MEDIA_MODULE_BUILT);
#endif
    return paths;
}

Entries& state() {
    static Entries e;
    return e;
}

const Entries& entries() {
    Entries& e = state();
    if (e.tried) return e;
    e.tried = true;
    QString failures;
    for (const QString& path : places()) {
        if (!QFileInfo::exists(path)) continue;
        // Never unloaded: the sound and speech objects it made live until the end of the run.
        QLibrary library(path);
        if (!library.load()) {
            failures += QStringLiteral("\n  ") + library.errorString();
            continue;
        }
        e.openSound = reinterpret_cast<OpenSound>(library.resolve(kOpenSoundName));
        e.openSpeech = reinterpret_cast<OpenSpeech>(library.resolve(kOpenSpeechName));
        if (e.openSound && e.openSpeech) return e;
        failures += QStringLiteral("\n  ") + library.errorString();
        e.openSound = nullptr;
        e.openSpeech = nullptr;
    }
    qWarning("Sound and speech are off: the module %s cannot be loaded.%s", qPrintable(fileName()),
             qPrintable(failures));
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
