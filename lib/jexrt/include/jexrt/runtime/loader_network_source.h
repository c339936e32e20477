#pragma once

#include <jexrt/runtime/loader_future.h>

namespace jex::loader {

// One actor's "http" and "https" requests (made by the network module on the loader's first
// network use, on the actor's thread): through the IDE's internal web server first when one
// is set. Destroying it cancels what it still has under way.
class NetworkSource {
public:
    virtual ~NetworkSource() = default;
    virtual Future load(Request&& request) = 0;
};

} // namespace jex::loader
