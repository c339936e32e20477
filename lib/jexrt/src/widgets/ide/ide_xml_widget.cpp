#include <jexrt/widgets/ide_xml_widget.h>

#include "../designer_message.h"

#include <jexrt/widgets/xml_pane.h>

#include <utility>

namespace jex {

using designer_message::operator""_key;

IdeXmlWidget::IdeXmlWidget(AppContext& context, QWidget* parent) : IdeEditWidget(context, parent) {}

IdeXmlWidget::~IdeXmlWidget() = default;

XmlPane* IdeXmlWidget::xmlPane() const {
    return qobject_cast<XmlPane*>(editPane());
}

void IdeXmlWidget::initialize() {
    IdeEditWidget::initialize();
    mHost.create(this);
}

EditPane* IdeXmlWidget::createPane() {
    return new XmlPane(this, nullptr);
}

QString IdeXmlWidget::getFileFilterString() const {
    return tr("Resource File (*.xml)");
}

QString IdeXmlWidget::getDefaultFileExtension() const {
    return QStringLiteral(".xml");
}

void IdeXmlWidget::sendDownStreamMessage(const string_t& command, std::unordered_map<symbol_t, std::any>&& message) {
    mHost.send(appContext(), command, std::move(message));
}

void IdeXmlWidget::newFile(const symbol_t& id, const QString& projectId, const QString& projectName,
                           const QString& name, const QString& script) {
    IdeEditWidget::newFile(id, projectId, projectName, name, script);
    if (XmlPane* pane = xmlPane()) {
        pane->setXmlText(script);
        pane->xmlManager().parse();
    }
}

bool IdeXmlWidget::open(const symbol_t& id, const QString& projectId, const QString& path,
                        const QString& projectName, const QString& name) {
    if (!IdeEditWidget::open(id, projectId, path, projectName, name))
        return false;
    if (XmlPane* pane = xmlPane()) {
        pane->takeXmlFromEditor();
        pane->xmlManager().parse();
    }
    return true;
}

bool IdeXmlWidget::save(bool force) {
    if (!IdeEditWidget::save(force))
        return false;
    if (XmlPane* pane = xmlPane()) {
        pane->takeXmlFromEditor();
        pane->xmlManager().parse();
    }
    sendDownStreamMessage(string_t(u"rebuild"), {{u"id"_key, getId()}});
    return true;
}

bool IdeXmlWidget::onUpStreamMessageReceived(const std::unordered_map<symbol_t, std::any>& message) {
    XmlPane* pane = xmlPane();
    if (!pane)
        return false;
    return pane->setInterContextMessage(message) || IdeEditWidget::onUpStreamMessageReceived(message);
}

} // namespace jex
