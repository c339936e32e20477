#pragma once

// A booted actor for the format tests: its locale (and so its era calendar) is the one given,
// and its context is the one `SpreadFormatter::format` is called with. The library serves
// window actors, so the program is a widget application (the colour palette reads the
// application's colours), made before the context world.

#include "widgets_app_support.h"

#include "context_support.h"
#include "spread_test_support.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_context.h>

#include <QLocale>

namespace jex::test {

inline const auto* const kFormatWidgetsApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);
inline const auto* const kFormatContextWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

class FormatterActor {
public:
    explicit FormatterActor(const QLocale& locale)
        : mPrevious(swapDefaultLocale(locale)), mScope(mActor.context().enter()) {
        // The locale manager, made by the set-up, copies the default.
        mActor.context().setup();
        swapDefaultLocale(mPrevious);
    }
    const ActorContext& context() { return mActor.context(); }

private:
    static QLocale swapDefaultLocale(const QLocale& locale) {
        const QLocale previous = ContextWorld::app().defaultLocale();
        ContextWorld::app().setDefaultLocale(locale);
        return previous;
    }

    QLocale mPrevious;
    ShellActor mActor;
    ActorContextScope mScope;
};

} // namespace jex::test
