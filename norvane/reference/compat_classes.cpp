#include "compat_classes.h"

#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/widgets/base_widget.h>

#include <jex/types/exception.h>

#include <QFileInfo>
#include <QPointer>
#include <QUrl>

#include <memory>

namespace norvane::reference {

struct CompatActor::World {
    jex::AppContext app;
    QPointer<jex::BaseWidget> tab;
    std::shared_ptr<jex::Actor> actor;

    ~World() {
        actor.reset();
        app.actorManager().shutdown();
        delete tab.data();
        app.dispose();
    }
};

CompatActor::CompatActor(QString& error) : mWorld(std::make_unique<World>()) {
    // As the launcher starts an application with -compatNorvaneV, but with no start script:
    // the actor compiles the compatibility archive while it boots.
    jex::Actor::InitParams params;
    params.properties[jex::qname_t::fromString(jex::string_t(u"enableCompatMode"))] = jex::Primitive::True();
    World& world = *mWorld;
    // With no start script to fetch, the outcome comes before makeWindowActor returns.
    auto failure = std::make_shared<QString>();
    const jex::ActorAddress address = world.app.actorManager().makeWindowActor(
        jex::ActorAddress(),
        [&world] {
            world.tab = new jex::BaseWidget();
            return world.tab.data();
        },
        std::move(params), [failure](jex::ActorManager::StartOutcome outcome, const jex::jex_exception* e) {
            if (outcome != jex::ActorManager::StartOutcome::Started)
                *failure = e ? QString::fromUtf8(e->what()) : QStringLiteral("it was stopped");
        });
    if (!failure->isEmpty()) {
        error = QStringLiteral("the compatibility-mode actor did not start: ") + *failure;
        return;
    }
    world.actor = world.app.actorManager().findSameThreadActor(address);
    if (!world.actor)
        error = QStringLiteral("the compatibility-mode actor did not start");
}

CompatActor::~CompatActor() = default;

std::vector<const jex::ClassSpec*> CompatActor::classesBeyond(const std::set<QString>& known) const {
    std::vector<const jex::ClassSpec*> found;
    if (!mWorld->actor)
        return found;
    jex::ActorContext& context = mWorld->actor->context();
    const jex::ActorContextScope scope = context.enter();
    for (const auto& [name, cls] : context.classManager().exportSortedAllClasses()) {
        if (known.count(name.str().q_str()) == 0)
            found.push_back(&cls->spec());
    }
    return found;
}

const QString kCompatArchive = QStringLiteral("jex_compat.vesk");

void addArchiveFacts(QJsonObject& classes, const std::vector<const jex::ClassSpec*>& specs) {
    for (const jex::ClassSpec* spec : specs) {
        const QString name = spec->name().str().q_str();
        if (!classes.contains(name))
            continue;
        QJsonObject cls = classes.value(name).toObject();
        cls.insert(QStringLiteral("archiveFile"), QFileInfo(spec->definedSourceUrl().path()).fileName());
        classes.insert(name, cls);
    }
}

} // namespace norvane::reference
