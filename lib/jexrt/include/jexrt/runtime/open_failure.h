#pragma once

// What a user is told when an address could not be opened: what happened, in words, with the
// address, and the error's catalogue text after it for whoever looks further:
//   "Could not open http://host/x.jex: the server answered 404 (not found). SYS-50:1 ..."
// The words come from what the failure records (a status, a transport error, a note of the
// place that refused the resource), else from the kind of error.

#include <jex/types/exception.h>

#include <QString>
#include <QUrl>

namespace jex::open_failure {

// Notes on the failure what happened, in words, where the place that throws knows better than
// the error's kind ("it is no script (a directory listing)"). A note already there stays.
void note(jex_exception& failure, const QString& words);

// Notes on the failure of a resource that the address needed (an archive imported before its
// script) which resource it was, before the words of what happened to it:
//   "its import http://host/lib.vesk failed: the server answered 404 (not found)".
void noteOf(jex_exception& failure, const QString& resource);

// Notes on a failure that ended the run of a script that was opened, the start script's or an
// import's, that the script stopped with an error: a status, a transport error, a size limit
// or a compile error it carries is that of a resource the script asked for, not of the
// address that was opened. A note that names that resource (noteOf) stays.
void noteRun(jex_exception& failure);

// The words for the failure: its note, else its status or transport error, else its kind.
QString words(const jex_exception& failure);

// "Could not open ADDRESS: WORDS. CATALOGUE TEXT", a local file's address as its path; for the
// failure of a run (noteRun) "ADDRESS: WORDS. CATALOGUE TEXT", since the script did open.
QString text(const QUrl& address, const jex_exception& failure);

} // namespace jex::open_failure
