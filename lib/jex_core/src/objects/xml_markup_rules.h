#pragma once

// The data that no XML text can hold and that no escaping mends, refused before Qt's DOM takes
// it: Qt writes a comment's or an instruction's data as it stands, so a comment holding "--"
// or ending in "-", or an instruction's data holding "?>", would be written as text that the
// document's own parse and every XML reader refuse (minidom refuses to write them); and no text,
// value or data of any kind holds a character that XML does not have (U+0001, U+000B, U+FFFE,
// a lone surrogate), which no reference can stand for either.

#include <QDomNode>
#include <QString>

namespace jex::objects::core::xml {

// Whether `data` cannot be the data of a node of `kind`; if so one W line names the member
// ("XmlDocument.createComment"), why, and `outcome` ("no node is made").
bool dataRefused(const char* member, QDomNode::NodeType kind, const QString& data, const char* outcome);

} // namespace jex::objects::core::xml
