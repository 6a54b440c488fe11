#pragma once
// The badge of the account screen's tab item, which counts followed apps, played videos and downloaded
// apps. A screen that changes one of those counts refreshes it through refresh(): the shared controller of
// "tt://accountView" is looked up through the navigator's map (made by the lookup when it does not exist
// yet) and, when it is an AccountBadge, told to recount. The account screen implements this interface, so
// that the screens that refresh it need not know its class. Main thread only.

class AccountBadge {
public:
    static constexpr const char* kAccountRoute = "tt://accountView";

    virtual ~AccountBadge() = default;
    // Sets the tab item's badge from the counts.
    virtual void settabitemBadgeValue() = 0;

    // Refreshes the badge of the account screen; nothing when no route is registered for it.
    static void refresh();
};
