#pragma once

#include <jex/types/uuid_id_base.h>

namespace jex {

struct _actor_address_tag_t;
// The address under which an actor receives messages; the null address is "no actor".
using ActorAddress = uuid_id_base_t<_actor_address_tag_t>;

} // namespace jex
