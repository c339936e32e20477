#pragma once

// The IDE's document for a project's class file: a script document whose build also mirrors
// the file's declarations (namespaces and packages, classes, functions, methods, properties,
// constants) as a tree of the IDE library's virtual objects under the root of the design-time
// actor, so that the class view shows them. Its scope paths go to the IDE core without the
// root prefix. GUI thread only.

#include <jexrt/widgets/ide_script_widget.h>

namespace jex {

class IdeClassWidget : public IdeScriptWidget {
    Q_OBJECT

public:
    IdeClassWidget(AppContext& context, QWidget* parent);
    ~IdeClassWidget() override;

public slots:
    void onCurrentScopeChanged(const QString& path) override;

protected:
    // The tree of virtual objects under the new design-time actor's root; a parse error or a
    // class name that no namespace of the file knows fails the build, with the error logged.
    bool completeBuild(ActorContext& context, const QString& text, const QUrl& url) override;

private:
    // False, with nothing built, when the parser stops or the text declares more than one
    // namespace or package at its top level. Parse errors and unknown class names raise.
    bool buildVirtualClassTree(ActorContext& context, const QString& text, const QUrl& url);
};

} // namespace jex
