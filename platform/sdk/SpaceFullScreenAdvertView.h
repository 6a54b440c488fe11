#pragma once
// The full-screen advert of the advert client that serves adverts by space id. Asking for one answers at
// once with the advert's view, an ordinary view the size of the screen (its owner sets its background,
// hides or shows it, moves it); the view asks the service (format "fullscreen") on the next turn of the
// main loop, so that the owner can set it up first, and fills with the picture when the advert arrives.
// The targeting answers are asked from the delegate then, the phone number among them ("phoneNumber").
//
// The view has a skip button "跳过" at its top right corner: pressing it hides the view and tells the
// delegate the user finished watching. A tap on the picture opens the advertiser's page full screen from
// the presenting controller (the landing-page controller). There is one ask per view; a new advert is a
// new view. Destroying the view cancels its ask; nothing is told to a delegate that is gone.
//
// The delegate and the presenting controller are not retained. Main thread only.

#include "sdk/FullScreenAdvertView.h"
#include "sdk/SpaceFullScreenAdvertDelegate.h"

#include <string>

namespace sdk {

class SpaceFullScreenAdvertView : public FullScreenAdvertView {
public:
    static constexpr const char* kSkipTitle = "跳过";

    // The view of a full-screen advert for the space; null for an empty space id.
    static ns::Ref<SpaceFullScreenAdvertView> requestWithSpaceId(const std::string& spaceId,
        const ns::Ref<SpaceFullScreenAdvertDelegate>& delegate);

    const std::string& spaceId() const { return m_spaceId; }

    ns::Ref<SpaceFullScreenAdvertDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const ns::Ref<SpaceFullScreenAdvertDelegate>& delegate) { m_delegate = delegate; }

protected:
    AdvertQuery advertQuery() override;
    void advertDidArrive() override;
    void advertDidFail(const AdvertError& error) override;
    void advertWasClicked() override;
    void willEnterFullScreen() override;
    void didLeaveFullScreen() override;
    void closeButtonTapped() override;

private:
    template <class... Args>
    using Message = void (SpaceFullScreenAdvertDelegate::*)(const ns::Ref<SpaceFullScreenAdvertView>&, const Args&...);
    // Sends the message to the delegate, when there is one.
    template <class... Args>
    void tell(Message<Args...> message, const Args&... arguments);

    std::string m_spaceId;
    ns::Weak<SpaceFullScreenAdvertDelegate> m_delegate;
};

} // namespace sdk
