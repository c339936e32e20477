#pragma once

// For tests of a main window's tabs: its two tab groups and the actors their pages hold.

#include <jexrt/runtime/actor_address.h>
#include <jexrt/widgets/actor_holder.h>
#include <jexrt/widgets/main_window.h>
#include <jexrt/widgets/tab_area.h>

#include <QTabWidget>

#include <vector>

namespace jex::test {

inline QTabWidget* tabGroup(const MainWindow& window, int index) {
    return qobject_cast<QTabWidget*>(window.findChild<QJEXSplitter*>()->widget(index));
}

// The actors of the pages in both groups, in tab order.
inline std::vector<ActorAddress> tabActors(const MainWindow& window) {
    std::vector<ActorAddress> actors;
    for (int g = 0; g < 2; ++g)
        for (int i = 0; i < tabGroup(window, g)->count(); ++i)
            if (auto* holder = dynamic_cast<IActorHolder*>(tabGroup(window, g)->widget(i)))
                actors.push_back(holder->actorAddress());
    return actors;
}

} // namespace jex::test
