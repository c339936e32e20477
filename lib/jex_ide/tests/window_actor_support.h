#pragma once

// A window actor of its own tab running a script file, as the designer runs a document under
// design: started and waited for until it is ready, stopped and waited for until it has left.

#include "actor_support.h"

#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/widgets/base_widget.h>

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <memory>
#include <string>

namespace jex::test {

class WindowActorOfItsOwn {
public:
    // Runs the script; true once `ready` holds for the running actor.
    bool start(const QByteArray& script, std::function<bool(Actor&)> ready) {
        QFile file(mDir.filePath(QStringLiteral("design.jex")));
        if (!mDir.isValid() || !file.open(QIODevice::WriteOnly) || file.write(script) != script.size())
            return false;
        file.close();
        mReady = std::move(ready);
        address = actors().makeWindowActor(ActorAddress(), &mTab, Actor::InitParams(QUrl::fromLocalFile(file.fileName())));
        return !address.isNull() && pumpUntil([this] { return running(); });
    }
    // Stops the actor and waits until it has left.
    bool stop() {
        if (address.isNull() || !actors().findSameThreadActor(address))
            return true;
        actors().unicast(ActorAddress(), address, Parcel(Actor::PH_Actor_Stop));
        return pumpUntil([this] { return !actors().findSameThreadActor(address); });
    }
    ~WindowActorOfItsOwn() { stop(); }

    bool running() const {
        const std::shared_ptr<Actor> actor = actors().findSameThreadActor(address);
        return actor && mReady && mReady(*actor);
    }
    std::string id() const { return address.toString().toStdString(); }
    static ActorManager& actors() { return ContextWorld::app().actorManager(); }

    ActorAddress address;

private:
    QTemporaryDir mDir;
    BaseWidget mTab;
    std::function<bool(Actor&)> mReady;
};

} // namespace jex::test
