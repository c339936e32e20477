#include "this_machine.h"

#include <jexrt/runtime/this_machine.h>

#include <QHostAddress>

namespace jex::loader::this_machine {

bool holds(const QString& host) {
    return jex::this_machine::isItsName(host) || QHostAddress(host).isLoopback();
}

} // namespace jex::loader::this_machine
