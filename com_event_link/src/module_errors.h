#pragma once

// The module's error catalogue and its report: the thread's error information gets the
// catalogue's text and the reporting class's ProgID, the caller the HRESULT 0x80040000 + id.

#include <merrow/interfaces.h>

#include <QString>

namespace merrow {

enum MessageId : int {
    kAlreadyStarted = 512,
    kListeningNow = 513,
    kServiceTooLong = 514,
    kServiceInvalid = 515,
    kPortTooLong = 516,
    kPortInvalid = 517,
    kServiceMissing = 518,
    kPortMissing = 519,
    kCannotStart = 521,
    kNoDestination = 524,
    kEventTooLong = 525,
    kEventInvalid = 526,
    kParameterTooLong = 527,
    kProtectedMode = 528,
};

// The catalogue's text; "Unknown Error" for an id it does not hold.
QString messageText(int id);
HRESULT reportError(int id, const QString& progId);

} // namespace merrow
