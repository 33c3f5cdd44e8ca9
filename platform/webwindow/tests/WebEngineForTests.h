#pragma once

#include "platform/webwindow/WebEngineSetup.h"
#include "platform/webwindow/tests/LocalHelpSite.h"

#include <QtWebEngineQuick/qtwebenginequickglobal.h>

namespace tanvex::platform::webwindow::testing {

// Sets Qt WebEngine up as the program does (the sandbox off for root only), with the test
// authority trusted, before the test main makes its application (a test that links the engine
// calls it from a global initializer). False when the authority could not be made.
inline bool prepareWebEngineForTests()
{
    const bool trusted = !useTestAuthority().isEmpty();
    prepareWebEngine();
    QtWebEngineQuick::initialize();
    return trusted;
}

} // namespace tanvex::platform::webwindow::testing
