#pragma once

// Pins the locale that actor contexts copy from the application when they are made. Put it
// as the first base of a fixture so that it runs before the fixture makes its actor.

#include "context_support.h"

#include <jexrt/runtime/app_context.h>

#include <QLocale>

namespace jex::test {

struct DefaultLocale {
    explicit DefaultLocale(const QLocale& locale) { ContextWorld::app().setDefaultLocale(locale); }
};

} // namespace jex::test
