/*
 * Builds the shared header and footer look and runs the load flags. setCurrentState drives the
 * title, the arrow layer and the spinner. startLoading and finishLoading open and close the scroll
 * view's inset and raise or clear the flags. RefreshScrollViewDidEndDecelerating spends the
 * release, telling the owner "begin" once when that release started a load.
 */
#include "widgets/PullViewBase.h"

#include "core/UIThemeSupport.h"
#include "uikit/ActivityIndicatorView.h"
#include "uikit/Animation.h"
#include "uikit/Font.h"
#include "uikit/Image.h"
#include "uikit/Label.h"
#include "uikit/Layer.h"
#include "uikit/ScrollView.h"
#include "uikit/Transaction.h"
#include "widgets/LoadViewProtocol.h"

#include <numbers>

ns::Ref<ui::View> PullViewBase::initWithFrame(const ui::Rect& frame)
{
    if (!ui::View::initWithFrame(frame))
        return nullptr;
    const double width = frame.width();
    const double height = frame.height();

    labelTitle = ns::alloc<ui::Label>();
    // For a 320×60 view the label sits at (130, 20). The arrow sits at (100, 10) and the spinner
    // at (100, 20), so the spinner takes the arrow's place on the left of the text.
    labelTitle->initWithFrame(ui::Rect(width / 2 - 30, (height - 20) / 2, 120, 20));
    labelTitle->setBackgroundColor(ui::Color::clearColor());
    labelTitle->setFont(ui::Font::fontWithName("Arial", 14));
    labelTitle->setText(titleForState(kNormal));
    addSubview(labelTitle);

    arrowImage = ns::alloc<ui::Layer>();
    arrowImage->frame = ui::Rect(width / 2 - 60, (height - 40) / 2, 30, 40);
    arrowImage->contentsGravity = "resizeAspect";
    arrowImage->contents = ui::Image::imageNamed(kArrowImageName);
    layer()->addSublayer(arrowImage);

    activityView = ns::alloc<ui::ActivityIndicatorView>()->initWithActivityIndicatorStyle(ui::ActivityIndicatorViewStyle::Gray);
    activityView->setFrame(ui::Rect(width / 2 - 60, (height - 20) / 2, 20, 20));
    addSubview(activityView);

    setBackgroundColor(ui::Color::clearColor());
    isCanUse = true;
    // m_currentState already starts at kNormal, so this call shows the idle look without the
    // turn-back animation.
    setCurrentState(kNormal);
    m_isLoading = false;
    return self<ui::View>();
}

void PullViewBase::chanageTheme(ns::Ref<ThemeInfo> theme)
{
    if (UIThemeSupport::isDay(theme)) {
        setTextColor(ui::Color::grayColor());
        activityView->setActivityIndicatorViewStyle(ui::ActivityIndicatorViewStyle::Gray);
    } else {
        setTextColor(ui::Color::fromRGB255(136, 155, 184));
        activityView->setActivityIndicatorViewStyle(ui::ActivityIndicatorViewStyle::White);
    }
    // The view's own colours are set before the theme goes on to the subviews.
    UIThemeSupport::forwardToSubviews(*this, theme);
}

void PullViewBase::setTextColor(const ui::Color& color)
{
    labelTitle->setTextColor(color);
}

void PullViewBase::setCurrentState(std::int32_t state)
{
    switch (state) {
    case kPulling:
        labelTitle->setText(titleForState(kPulling));
        ui::Transaction::begin();
        ui::Transaction::setAnimationDuration(kArrowTurnSeconds);
        arrowImage->hidden = false;
        // A turn by pi flips the arrow to point the other way over 0.2 s.
        arrowImage->transform = ui::AffineTransform::rotation(std::numbers::pi);
        ui::Transaction::commit();
        break;
    case kNormal:
        // Coming back from "pulled", the arrow turns back visibly; from "loading" it simply reappears.
        if (m_currentState == kPulling) {
            ui::Transaction::begin();
            ui::Transaction::setAnimationDuration(kArrowTurnSeconds);
            arrowImage->transform = ui::AffineTransform::identity();
            ui::Transaction::commit();
        }
        labelTitle->setText(titleForState(kNormal));
        activityView->stopAnimating();
        ui::Transaction::begin();
        // With actions disabled, the arrow shows again and resets at once; coming back from
        // loading, it was hidden and simply reappears.
        ui::Transaction::setDisableActions(true);
        arrowImage->hidden = false;
        arrowImage->transform = ui::AffineTransform::identity();
        ui::Transaction::commit();
        break;
    case kLoading:
        labelTitle->setText(titleForState(kLoading));
        activityView->startAnimating();
        ui::Transaction::begin();
        ui::Transaction::setDisableActions(true);
        arrowImage->hidden = true;
        ui::Transaction::commit();
        break;
    default:
        // This return skips the assignment below, so m_currentState only ever holds 0, 1 or 2.
        return;
    }
    m_currentState = state;
}

void PullViewBase::RefreshScrollViewDidEndDecelerating(const ns::Ref<ui::ScrollView>&)
{
    // The owner hears "begin" only while the load is still on and this release has not been spent.
    // Clearing the flag afterwards means later decelerations send nothing.
    if (m_isLoading && m_isNeedToLoadData) {
        if (auto owner = delegate())
            sendBeginLoading(*owner);
    }
    m_isNeedToLoadData = false;
}

void PullViewBase::startLoading(const ns::Ref<ui::ScrollView>& scrollView, const ui::EdgeInsets& inset)
{
    // The flags rise before the owner hears "to be", so the owner already sees isLoading true
    // during that call.
    animateInset(scrollView, inset, kInsetOpenSeconds);
    m_isLoading = true;
    m_isNeedToLoadData = true;
    if (auto owner = delegate())
        sendToBeLoading(*owner);
}

void PullViewBase::finishLoading(const ns::Ref<ui::ScrollView>& scrollView, double duration)
{
    // isNeedToLoadData is left as it is; only isLoading clears.
    m_isLoading = false;
    animateInset(scrollView, ui::EdgeInsets {}, duration);
}

void PullViewBase::animateInset(const ns::Ref<ui::ScrollView>& scrollView, const ui::EdgeInsets& inset, double duration)
{
    ui::Animation::beginAnimations("");
    ui::Animation::setAnimationDuration(duration);
    // Starting from the current state lets a close begin from wherever an opening animation has
    // got to. A null scroll view leaves the animation block empty.
    ui::Animation::setAnimationBeginsFromCurrentState(true);
    if (scrollView)
        scrollView->setContentInset(inset);
    ui::Animation::commitAnimations();
}
