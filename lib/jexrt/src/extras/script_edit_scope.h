#pragma once

// One edit of a script model: the outermost edit keeps a copy of the document and, when
// the edited text does not parse any more, puts the copy back, so that a failed edit leaves
// the script as it was.

#include <jexrt/runtime/script_manager.h>

namespace jex {

// Whether the text parses as a script (syntax and folding), without raising.
bool scriptParses(const QString& text, const QUrl& url);

class ScriptManager::EditScope {
public:
    explicit EditScope(ScriptManager& manager);
    ~EditScope();
    EditScope(const EditScope&) = delete;
    EditScope& operator=(const EditScope&) = delete;

    // The result when the edit stands; false or a null element when it was undone.
    bool commit(bool result) { return finish() && result; }
    QDomElement commit(const QDomElement& result) { return finish() ? result : QDomElement(); }

private:
    bool finish();

    ScriptManager& mManager;
    const bool mOuter;
    bool mFinished = false;
    QDomDocument mSaved;
};

} // namespace jex
