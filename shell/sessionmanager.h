#pragma once
// What the program asks of the desktop's session manager when the session
// ends, behind a small interface so that tests can answer in its place.

class QSessionManager;

class SessionManagerPort {
public:
    virtual ~SessionManagerPort() = default;
    // Whether the program may ask the user now; once it has, it must say
    // so with release().
    virtual bool allowsInteraction() = 0;
    // Stops the end of the session (the user chose to go on working).
    virtual void cancel() = 0;
    // The program has done asking; other programs may ask theirs.
    virtual void release() = 0;
};

// The session manager of the running application.
class QtSessionManagerPort : public SessionManagerPort {
public:
    explicit QtSessionManagerPort(QSessionManager& manager) : m_manager(manager) {}
    bool allowsInteraction() override;
    void cancel() override;
    void release() override;

private:
    QSessionManager& m_manager;
};
