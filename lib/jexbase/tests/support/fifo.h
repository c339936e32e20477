#pragma once

// A FIFO in a folder of the test, with a thread that keeps opening and closing both its ends
// until the FIFO is dropped: code that opens it (wrongly) is let through, reading an empty
// file or writing into nothing, so that a test sees the mistake instead of waiting for ever.

#include <QDir>
#include <QFile>
#include <QString>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jex::test {

class Fifo {
public:
    explicit Fifo(const QString& path) : mPath(QFile::encodeName(path)) {
        made = ::mkfifo(mPath.constData(), 0600) == 0;
        mWriter = std::thread([this] {
            while (!mDone.load()) {
                for (const int end : {O_WRONLY, O_RDONLY}) {
                    const int fd = ::open(mPath.constData(), end | O_NONBLOCK);
                    if (fd >= 0)
                        ::close(fd);
                }
                std::this_thread::yield();
            }
        });
    }
    Fifo(const Fifo&) = delete;
    Fifo& operator=(const Fifo&) = delete;
    ~Fifo() {
        mDone.store(true);
        mWriter.join();
    }

    bool made = false;

private:
    QByteArray mPath;
    std::atomic<bool> mDone{false};
    std::thread mWriter;
};

} // namespace jex::test
