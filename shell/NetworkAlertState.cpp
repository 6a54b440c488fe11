/*
 * Answers true only for the first no-network report after a network report while the alert is
 * allowed.
 */
#include "shell/NetworkAlertState.h"

bool NetworkAlertState::networkReported(bool hasNetwork)
{
    if (hasNetwork) {
        m_networkFlag = true;
        return false;
    }
    if (!m_networkFlag || !m_enableAlert)
        return false;
    m_networkFlag = false;
    m_enableAlert = false;
    return true;
}
