#include "face/face_pictures.h"

#include "face/resource_pages.h"
#include "face/smooth_scale.h"
#include "ground/ports.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QStringList>
#include <QTimer>

#include <algorithm>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <array>
#include <atomic>
#include <future>
#include <map>
#include <optional>
#include <set>

namespace FacePictures {

namespace {

constexpr std::array<std::string_view, 36> kNames{
    "d00",    "d01",    "d02",    "d03",   "d04",   "d05",   "d06",   "d07",     "d08",
    "d09",    "dminus", "dpoint", "dcoma", "cA",    "cB",    "cC",    "cD",      "cE",
    "cP",     "ciu",    "cnu",    "cru",   "cuu",   "ccd",   "cod",   "crd",     "cBlank",
    "DspFrm", "KxNxN",  "KxUxN",  "KxNxF", "KxUxF", "KxNxG", "KxUxG", "buBlack", "buGreen"};

struct Store {
    std::optional<QString> folder;
    std::map<std::string_view, QImage> opened;               // only pictures whose file opened
    std::map<std::string_view, QImage> scaled;               // one scaled copy of a picture read for it
    std::map<std::string_view, QImage> borrowed;             // let go at the next turn of the event loop
    std::map<QString, QImage> borrowedFiles;                 // build-time copies, let go likewise
    std::map<std::string_view, std::future<QImage>> pending; // being read on a thread of their own
    std::map<std::string_view, std::pair<QSize, std::future<QImage>>> pendingScaled; // build-time copies
    std::map<QString, std::future<QImage>> pendingFiles; // build-time copies for borrowFile()
    std::atomic<bool> abandoned = false;                 // the reads on their threads give up
    int generation = 0;
    std::set<std::string_view> reported; // pictures the user has been told of, for this folder
    QStringList unreported;              // file names waiting for the box already asked for
};

Store& store() {
    static Store s;
    return s;
}

bool known(std::string_view name) {
    for (std::string_view n : kNames)
        if (n == name) return true;
    return false;
}

std::string_view knownName(std::string_view name) {
    return *std::find(kNames.begin(), kNames.end(), name);
}

// A file's bytes that a read under way can be told to give up: the decoder then meets the end of its input.
class AbandonableBuffer : public QBuffer {
  public:
    AbandonableBuffer(QByteArray* bytes, const std::atomic<bool>& abandoned)
        : QBuffer(bytes), abandoned_(abandoned) {}

  protected:
    qint64 readData(char* data, qint64 maxSize) override {
        return abandoned_ ? -1 : QBuffer::readData(data, maxSize);
    }

  private:
    const std::atomic<bool>& abandoned_;
};

// Reads a picture without Qt's thread pool, which a conversion would use and which may be gone, its lock
// held, while the process ends: a read on a thread of its own then waits for ever. The common forms are
// premultiplied here, row by row; any other keeps its form, and get() converts it on the main thread.
QImage read(const QString& path, const std::atomic<bool>& abandoned) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QByteArray bytes = file.readAll();
    AbandonableBuffer buffer(&bytes, abandoned);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QImage image = reader.read();
    if (image.isNull() || abandoned) return {};
    if (image.format() == QImage::Format_ARGB32) {
        // The width read once: a call per pixel would keep the loop from being vectorised.
        const int width = image.width();
        for (int y = 0; y < image.height() && !abandoned; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x)
                line[x] = qPremultiply(line[x]);
        }
        image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    } else if (image.format() == QImage::Format_RGB32) {
        // Opaque: the premultiplied form has the same bytes.
        image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    }
    return abandoned ? QImage() : image;
}

QString fileOf(std::string_view name) {
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) + ".png";
}

// The copy of a picture that the generator scaled at build time, with the same code, to the size the face
// draws it at by default: a small file to decode instead of the full picture, and no scaling. A null
// picture when there is none of that size (the caller then scales the full picture itself).
QImage readPrescaled(std::string_view name, QSize size) {
    Store& s = store();
    QImage image;
    if (auto it = s.pendingScaled.find(name); it != s.pendingScaled.end()) {
        // A read for another size is waited for and dropped: the picture is scaled from the full one.
        if (it->second.first == size) image = it->second.second.get();
        s.pendingScaled.erase(it);
        if (image.isNull()) return {};
    } else {
        const QString path = folder() + prescaledFile(name, size);
        if (!QFile::exists(path)) return {};
        image = read(path, s.abandoned);
    }
    if (image.size() != size) return {};
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    return image;
}

// The full-size pictures borrowed for one pass of paints are let go, and so is the memory they took: the
// allocator would otherwise keep it resident for the rest of the run, one picture's worth after another.
// So are the program's pages of its built-in files, which the pass's reads mapped with their neighbours.
void letGoOfBorrowed() {
    store().borrowed.clear();
    store().borrowedFiles.clear();
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    static const std::span<const std::byte> builtIn = ResourcePages::of(QStringLiteral(":/assets"));
    ResourcePages::letGo(builtIn);
}

void showUnreported() {
    Store& s = store();
    if (s.unreported.isEmpty()) return;
    const QString message =
        QStringLiteral("Can't load the %1 '%2'. The calculator's face can't be drawn whole.")
            .arg(s.unreported.size() > 1 ? "pictures" : "picture", s.unreported.join("', '"));
    s.unreported.clear();
    Ports::host().errorBox("Picture Error", message.toStdString());
}

// Told once per picture: the paint that asked for it draws what it can, and the box comes after it, so
// that no modal box opens in the middle of a paint. Pictures missing at the same moment share one box.
void report(std::string_view name) {
    Store& s = store();
    if (!s.reported.insert(knownName(name)).second) return;
    s.unreported.append(fileOf(name));
    if (s.unreported.size() == 1) QTimer::singleShot(0, QCoreApplication::instance(), showUnreported);
}

} // namespace

void preload(std::initializer_list<std::string_view> names) {
    Store& s = store();
    for (std::string_view name : names) {
        if (!known(name) || s.opened.contains(name) || s.pending.contains(name)) continue;
        s.pending.emplace(knownName(name), std::async(std::launch::async, read, folder() + fileOf(name),
                                                      std::cref(s.abandoned)));
    }
}

void preloadScaled(std::string_view name, QSize size) {
    Store& s = store();
    if (!known(name) || s.pendingScaled.contains(name) ||
        (s.scaled.contains(name) && s.scaled.at(name).size() == size))
        return;
    const QString path = folder() + prescaledFile(name, size);
    if (!QFile::exists(path)) {
        preload({name});
        return;
    }
    s.pendingScaled.emplace(
        knownName(name), std::pair{size, std::async(std::launch::async, read, path, std::cref(s.abandoned))});
}

bool preloadFile(const QString& file) {
    Store& s = store();
    if (s.borrowedFiles.contains(file) || s.pendingFiles.contains(file)) return true;
    const QString path = folder() + file;
    if (!QFile::exists(path)) return false;
    s.pendingFiles.emplace(file, std::async(std::launch::async, read, path, std::cref(s.abandoned)));
    return true;
}

QImage take(std::string_view name) {
    Store& s = store();
    if (auto it = s.opened.find(name); it != s.opened.end()) return it->second;
    if (auto it = s.borrowed.find(name); it != s.borrowed.end()) return it->second;
    if (!known(name)) return {};
    QImage image;
    if (auto it = s.pending.find(name); it != s.pending.end()) {
        image = it->second.get();
        s.pending.erase(it);
    } else {
        image = read(folder() + fileOf(name), s.abandoned);
    }
    if (image.isNull()) {
        report(name);
        return {};
    }
    // The form the painters draw fastest, converted once instead of at every draw.
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    return image;
}

const QImage* get(std::string_view name) {
    Store& s = store();
    if (auto it = s.opened.find(name); it != s.opened.end()) return &it->second;
    QImage image = take(name);
    if (image.isNull()) return nullptr;
    auto [it, inserted] = s.opened.emplace(knownName(name), std::move(image));
    return &it->second;
}

const QImage* borrow(std::string_view name) {
    Store& s = store();
    if (auto it = s.opened.find(name); it != s.opened.end()) return &it->second;
    if (auto it = s.borrowed.find(name); it != s.borrowed.end()) return &it->second;
    QImage image = take(name);
    if (image.isNull()) return nullptr;
    if (s.borrowed.empty() && s.borrowedFiles.empty())
        QTimer::singleShot(0, QCoreApplication::instance(), letGoOfBorrowed);
    auto [it, inserted] = s.borrowed.emplace(knownName(name), std::move(image));
    return &it->second;
}

const QImage* borrowFile(const QString& file) {
    Store& s = store();
    if (auto it = s.borrowedFiles.find(file); it != s.borrowedFiles.end()) return &it->second;
    QImage image;
    if (auto it = s.pendingFiles.find(file); it != s.pendingFiles.end()) {
        image = it->second.get();
        s.pendingFiles.erase(it);
    } else {
        const QString path = folder() + file;
        if (!QFile::exists(path)) return nullptr;
        image = read(path, s.abandoned);
    }
    if (image.isNull()) return nullptr;
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    if (s.borrowed.empty() && s.borrowedFiles.empty())
        QTimer::singleShot(0, QCoreApplication::instance(), letGoOfBorrowed);
    auto [it, inserted] = s.borrowedFiles.emplace(file, std::move(image));
    return &it->second;
}

const QImage* scaled(std::string_view name, QSize size) {
    Store& s = store();
    if (auto it = s.scaled.find(name); it != s.scaled.end() && it->second.size() == size) return &it->second;
    QImage copy = known(name) ? readPrescaled(name, size) : QImage();
    if (copy.isNull()) {
        const QImage* whole = borrow(name);
        if (!whole) return nullptr;
        copy = SmoothScale::scaled(*whole, size);
    }
    auto [it, inserted] = s.scaled.insert_or_assign(knownName(name), std::move(copy));
    return &it->second;
}

QString prescaledFile(std::string_view name, QSize size, std::string_view part) {
    QString file = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    if (!part.empty()) file += '-' + QString::fromUtf8(part.data(), static_cast<qsizetype>(part.size()));
    return file + QStringLiteral("-%1x%2.png").arg(size.width()).arg(size.height());
}

void abandonPreload() {
    Store& s = store();
    s.abandoned = true;
    s.pending.clear(); // each read gives up at its next step
    s.pendingScaled.clear();
    s.pendingFiles.clear();
    s.abandoned = false;
}

QString folder() {
    const Store& s = store();
    return s.folder ? *s.folder : QStringLiteral(":/assets/");
}

void setFolder(const QString& path) {
    Store& s = store();
    s.folder = path.endsWith('/') ? path : path + '/';
    s.pending.clear(); // waits for reads still running; their pictures are of the former folder
    s.pendingScaled.clear();
    s.pendingFiles.clear();
    s.opened.clear();
    s.scaled.clear();
    s.borrowed.clear();
    s.borrowedFiles.clear();
    s.reported.clear();
    s.unreported.clear();
    ++s.generation;
}

int generation() {
    return store().generation;
}

} // namespace FacePictures
