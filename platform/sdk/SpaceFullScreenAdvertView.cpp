/*
 * Makes a full-screen advert view for a space id, asks for its advert from a posted task, and
 * fills the query's targeting from the delegate's answers, dropping empty texts. Every advert
 * event and the skip button go to the delegate through tell, which sends nothing once the weakly
 * held delegate is gone.
 */
#include "sdk/SpaceFullScreenAdvertView.h"

#include "foundation/RunLoop.h"

namespace sdk {

namespace {

// A text answer that says something, or nothing.
std::optional<std::string> spokenAnswer(std::optional<std::string> answer)
{
    // An empty text becomes nothing; "12345" and an absent answer pass unchanged.
    if (answer && answer->empty())
        return std::nullopt;
    return answer;
}

} // namespace

ns::Ref<SpaceFullScreenAdvertView> SpaceFullScreenAdvertView::requestWithSpaceId(const std::string& spaceId,
    const ns::Ref<SpaceFullScreenAdvertDelegate>& delegate)
{
    if (spaceId.empty())
        return nullptr;
    auto view = ns::alloc<SpaceFullScreenAdvertView>();
    view->setUpFullScreen(kSkipTitle);
    view->m_spaceId = spaceId;
    view->m_delegate = delegate;
    ns::Weak<SpaceFullScreenAdvertView> weak = view;
    // Held weakly so that a view released before the loop turns sends no ask.
    ns::RunLoop::main()->post([weak] {
        if (auto strong = weak.lock())
            strong->requestAdvert();
    });
    return view;
}

AdvertQuery SpaceFullScreenAdvertView::advertQuery()
{
    // The query starts without targeting, so a view without a delegate sends none.
    AdvertQuery query { "fullscreen", { { "space", m_spaceId } }, fullScreenSize(), {} };
    auto answering = delegate();
    if (!answering)
        return query;
    auto me = self<SpaceFullScreenAdvertView>();
    AdvertTargeting& targeting = query.targeting;
    targeting.phoneNumber = spokenAnswer(answering->phoneNumberForAdvert(me));
    // Gender is not a text, so it passes exactly as the delegate gives it.
    targeting.gender = answering->genderForAdvert(me);
    targeting.postalCode = spokenAnswer(answering->postalCodeForAdvert(me));
    targeting.dateOfBirth = spokenAnswer(answering->dateOfBirthForAdvert(me));
    if (auto keyword = spokenAnswer(answering->keywordForAdvert(me)))
        targeting.keywords.push_back(*keyword);
    return query;
}

template <class... Args>
void SpaceFullScreenAdvertView::tell(Message<Args...> message, const Args&... arguments)
{
    // Args are deduced from both the message and the arguments, so each argument must match the
    // message's parameter type exactly.
    if (auto told = delegate())
        (told.get()->*message)(self<SpaceFullScreenAdvertView>(), arguments...);
}

void SpaceFullScreenAdvertView::advertDidArrive()
{
    tell(&SpaceFullScreenAdvertDelegate::didReceiveAdvert);
}

void SpaceFullScreenAdvertView::advertDidFail(const AdvertError& error)
{
    tell(&SpaceFullScreenAdvertDelegate::didFailToReceiveAdvert, error);
}

void SpaceFullScreenAdvertView::advertWasClicked()
{
    tell(&SpaceFullScreenAdvertDelegate::didClickAdvert);
}

void SpaceFullScreenAdvertView::willEnterFullScreen()
{
    tell(&SpaceFullScreenAdvertDelegate::willEnterFullScreen);
}

void SpaceFullScreenAdvertView::didLeaveFullScreen()
{
    tell(&SpaceFullScreenAdvertDelegate::didLeaveFullScreen);
}

void SpaceFullScreenAdvertView::closeButtonTapped()
{
    // The view is hidden before the delegate hears, so the delegate already finds it hidden.
    setHidden(true);
    tell(&SpaceFullScreenAdvertDelegate::didFinishWatchingAdvert);
}

} // namespace sdk
