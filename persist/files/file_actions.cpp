#include "persist/files/file_actions.h"

#include "engine/face_services.h"
#include "engine/globals.h"
#include "engine/ports.h"
#include "persist/files/file_chooser.h"
#include "persist/files/stored_file.h"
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

// Start-up files that could be neither read nor copied aside: the quit must not overwrite them.
bool keepSettingsFile = false;
bool keepMemoryFile = false;

void message(const QString& text) {
    Ports::host().messageBox(text.toStdString());
}

QString folder() {
    return QString::fromStdString(Global_Variables::AppFolder);
}

QString inFolder(const QString& name) {
    return QDir(folder()).filePath(name);
}

QString fileName(const QString& path) {
    return QFileInfo(path).fileName();
}

/// Reads one start-up file and hands its text to apply; a bad file is copied aside and reported once.
void readStartupFile(const QString& name, qint64 cap, JsonForm::ReadReport (*apply)(std::string_view),
                     const QString& fallback, bool& keepFile) {
    keepFile = false;
    const QString path = inFolder(name);
    const StoredFile::ReadResult file = StoredFile::read(path, cap);
    if (file.status == StoredFile::ReadResult::Missing) return;
    QString reason = file.reason;
    if (file.status == StoredFile::ReadResult::Read) {
        const JsonForm::ReadReport report =
            apply(std::string_view(file.bytes.constData(), file.bytes.size()));
        if (report.parsed) {
            if (report.ignored > 0)
                message(QStringLiteral("Some entries of '%1' could not be used and were ignored.").arg(name));
            return;
        }
        reason = QString::fromStdString(report.reason);
    }
    QString kept;
    if (StoredFile::keepBadCopy(path)) {
        kept = QStringLiteral("It was kept as '%1.bad'").arg(name);
    } else {
        keepFile = true;
        kept = QStringLiteral("It could not be copied and will not be replaced at quit");
    }
    message(QStringLiteral("'%1' could not be read: %2.\n\n%3; %4.").arg(name, reason, kept, fallback));
}

bool writeInFolder(const QString& name, const std::string& text) {
    // The folder may have been removed while the calculator ran.
    QDir().mkpath(folder());
    return StoredFile::write(inFolder(name), QByteArray::fromStdString(text)).ok;
}

} // namespace

QString DataFolderPath() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(base).filePath(QStringLiteral("OrvaneSoftware/") +
                               QString::fromStdString(Global_Variables::appName));
}

void FindDataFolder() {
    const QString path = DataFolderPath();
    QDir().mkpath(path);
    Global_Variables::AppFolder = path.toStdString();
}

void ReadSettings() {
    readStartupFile(kSettingsName, StoredFile::kSettingsCap, SettingsFile::ApplySettingsText,
                    QStringLiteral("the factory settings are used"), keepSettingsFile);
}

void ReadMemory() {
    readStartupFile(kMemoryName, StoredFile::kMemoryCap, StateFile::ApplyStateText,
                    QStringLiteral("the calculator starts with a cleared memory"), keepMemoryFile);
}

void SaveAtQuit() {
    // Each text is built in full before its file is touched.
    const std::string settings = SettingsFile::SettingsText();
    if (keepSettingsFile || !writeInFolder(kSettingsName, settings))
        message(QStringLiteral("Error Saving 'Settings'"));
    const std::string state = StateFile::StateText();
    if (keepMemoryFile || !writeInFolder(kMemoryName, state))
        message(QStringLiteral("Error Saving 'Memory'"));
}

std::optional<JsonForm::Json> FileLoad(const Ftypes::FileType& type) {
    const std::optional<QString> path = fileChooser().openPath(type);
    if (!path) return std::nullopt;
    const StoredFile::ReadResult file = StoredFile::read(*path, StoredFile::kMemoryCap);
    QString reason = file.reason;
    if (file.status == StoredFile::ReadResult::Missing) reason = QStringLiteral("it does not exist");
    if (file.status == StoredFile::ReadResult::Read) {
        JsonForm::ParseError error;
        auto doc =
            JsonForm::parseObject(std::string_view(file.bytes.constData(), file.bytes.size()), false, &error);
        if (doc) return doc;
        reason = QString::fromStdString(error.reason);
    }
    message(QStringLiteral("Can't open the file '%1': %2.").arg(fileName(*path), reason));
    return std::nullopt;
}

SaveOutcome FileSave(const Ftypes::FileType& type, const QString& suggested, const JsonForm::Json& doc) {
    const std::optional<QString> path = fileChooser().savePath(type, suggested);
    if (!path) {
        Global_Variables::SetError("File Error", "Can't save the '" + suggested.toStdString() + "' file");
        Global_Methods::ShowErrorMessage();
        return SaveOutcome::Cancelled;
    }
    const StoredFile::WriteResult written =
        StoredFile::write(*path, QByteArray::fromStdString(JsonForm::dump(doc)));
    if (written.ok) return SaveOutcome::Written;
    message(QStringLiteral("Can't save the file '%1': %2.").arg(fileName(*path), written.reason));
    return SaveOutcome::Failed;
}

void MemoryLoad() {
    const std::optional<JsonForm::Json> doc = FileLoad(Ftypes::MemType());
    if (!doc) return;
    const MemoryFile::LoadResult result = MemoryFile::Load(*doc);
    if (result.status == MemoryFile::LoadStatus::Malformed)
        message(QStringLiteral("The memory file was not loaded: %1.\n\nNothing was changed.")
                    .arg(QString::fromStdString(result.reason)));
    else if (result.ignored > 0)
        message(QStringLiteral("Some entries of the memory file could not be used and were ignored."));
}

} // namespace File_Actions
