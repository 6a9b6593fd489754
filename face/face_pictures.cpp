#include "face/face_pictures.h"

#include <QCoreApplication>

#include <algorithm>

#include <array>
#include <map>
#include <optional>

namespace FacePictures {

namespace {

constexpr std::array<std::string_view, 36> kNames{
    "d00",    "d01",    "d02",    "d03",   "d04",   "d05",   "d06",   "d07",     "d08",
    "d09",    "dminus", "dpoint", "dcoma", "cA",    "cB",    "cC",    "cD",      "cE",
    "cP",     "ciu",    "cnu",    "cru",   "cuu",   "ccd",   "cod",   "crd",     "cBlank",
    "DspFrm", "KxNxN",  "KxUxN",  "KxNxF", "KxUxF", "KxNxG", "KxUxG", "buBlack", "buGreen"};

struct Store {
    std::optional<QString> folder;
    std::map<std::string_view, QImage> opened; // only pictures whose file opened
    int generation = 0;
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

} // namespace

const QImage* get(std::string_view name) {
    Store& s = store();
    if (auto it = s.opened.find(name); it != s.opened.end()) return &it->second;
    if (!known(name)) return nullptr;
    QImage image(folder() + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) + ".png");
    if (image.isNull()) return nullptr;
    // The form the painters draw fastest, converted once instead of at every draw.
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    ++s.generation;
    auto [it, inserted] = s.opened.emplace(*std::find(kNames.begin(), kNames.end(), name), std::move(image));
    return &it->second;
}

QString folder() {
    const Store& s = store();
    return s.folder ? *s.folder : QCoreApplication::applicationDirPath() + "/assets/";
}

void setFolder(const QString& path) {
    Store& s = store();
    s.folder = path.endsWith('/') ? path : path + '/';
    s.opened.clear();
    ++s.generation;
}

int generation() {
    return store().generation;
}

} // namespace FacePictures
