#pragma once
// One running calculator per data folder: the first start owns the folder through a lock file in it and
// listens on a local socket named after the folder; a later start on the same folder asks the owner to
// bring its window to the front and ends, having read and written nothing.

#include <QString>

#include <functional>
#include <memory>

class QLocalServer;
class QLockFile;

class SingleInstance {
  public:
    enum class Claim {
        Owner,     // the folder is this run's: the calculator starts
        Unguarded, // no lock can be made in the folder (it cannot be written): the calculator starts, and
                   // the data folder's own check finds the folder unusable
        Raised,    // another run owns it and was asked to come to the front
        Refused,   // another run owns it and could not be reached
    };

    /// Nothing is claimed yet.
    SingleInstance();
    /// Gives the folder up: the lock file goes and the socket closes.
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    /// Claims folder (made first when missing). A lock left by a run that ended without giving it up (a crash
    /// or a kill) is taken over. As owner, onRaise is called from the event loop each time a later start asks
    /// for the window. Waiting for another owner's answer ends early once stop() holds.
    Claim claim(const QString& folder, std::function<void()> onRaise, std::function<bool()> stop = {});

    /// The lock file's name in the data folder.
    static QString lockName();
    /// The local socket of the folder: the same for every spelling of the folder's path.
    static QString serverName(const QString& folder);

  private:
    bool askOwnerToRaise(const QString& name, const std::function<bool()>& stop) const;

    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> server_;
};
