#pragma once

// What the design surface needs of the document it belongs to: the design-time actor, the
// script text shown in its script pane, the way its designer messages travel down to the
// design-time actor, and the tool bar that mirrors its settings. The UI document implements it.

#include <jex/base.h>
#include <jex/types/symbol.h>

#include <QString>

#include <any>
#include <unordered_map>

class QObject;

namespace jex {

class ICodeEditor;
class RootWidget;

class DesignWidgetHost {
public:
    using Message = std::unordered_map<symbol_t, std::any>;

    virtual ~DesignWidgetHost() = default;

    // The document as a Qt object: the surface guards it and forgets it when it is destroyed.
    virtual QObject* designHostObject() = 0;
    // The design-time actor's root widget; null while no actor is attached.
    virtual RootWidget* designRootWidget() const = 0;
    // The document's file; empty for a new document.
    virtual QString designFilePath() const = 0;
    // False while the surface is detached from its document (the script pane is not written then).
    virtual bool isDesignAttached() const = 0;
    // The script pane's text, and the text the design-time actor was last built from.
    virtual QString designScriptText() const = 0;
    virtual QString designBuiltScript() const = 0;
    // The script pane's code editor, whose undo history holds the design's changes; null without one.
    virtual ICodeEditor* designCodeEditor() const = 0;
    // The editor's text becomes the built script (after an undo or redo in the editor).
    virtual void captureDesignEditorText() = 0;
    // Puts the text regenerated from the script model into the script pane and takes it as
    // the built script.
    virtual void setDesignScriptText(const QString& text) = 0;
    // A designer message from the surface down to the design-time actor ("command" included).
    virtual void sendDesignDownStreamMessage(Message&& message) = 0;
    // The tool bar's switches follow the surface; unless initializing, "saveDesignConfig" follows.
    virtual void syncDesignConfig(bool initializing) = 0;
    // The tool bar re-reads the selection information.
    virtual void updateDesignToolBar() = 0;
};

} // namespace jex
