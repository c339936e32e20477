#pragma once

// The classes that an application of the previous generation meets beyond what the class
// libraries declare: the script classes of the compatibility archive (the standard controls
// and the rest), which the runtime compiles into every compatibility-mode window actor when it
// starts. They are read from such an actor, booted as the launcher boots one for
// -compatNorvaneV, so that the reference describes exactly what those applications get.

#include <QJsonObject>
#include <QString>

#include <memory>
#include <set>
#include <vector>

namespace jex {
class ClassSpec;
}

namespace norvane::reference {

class CompatActor {
public:
    // Boots the actor; the widget application must exist. `error` says why when it failed
    // (the actor then offers no classes).
    explicit CompatActor(QString& error);
    ~CompatActor();
    CompatActor(const CompatActor&) = delete;
    CompatActor& operator=(const CompatActor&) = delete;

    // The declarations of the actor's classes that `known` does not name, by class name; they
    // stay valid while this lives.
    std::vector<const jex::ClassSpec*> classesBeyond(const std::set<QString>& known) const;

private:
    struct World;
    std::unique_ptr<World> mWorld;
};

// The archive that holds the classes, as the class library of their declarations.
extern const QString kCompatArchive;

// Gives each of these classes' declarations the file of the archive that declares it, as
// "archiveFile" ("standard_controls.jex").
void addArchiveFacts(QJsonObject& classes, const std::vector<const jex::ClassSpec*>& specs);

} // namespace norvane::reference
