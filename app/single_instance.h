#pragma once
// One running calculator per data folder: the first start owns the folder through a lock file in it and
// listens on a local socket named after the folder; a later start on the same folder asks the owner to
// bring its window to the front and ends, having read and written nothing.
//
// A lock file counts only while a live owner holds it: one that answers on the folder's socket, or a live
// process that holds the file's system lock (an owner still starting, or busy). Any other lock file, whatever
// it holds (nothing, garbage, a folder, a link, another process's id, another user's file), is stale and is
// taken over, so that no start is ever refused on the word of the file alone.

#include <QString>

#include <functional>
#include <memory>

class QLockFile;
class QThread;

class SingleInstance {
  public:
    enum class Claim {
        Owner,     // the folder is this run's: the calculator starts
        Unguarded, // no lock can be made in the folder (it cannot be written): the calculator starts, and
                   // the data folder's own check finds the folder unusable
        Raised,    // another run owns it and was asked to come to the front
        Refused,   // another run owns it and could not be reached, or did not give the folder up in time
    };

    /// What a claim tells its caller on the way.
    struct Events {
        /// Ends the waiting for another owner early once it holds (a quit asked meanwhile).
        std::function<bool()> stop;
        /// Called with true once a wait for a quitting (or silent) owner to give the folder up has lasted
        /// a second, and with false when that wait ends.
        std::function<void(bool)> waiting;
        /// Called when a stale lock file cannot be removed (with what the user should do); the claim then
        /// guards the folder with a lock in the user's runtime folder instead.
        std::function<void(const QString&)> stuckLock;
    };

    /// Nothing is claimed yet.
    SingleInstance();
    /// Gives the folder up: the lock file goes and the socket closes.
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    /// Claims folder (made first when missing). A stale lock is taken over; an owner that says it is
    /// quitting, or is alive but does not answer, is waited for up to the longest save, and the folder is
    /// then this run's. As owner, onRaise is called from the event loop each time a later start asks for the
    /// window; the socket is served on a thread of its own, so that an owner busy reading or saving a file
    /// still answers.
    Claim claim(const QString& folder, std::function<void()> onRaise, Events events = {});

    /// Said to later starts from now on: this run is quitting, and they wait for it to give the folder up.
    static void announceQuit();

    /// The lock file's name in the data folder.
    static QString lockName();
    /// The local socket of the folder: the same for every spelling of the folder's path.
    static QString serverName(const QString& folder);
    /// The lock that stands in for the folder's own lock file when that one is stale but cannot be removed.
    static QString runtimeLockPath(const QString& folder);

    /// What the owner answers a later start: its window is coming forward, or it is quitting.
    enum class Answer { Raised, Quitting, Silent, Absent };
    /// Asks the owner on the socket name to come forward; Absent when nobody listens there, Silent when
    /// nobody answers within answerMs.
    static Answer askOwner(const QString& name, int answerMs);

  private:
    bool listen(const QString& name, std::function<void()> onRaise);

    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QThread> server_;
};
