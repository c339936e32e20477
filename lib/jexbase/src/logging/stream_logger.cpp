#include <jex/logging/loggers.h>

#include <QFileInfo>

#include "logging/debugger.h"

namespace jex {

StreamLogger::StreamLogger(QIODevice& device, bool format, LogFilter filter)
    : stream(&device), format(format), filter(std::move(filter)) {}

StreamLogger::StreamLogger(const QString& path, bool format, LogFilter filter, Opening opening)
    : file(std::make_unique<QFile>(path)), pending(opening == Opening::OnFirstLine), format(format),
      filter(std::move(filter)) {
    if (!pending)
        openFile();
}

StreamLogger::~StreamLogger() = default;

bool StreamLogger::openFile() {
    pending = false;
    const bool opened = file->open(QIODevice::WriteOnly);
    stream.setDevice(file.get());
    return opened;
}

bool StreamLogger::valid() const {
    if (!file)
        return false;
    if (pending) {
        const QFileInfo folder(QFileInfo(file->fileName()).absolutePath());
        return folder.isDir() && folder.isWritable();
    }
    return file->isWritable();
}

bool StreamLogger::isWritable(LogLevel level, LogType type) const {
    return !filter || filter(level, type);
}

bool StreamLogger::canOutputCriticalLog() const {
    return true;
}

void StreamLogger::flush() {
    // Every write flushes already.
}

void StreamLogger::write(std::chrono::steady_clock::time_point time, LogLevel level, LogType type,
                         const QString& text, const std::vector<void*>* stack) {
    if (pending && !openFile())
        return;
    // A device that is not open would make Qt warn on every line; a sink that routes Qt
    // messages into the log would then feed on itself.
    const QIODevice* device = stream.device();
    if (!device || !device->isWritable())
        return;
    if (format) {
        Log::format_default(stream, time, level, type, text, stack, false);
        ends(stream);
    } else {
        detail::printLogText(stream, text);
        ends(stream);
        detail::printLogStack(stream, stack);
    }
    stream.flush();
}

} // namespace jex
