/*
 * Each call goes straight to the QSessionManager held by reference, which must outlive this
 * object.
 */
#include "app/shell/qtsessionmanager.h"

#include <QSessionManager>

namespace topicraft::app {

bool QtSessionManager::allowsInteraction() {
    return m_manager.allowsInteraction();
}

void QtSessionManager::release() {
    m_manager.release();
}

void QtSessionManager::cancel() {
    m_manager.cancel();
}

} // namespace topicraft::app
