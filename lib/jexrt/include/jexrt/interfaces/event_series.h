#pragma once

// One event raised by native code from one object many times in a row, such as a
// recalculation's "Change" for each changed cell: whether anything would see it is asked once
// for the series, and each event takes its arguments without an argument map. Each send is
// the one IJEXObject::sendEvent makes (queued in compatibility mode).

#include <jexrt/interfaces/interface.h>

#include <initializer_list>
#include <utility>

namespace jex {

class EventSeries {
public:
    using Argument = std::pair<const symbol_t&, Variant>;

    EventSeries(const IJEXObject::LocalReference& from, const symbol_t& eventName);

    // False when no send would reach a handler, hook or log: nothing runs between sends that
    // nothing hears, so none of the series would; its events are then not made.
    bool heard() const { return mHeard; }
    // The sender is asked again each time: a handler of an earlier event may have unlinked it.
    IJEXObject::EventResult send(std::initializer_list<Argument> arguments) const;

private:
    IJEXObject::LocalReference mFrom;
    symbol_t mEventName;
    EventModel mModel;
    bool mHeard;
};

} // namespace jex
