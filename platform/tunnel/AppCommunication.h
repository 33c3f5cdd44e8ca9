#pragma once

#include <QString>

#include <functional>

namespace tanvex::platform::tunnel {

// The application's side of the IPC connection: the packet-tunnel helper's text lines (the
// tunnel's log, authentication failures) arrive here, on the thread of the IPCConnection.
class AppCommunication {
public:
    virtual ~AppCommunication() = default;
    // `responseHandler` may be dropped without being called (the helper expects no answer).
    virtual void promptUserWithAboutFlow(const QString& text, std::function<void(bool)> responseHandler) = 0;
};

} // namespace tanvex::platform::tunnel
