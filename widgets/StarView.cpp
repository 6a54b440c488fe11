/*
 * Builds five themed star image views and shows a rating on them by picking image names of the
 * form "day_"/"night_" + mask + "_star" + state code. showStates is the one place that rewrites
 * both theme images of every star. applyCurrentTheme then reapplies the configured theme so the
 * new images appear. Touches rate in whole stars by x position. m_currentRate holds the rating
 * shown and m_lastRate the last rating reported as final, so RateValueChanged fires only when the
 * two differ.
 */
#include "widgets/StarView.h"

#include "core/ConfigCfgManager.h"
#include "core/IMPAction.h"
#include "core/ThemeInfo.h"
#include "core/UIImageViewTheme.h"
#include "foundation/ThreadCheck.h"
#include "uikit/Touch.h"

namespace {

// Widths of the areas just outside the row where a touch that ends rates 1 (left) or kStarCount
// (right).
constexpr double kStripWidthLeft = 50;
constexpr double kStripWidthRight = 200;

std::string starImageName(const char* themePrefix, const std::string& mask, std::int32_t state)
{
    // For example, prefix "day_", mask "gold" and state 2 give "day_gold_star2".
    return std::string(themePrefix) + mask + "_star" + std::to_string(state);
}

} // namespace

// Tag n is full once the rating reaches n and half when the rating is above n−1. For rating 3.5:
// tag 3 is full, tag 4 is half, tag 5 is empty. A rating of 0 or below leaves every star empty.
StarView::StarState StarView::starStateForRating(double rating, std::int64_t tag)
{
    const auto step = static_cast<double>(tag);
    if (rating >= step)
        return kFull;
    if (rating > step - 1)
        return kHalf;
    return kEmpty;
}

ns::Ref<StarView> StarView::initWithRating(double rating, const std::string& imageNamePrefix)
{
    if (!initWithFrame(ui::Rect()))
        return nullptr;
    m_imageNameMask = imageNamePrefix;
    // Tags 1 to kStarCount are the rating steps that starStateForRating compares against.
    for (std::int64_t tag = 1; tag <= kStarCount; ++tag) {
        auto star = ns::alloc<UIImageViewTheme>();
        star->initWithFrame(ui::Rect());
        star->isreadinmemory = true;
        star->tag = tag;
        addSubview(star);
        m_stars.push_back(star);
    }
    showStates([rating](const ui::View& star) { return starStateForRating(rating, star.tag); });
    applyCurrentTheme();
    isEditable = false;
    m_currentRate = rating;
    m_lastRate = rating;
    return self<StarView>();
}

template <class StateOf>
void StarView::showStates(StateOf stateOf)
{
    for (const auto& star : m_stars) {
        const std::int32_t state = stateOf(*star);
        // Setting both looks now means a later theme switch needs no new rating work.
        star->setImagePathByType(ThemeInfo::kDay, starImageName("day_", m_imageNameMask, state), "png");
        star->setImagePathByType(ThemeInfo::kNight, starImageName("night_", m_imageNameMask, state), "png");
    }
}

void StarView::setStartSize(double size, double margin)
{
    m_startSize = size;
    m_margin = margin;
    // With size 20 and margin 5, the stars start at x = 0, 25, 50, 75 and 100, all at y = 5.
    double x = 0;
    for (const auto& star : m_stars) {
        star->setFrame(ui::Rect(x, margin, size, size));
        x += size + margin;
    }
}

void StarView::setRate(double rate)
{
    showStates([rate](const ui::View& star) { return starStateForRating(rate, star.tag); });
    m_currentRate = rate;
    // Resetting m_lastRate to 0 makes the next touch rating of 1 to 5 count as a change. A nonzero
    // rate leaves m_lastRate as it was.
    if (rate == 0)
        m_lastRate = 0;
    fire(RateValueChanging);
    applyCurrentTheme();
}

void StarView::setImageNameMask(const std::string& mask)
{
    m_imageNameMask = mask;
    setRate(m_currentRate);
}

void StarView::rateStarsUpTo(double x)
{
    // This relies on the stars being stored left to right. The last star whose origin is at or
    // left of x wins: with the spacing above, x = 30 gives 2.
    for (const auto& star : m_stars)
        if (star->frame().origin.x <= x)
            m_currentRate = static_cast<double>(star->tag);
    // A touch never produces half stars.
    showStates([x](const ui::View& star) { return star.frame().origin.x <= x ? kFull : kEmpty; });
}

void StarView::rateFromStrip(double rate)
{
    m_currentRate = rate;
    m_lastRate = rate;
    // m_lastRate is set first, and RateValueChanged fires after setRate's RateValueChanging even
    // when the rating is unchanged.
    setRate(rate);
    fire(RateValueChanged);
}

ui::Point StarView::touchLocation(const ui::Touches& touches)
{
    // Only the first touch counts.
    return touches.front()->locationInView(self<ui::View>());
}

void StarView::touchesBegan(const ui::Touches&)
{
}

void StarView::touchesMoved(const ui::Touches& touches)
{
    if (!isEditable || touches.empty())
        return;
    const ui::Point p = touchLocation(touches);
    // A move outside the bounds leaves the rating unchanged, but the theme is still reapplied.
    if (ui::Rect(0, 0, bounds().size.width, bounds().size.height).contains(p)) {
        rateStarsUpTo(p.x);
        fire(RateValueChanging);
    }
    applyCurrentTheme();
}

void StarView::touchesEnded(const ui::Touches& touches)
{
    ns::checkMainThread();
    if (!isEditable || touches.empty())
        return;
    const ui::Point p = touchLocation(touches);
    const double width = bounds().size.width;
    const double height = bounds().size.height;
    if (ui::Rect(0, 0, width, height).contains(p)) {
        rateStarsUpTo(p.x);
        if (m_lastRate != m_currentRate) {
            m_lastRate = m_currentRate;
            fire(RateValueChanged);
        }
    } else if (ui::Rect(-kStripWidthLeft, 0, kStripWidthLeft, height).contains(p)) {
        rateFromStrip(1);
    } else if (ui::Rect(width, 0, kStripWidthRight, height).contains(p)) {
        rateFromStrip(kStarCount);
    }
    applyCurrentTheme();
}

void StarView::touchesCancelled(const ui::Touches&)
{
    // A cancelled touch keeps whatever rating the moves set, and reports it as final if it differs
    // from the last final rating.
    if (!isEditable || m_lastRate == m_currentRate)
        return;
    m_lastRate = m_currentRate;
    fire(RateValueChanged);
}

void StarView::fire(const ns::Ref<IMPAction>& action)
{
    if (action)
        action->doIMPActionBySender_ByEventArgs(self(), nullptr);
}

void StarView::applyCurrentTheme()
{
    // chanageTheme is called with the theme from the configuration singleton.
    chanageTheme(ConfigCfgManager::singleton().currentTheme);
}
