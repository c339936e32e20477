#pragma once

// Pictures decoded once per source: the image fields of many rows that show the same bytes
// share one decoded pixmap instead of decoding the bytes a row.

#include <jexrt/runtime/actor_context.h>

#include <QPixmap>

namespace jex::objects::printing {

// The picture a value gives, as an image field takes it: an Image's own pixmap, else the
// decoded bytes of the source (a URL, a readable, an XML document), from the cache when the
// same bytes were decoded before. Throws as "loadImage" does.
QPixmap decodedPicture(ActorContext& context, Variant&& value);

} // namespace jex::objects::printing
