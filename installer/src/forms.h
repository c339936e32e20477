#pragma once

// The forms of the first package, built with the object names its scripts use: the page of
// the installation mode, the choice of the target user on the target folder page, and the
// page that chooses which product opens jex files.

#include <QString>
#include <QWidget>

namespace norvane::installer {

// The form of this name; null for a name no package carries.
QWidget* makeForm(const QString& name);
// The title and the subtitle a page built from the form shows.
QString formTitle(const QString& name);
QString formSubTitle(const QString& name);

} // namespace norvane::installer
