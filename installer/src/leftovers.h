#pragma once

// What a run takes away besides its own folder: the installation in another folder that owns
// the user's registrations (the product has one installation per user), and what an earlier run
// that was cut off left in other folders (the installation it was writing, those it was
// replacing, the one it was removing), in whatever state each was left.

#include "removal.h"
#include "run_record.h"

#include <QString>

#include <vector>

namespace norvane::installer {

struct Leftover {
    QString folder;
    FolderRecord record;
    bool removal = false; // a removal was begun: it is finished
};

// What an installation into `target` takes away, after the earlier run's record (when there is
// one): that run's folder, the installations it replaced, and the installation that owns the
// user's registrations now. Only folders that hold a record of this installer.
std::vector<Leftover> replacedBy(const QString& target, const RunRecord* earlier);
// What a removal of `folder` takes away besides it: what the earlier run left, but for an
// installation that run completed, which stays.
std::vector<Leftover> leftBesides(const QString& folder, const RunRecord& earlier);

// What is told before it goes: by an installation that replaces it (`replacing`), or by a
// removal.
QString noticeBefore(const Leftover& leftover, bool replacing);
// Takes it away in the scope; what is told of it then. Empty when a removal of a complete
// installation went as asked. `finished` gets whether it came to its end (see Removed).
QString takeAway(const Leftover& leftover, const Log& log, Scope scope, bool replacing, bool* finished = nullptr);

} // namespace norvane::installer
