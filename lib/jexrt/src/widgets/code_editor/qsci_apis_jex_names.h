#pragma once

// Names and outline helpers shared by the completion source's sources.

#include <QDomElement>
#include <QString>

namespace jex {

// The class of the outline root, the super class of a script class without one, and the
// class whose static methods are the global functions.
inline const QString kRootClass = QStringLiteral("JEX::Common::UI::Root");
inline const QString kObjectClass = QStringLiteral("JEX::Common::Core::Object");
inline const QString kFunctionsClass = QStringLiteral("JEX::Common::Core::Functions");

// The word without its subscripts ("items[2]" is "items").
QString withoutSubscripts(const QString& word);
// The element's "name", lower-cased.
QString lowerName(const QDomElement& element);
// The first direct child of a tag whose lower-cased name is name.
QDomElement firstNamedChild(const QDomElement& parent, const QString& tag, const QString& name);

} // namespace jex
