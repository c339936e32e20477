#pragma once

// A probe registered as the IDE's core (service "Quillon.core", port "message") on the main
// looper: the designer messages it is sent, as "command" followed by the texts and numbers of
// the entries asked for. Only the value types of the designer message format are read: the IDE
// actor's conversion leaves any other out of the script's map.

#include "actor_support.h"

#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_manager.h>

#include <jex/types/parcel.h>

#include <QStringList>

#include <any>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace jex::test {

class IdeCoreProbe {
public:
    // The entries after the command that a message's line shows, where present.
    explicit IdeCoreProbe(std::vector<const char16_t*> shownKeys) : mShownKeys(std::move(shownKeys)) {}

    bool start() {
        mCore = std::make_shared<ProbeActor>(AppContext::mainLooper(), mJournal);
        mCore->inspect = [this](Parcel& parcel) {
            if (parcel.header() == Actor::PH_RT_OnDesignerDownStreamMessage)
                messages << line(parcel.read<std::unordered_map<symbol_t, std::any>>());
        };
        ActorManager& actors = ContextWorld::app().actorManager();
        actors.startActor(mCore);
        pumpUntil([this] { return mCore->state() == ActorState::Running; });
        return actors.setServiceId(mCore->address(), symbol_t(string_t(u"Quillon.core")), symbol_t(string_t(u"message")));
    }
    void stop() {
        mCore->stop();
        pumpUntil([this] { return mJournal->count("finishing") > 0; });
    }
    // The messages once `count` have come (or the wait is over).
    QStringList received(int count) {
        pumpUntil([this, count] { return messages.size() >= count; });
        QCoreApplication::processEvents();
        return messages;
    }

    QStringList messages;

private:
    QString line(const std::unordered_map<symbol_t, std::any>& message) const {
        auto shown = [&message](const char16_t* key) {
            const auto found = message.find(symbol_t(string_t(key)));
            if (found == message.end())
                return QString();
            if (const auto* text = std::any_cast<string_t>(&found->second))
                return QLatin1Char(' ') + text->q_str();
            if (const auto* number = std::any_cast<std::int64_t>(&found->second))
                return QLatin1Char(' ') + QString::number(*number);
            return QStringLiteral(" ?");
        };
        QString made = shown(u"command").mid(1);
        for (const char16_t* key : mShownKeys)
            made += shown(key);
        return made;
    }

    std::vector<const char16_t*> mShownKeys;
    std::shared_ptr<Journal> mJournal = std::make_shared<Journal>();
    std::shared_ptr<ProbeActor> mCore;
};

} // namespace jex::test
