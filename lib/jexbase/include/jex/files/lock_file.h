#pragma once

// Locks between processes kept in files, and the files such locks leave when their holder is
// killed. A lock is held by a lock on the open file (flock), which the kernel lets go when the
// process ends, however it ends: a file whose lock nobody holds is no one's, whatever it says.
// The file's text names its holder as QLockFile writes it (process number, program, host, one a
// line), so that a QLockFile and a FileLock of the same file keep each other out, and so that
// one who waits can say for whom.
//
// Both make plain files, never through a link: whatever else stands at a lock's path (a folder,
// a link, a pipe, a file this user may not open) is nobody's lock. It is cleared away where
// this user may (an empty folder, a link or a pipe removed, a file of the user's own made
// readable again, another user's file that no process holds removed), and said; where it may
// not be, the lock is refused at once with words that say what stands there and what to do.

#include <QString>
#include <QtGlobal>

#include <functional>

namespace jex::files {

// What a lock file's text says of the process that wrote it: as a clause that follows "(" in a
// sentence, such as "process 4242, which it names, has ended" or "it is empty".
struct LockText {
    qint64 process = 0; // 0 when it names none
    QString said;
};

class FileLock {
public:
    // Refused: something stands at the path that is no lock and may not be cleared away here.
    enum class Attempt { Taken, Held, Failed, Refused };

    explicit FileLock(QString path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock when no process holds it, at once: also from a file that a holder cut off
    // left behind, empty, unreadable or naming a process that has ended.
    Attempt tryLock();
    // Tries again until the lock is taken or `waitMs` have passed.
    Attempt tryLock(int waitMs);
    // Lets go and removes the file.
    void unlock();
    bool isLocked() const { return mHandle >= 0; }

    const QString& path() const { return mPath; }
    // After Held: what the holder's file says of it.
    const LockText& holder() const { return mHolder; }
    // After Taken: what the file said that an earlier holder left without letting go; empty
    // when the file was made now.
    const QString& leftBehind() const { return mLeftBehind; }
    // What stood at the path that was no lock and was cleared away, as a clause such as "it
    // was an empty folder"; empty when nothing was.
    const QString& cleared() const { return mCleared; }
    // After Failed: why the file cannot be locked. After Refused: what stands at the path and
    // what to do, as a clause such as "it is a folder that holds files, which is never removed
    // here: move it away or remove it, then try again".
    const QString& failure() const { return mFailure; }

private:
    QString mPath;
    int mHandle = -1;
    LockText mHolder;
    QString mLeftBehind;
    QString mCleared;
    QString mFailure;
};

// The file of a QLockFile (such as QSettings' lock of the file it writes) that its holder left
// when it was killed, and what became of it.
struct LeftLock {
    enum State {
        None,      // no file: nothing to do
        Held,      // a running process holds it: the QLockFile waits for it
        TakenOver, // no process held it: it is removed, so the next QLockFile takes the lock at once
        Refused    // what stands there may not be cleared away here: a QLockFile would wait for ever
    } state = None;
    // What the file said (Held, TakenOver); after Refused, what stands there and what to do.
    LockText text;
    // What stood at the path that was no lock and was cleared away (see FileLock::cleared).
    QString cleared;
};
// QLockFile judges a file whose text names no running process by its age alone (30 s by
// default): an empty one, left by a writer killed between the file's making and its first
// write, holds up the next writer that long. A file that no process holds the lock of is
// removed here at once, but an empty one in its first half second, whose maker may be about to
// lock it and write into it: the call waits that long at most. What is no lock file at all is
// cleared away or refused, as for FileLock. `leftWith` takes away what else the killed holder
// left, while the lock is this one's and no other writer can begin.
LeftLock takeOverLeftLock(const QString& path, const std::function<void()>& leftWith = {});

} // namespace jex::files
