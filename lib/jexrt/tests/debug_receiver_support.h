#pragma once

// A debug receiver with a logged-in IDE that keeps every event it is sent: what the debug
// interface of an actor tells the IDE, without a connection.

#include <jexrt/runtime/debug_receiver.h>

#include <QJsonObject>
#include <QString>

#include <utility>
#include <vector>

namespace jex::test {

class RecordingDebugReceiver final : public DebugReceiver {
public:
    bool listen(int) override { return false; }
    int serverPort() const override { return 0; }
    void setContext(AppContext*) override {}
    string_t loginToken() const override { return string_t(); }
    void endWithSession() override {}
    bool isAvailable() const noexcept override { return true; }
    void postEvent(const symbol_t& event, const QJsonObject& params, const QUuid&) override {
        events.emplace_back(event.str().q_str(), params);
    }
    // Hands out what a test asked in `interrupt`, a pause once.
    DebugInterrupt takeInterrupt(bool paused) override {
        DebugInterrupt taken = interrupt;
        if (paused)
            taken.pause = 0;
        else
            interrupt.pause = 0;
        return taken;
    }
    void forgetSlowRoad(const SlowRoad*) override {}
    bool isWritable(LogLevel, LogType) const override { return false; }
    void write(std::chrono::steady_clock::time_point, LogLevel, LogType, const QString&,
               const std::vector<void*>*) override {}
    void flush() override {}
    bool canOutputCriticalLog() const override { return false; }

    // The params of the last event of the name; empty when none came.
    QJsonObject last(const char* name) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (it->first == QLatin1String(name))
                return it->second;
        }
        return {};
    }
    int count(const char* name) const {
        int n = 0;
        for (const auto& event : events)
            n += event.first == QLatin1String(name) ? 1 : 0;
        return n;
    }

    std::vector<std::pair<QString, QJsonObject>> events;
    DebugInterrupt interrupt;
};

} // namespace jex::test
