#pragma once

// The IDE's document for a project's XML resource: the text edited in an XML pane, parsed
// after opening and after each save, and a hidden tab that hosts the document's design-time
// actor, on whose behalf the IDE core learns of each save ("rebuild").

#include <jexrt/widgets/actor_holder.h>
#include <jexrt/widgets/design_time_host.h>
#include <jexrt/widgets/ide_edit_widget.h>

namespace jex {

class XmlPane;

class IdeXmlWidget : public IdeEditWidget, public IActorHolder {
    Q_OBJECT

public:
    IdeXmlWidget(AppContext& context, QWidget* parent);
    ~IdeXmlWidget() override;

    BaseWidget* baseWidget() const { return mHost.baseWidget(); }
    XmlPane* xmlPane() const;
    void sendDownStreamMessage(const string_t& command, std::unordered_map<symbol_t, std::any>&& message);

    ActorAddress actorAddress() const override { return mHost.actorAddress(); }
    void initialize() override;
    EditPane* createPane() override;
    QString getFileFilterString() const override;
    QString getDefaultFileExtension() const override;
    // Parses the saved text and sends "rebuild", also when nothing had to be written.
    bool save(bool force) override;
    void newFile(const symbol_t& id, const QString& projectId, const QString& projectName, const QString& name,
                 const QString& script) override;
    bool open(const symbol_t& id, const QString& projectId, const QString& path, const QString& projectName,
              const QString& name) override;
    bool onUpStreamMessageReceived(const std::unordered_map<symbol_t, std::any>& message) override;

private:
    DesignTimeHost mHost;
};

} // namespace jex
