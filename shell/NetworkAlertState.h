#pragma once
// When the installer warns that the network went away: once per loss. A report without a network shows
// the alert only while the last report had a network and no alert is up; dismissing the alert allows the
// next one, which then waits for a report with a network in between. Main thread.
//
//   armed (network, alert allowed) --no network--> shown (both off) --dismissed--> waiting (alert allowed)
//   waiting --network--> armed;  a network report while shown only marks the network.

class NetworkAlertState {
public:
    // A network report; answers whether the alert is to be shown now.
    [[nodiscard]] bool networkReported(bool hasNetwork);
    // The alert was dismissed.
    void alertDismissed() { m_enableAlert = true; }

    bool networkFlag() const { return m_networkFlag; }
    bool enableAlert() const { return m_enableAlert; }

private:
    bool m_networkFlag = true;
    bool m_enableAlert = true;
};
