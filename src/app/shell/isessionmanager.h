#pragma once
// What the frame needs of the desktop session manager when the session ends:
// leave to ask the user, handing that leave back, and stopping the logout.
// Qt's QSessionManager cannot be made outside a real session, so the frame
// works against this and the program adapts the real one (QtSessionManager).

namespace topicraft::app {

class ISessionManager {
public:
    virtual ~ISessionManager() = default;
    // May block until the session manager lets this program show questions.
    virtual bool allowsInteraction() = 0;
    // Done with the questions allowsInteraction() granted.
    virtual void release() = 0;
    // The session does not end: something would be lost.
    virtual void cancel() = 0;
};

} // namespace topicraft::app
