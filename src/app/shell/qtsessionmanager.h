#pragma once
// The desktop's session manager behind ISessionManager, for the length of
// one commitDataRequest.

#include "app/shell/isessionmanager.h"

class QSessionManager;

namespace topicraft::app {

class QtSessionManager : public ISessionManager {
public:
    explicit QtSessionManager(QSessionManager& manager) : m_manager(manager) {}

    bool allowsInteraction() override;
    void release() override;
    void cancel() override;

private:
    QSessionManager& m_manager;
};

} // namespace topicraft::app
