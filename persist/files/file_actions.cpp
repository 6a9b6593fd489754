#include "persist/files/file_actions.h"

#include "face/gui_vars.h"
#include "ground/globals.h"
#include "ground/ports.h"
#include "persist/files/file_chooser.h"
#include "persist/files/stored_file.h"
#include "persist/format/file_limits.h"
#include "persist/format/memory_file.h"
#include "persist/format/settings_file.h"
#include "persist/format/state_file.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace File_Actions {

namespace {

const QString kSettingsName = QStringLiteral("Settings.txt");
const QString kMemoryName = QStringLiteral("Memory.txt");

// What the quit may do with a start-up file. Only a file this run has read (or found missing) is replaced:
// one whose reading has not happened, or that could not be copied aside, keeps the user's bytes.
enum class AtQuit { LeaveAlone, Replace, KeepAndReport };
AtQuit settingsAtQuit = AtQuit::LeaveAlone;
AtQuit memoryAtQuit = AtQuit::LeaveAlone;

// False when the data folder could not be made or read at start-up: nothing is read from it or written
// into it for the rest of the run.
bool folderUsable = true;

// False when another run may write into the data folder at the same time.
bool ownsFolder = true;

void message(const QString& text) {
    Ports::host().messageBox(text.toStdString());
}

QString folder() {
    return QString::fromStdString(Gui_Vars::AppFolder);
}

QString inFolder(const QString& name) {
    return QDir(folder()).filePath(name);
}

QString fileName(const QString& path) {
    return QFileInfo(path).fileName();
}

/// Copies a file the quit would replace although the run could not use all of it; the sentence that says
/// where it went, and whether the quit may replace the file.
std::pair<QString, AtQuit> keepAside(const QString& path) {
    const StoredFile::KeptCopy kept = StoredFile::keepDatedCopy(path, QStringLiteral("bad"));
    if (kept.ok) return {QStringLiteral("It was kept as '%1'").arg(kept.name), AtQuit::Replace};
    return {QStringLiteral("It could not be copied (%1) and will not be replaced at quit").arg(kept.reason),
            AtQuit::KeepAndReport};
}

/// Reads one start-up file and hands its text to apply. A bad file, or one with entries the reader had to
/// ignore, is copied aside byte for byte and reported once. The quit may replace the file only once this
/// has run to its end, its message included.
void readStartupFile(const QString& name, qint64 cap, JsonForm::ReadReport (*apply)(std::string_view),
                     const QString& fallback, AtQuit& atQuit) {
    atQuit = AtQuit::LeaveAlone;
    if (!folderUsable) return;
    const QString path = inFolder(name);
    const StoredFile::ReadResult file = StoredFile::read(path, cap);
    if (file.status == StoredFile::ReadResult::Missing) {
        atQuit = AtQuit::Replace;
        return;
    }
    QString reason = file.reason;
    if (file.status == StoredFile::ReadResult::Read) {
        const JsonForm::ReadReport report =
            apply(std::string_view(file.bytes.constData(), file.bytes.size()));
        // The quit waiting is served before the next step; the file stays as it is.
        if (report.stopped) return;
        if (report.parsed) {
            if (report.ignored == 0) {
                atQuit = AtQuit::Replace;
                return;
            }
            // The quit writes only what was used: without a copy the ignored entries would be gone.
            const auto [kept, then] = keepAside(path);
            message(QStringLiteral("Some entries of '%1' could not be used and were ignored: %2.\n\n%3.")
                        .arg(name, QString::fromStdString(report.ignoredList()), kept));
            atQuit = then;
            return;
        }
        reason = QString::fromStdString(report.reason);
    }
    const auto [kept, then] = keepAside(path);
    message(QStringLiteral("'%1' could not be read: %2.\n\n%3; %4.").arg(name, reason, kept, fallback));
    atQuit = then;
}

/// Writes one file of the quit as atQuit allows; the failure the quit reports, with its reason, or nothing.
std::optional<QString> writeAtQuit(const QString& name, const std::string& text, AtQuit atQuit,
                                   const char* failure) {
    if (atQuit == AtQuit::LeaveAlone) return std::nullopt;
    if (atQuit == AtQuit::KeepAndReport)
        return QStringLiteral("%1 (it could not be copied aside at the start)").arg(failure);
    // The folder may have been removed while the calculator ran.
    QDir().mkpath(folder());
    const StoredFile::WriteResult written =
        StoredFile::write(inFolder(name), QByteArray::fromStdString(text));
    if (written.ok) return std::nullopt;
    return QuitFailure(failure, written.reason);
}

} // namespace

QString DataFolderPath() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(base).filePath(QStringLiteral("OrvaneSoftware/") +
                               QString::fromStdString(Global_Variables::appName));
}

void FindDataFolder() {
    // A new run: neither start-up file has been read yet.
    settingsAtQuit = AtQuit::LeaveAlone;
    memoryAtQuit = AtQuit::LeaveAlone;
    const QString path = DataFolderPath();
    QDir().mkpath(path);
    Gui_Vars::AppFolder = path.toStdString();
    const QFileInfo info(path);
    QString reason;
    if (!info.exists())
        reason = QStringLiteral("it could not be created");
    else if (!info.isDir())
        reason = QStringLiteral("it is not a folder");
    else if (!info.isReadable() || !info.isExecutable())
        reason = QStringLiteral("it cannot be read");
    folderUsable = reason.isEmpty();
    if (!folderUsable) {
        message(
            QStringLiteral("The data folder '%1' could not be used: %2.\n\nThe calculator starts with the "
                           "factory settings, a cleared memory and an empty tape, and nothing is saved there "
                           "at quit.")
                .arg(QDir::toNativeSeparators(path), reason));
        return;
    }
    RemoveLeftovers();
}

void RemoveLeftovers() {
    // Another run's write may be under way in a folder this run does not own.
    if (!folderUsable || !ownsFolder) return;
    StoredFile::removeLeftovers(folder(), {kSettingsName, kMemoryName, QString::fromLatin1(kTapeFileName)});
}

QString QuitFailure(const char* text, const QString& reason) {
    return reason.isEmpty() ? QString::fromUtf8(text) : QStringLiteral("%1 (%2)").arg(text, reason);
}

void SetOwnsDataFolder(bool owns) {
    ownsFolder = owns;
}

bool DataFolderUsable() {
    return folderUsable;
}

void ReadSettings() {
    readStartupFile(kSettingsName, FileLimits::kSettingsFileCap, SettingsFile::ApplySettingsText,
                    QStringLiteral("the factory settings are used"), settingsAtQuit);
}

void ReadMemory() {
    readStartupFile(kMemoryName, FileLimits::kStateFileCap, StateFile::ApplyStateText,
                    QStringLiteral("the calculator starts with a cleared memory"), memoryAtQuit);
}

QStringList SaveAtQuit() {
    QStringList failures;
    // Each text is built in full before its file is touched, and every file is tried before any failure is
    // reported, so that no message holds up a later write.
    if (auto f = writeAtQuit(kSettingsName, SettingsFile::SettingsText(), settingsAtQuit,
                             "Error Saving 'Settings'"))
        failures << *f;
    if (auto f = writeAtQuit(kMemoryName, StateFile::StateText(), memoryAtQuit, "Error Saving 'Memory'"))
        failures << *f;
    return failures;
}

std::optional<JsonForm::Json> FileLoad(const Ftypes::FileType& type, const JsonForm::Shape* shape,
                                       JsonForm::ReadReport* reading) {
    const std::optional<QString> path = fileChooser().openPath(type);
    if (!path) return std::nullopt;
    const StoredFile::ReadResult file = StoredFile::read(*path, FileLimits::kStateFileCap);
    QString reason = file.reason;
    if (file.status == StoredFile::ReadResult::Missing) reason = QStringLiteral("it does not exist");
    if (file.status == StoredFile::ReadResult::Read) {
        const std::string_view text(file.bytes.constData(), static_cast<size_t>(file.bytes.size()));
        JsonForm::ReadReport report;
        std::optional<JsonForm::Json> doc;
        if (shape) {
            doc = JsonForm::parseShaped(text, *shape, false, report);
        } else {
            JsonForm::ParseError error;
            doc = JsonForm::parseObject(text, false, &error);
            report.reason = error.reason;
        }
        if (doc) {
            if (reading) *reading = std::move(report);
            return doc;
        }
        // A quit waits: nothing to say, it ends the run.
        if (report.stopped) return std::nullopt;
        reason = QString::fromStdString(report.reason);
    }
    message(QStringLiteral("Can't open the file '%1': %2.").arg(fileName(*path), reason));
    return std::nullopt;
}

SaveOutcome FileSave(const Ftypes::FileType& type, const QString& suggested, const JsonForm::Json& doc) {
    const std::optional<QString> path = fileChooser().savePath(type, suggested);
    // The user chose not to save: nothing failed, so nothing is reported.
    if (!path) return SaveOutcome::Cancelled;
    const StoredFile::WriteResult written =
        StoredFile::write(*path, QByteArray::fromStdString(JsonForm::dump(doc)));
    if (written.ok) return SaveOutcome::Written;
    message(QStringLiteral("Can't save the file '%1': %2.").arg(fileName(*path), written.reason));
    return SaveOutcome::Failed;
}

void MemoryLoad() {
    // Only the members a memory file has are kept: a file of many others costs little and loses nothing.
    JsonForm::ReadReport reading;
    const std::optional<JsonForm::Json> doc = FileLoad(Ftypes::MemType(), &MemoryFile::shape(), &reading);
    if (!doc) return;
    const MemoryFile::LoadResult result = MemoryFile::Load(*doc, &reading);
    if (result.status == MemoryFile::LoadStatus::Malformed)
        message(QStringLiteral("The memory file was not loaded: %1.\n\nNothing was changed.")
                    .arg(QString::fromStdString(result.reason)));
    else if (result.status == MemoryFile::LoadStatus::Loaded && result.ignored > 0)
        message(QString::fromStdString(MemoryFile::IgnoredWarning(result)));
}

} // namespace File_Actions
