#pragma once
// A row of five rating stars (tags 1 to 5), each full, half or empty, with a day and a night look. Read-only
// unless isEditable: then a touch rates in whole stars, and ending a touch just left of the row rates 1 and
// just right of it rates 5. Two optional click actions report the rating while it changes and when a
// changed rating becomes final (once per changed touch rating). Main thread only.

#include "core/UIThemeViews.h"

#include <cstdint>
#include <string>
#include <vector>

class IMPAction;
class UIImageViewTheme;

class StarView : public UIViewTheme {
public:
    // Star state codes, as they stand in the image names.
    enum StarState : std::int32_t { kEmpty = 0, kFull = 1, kHalf = 2 };
    static constexpr std::int64_t kStarCount = 5;

    // The state of the star standing for rating step `tag` under the rating.
    static StarState starStateForRating(double rating, std::int64_t tag);

    // Five stars showing the rating, in the current theme; the frame starts empty: the owner sets it and
    // calls setStartSize.
    ns::Ref<StarView> initWithRating(double rating, const std::string& imageNamePrefix);
    // Stars of the size, `margin` from the top, `margin` apart, the first at x = 0.
    void setStartSize(double size, double margin);
    // Shows the rating, fires RateValueChanging and applies the current theme; rating 0 also resets lastRate.
    void setRate(double rate);

    const std::string& imageNameMask() const { return m_imageNameMask; }
    // Replaces the middle part of the star image names and redraws the current rating.
    void setImageNameMask(const std::string& mask);

    bool isEditable = false;
    double currentRate() const { return m_currentRate; }
    // Stores the value; no star changes.
    void setCurrentRate(double rate) { m_currentRate = rate; }
    double lastRate() const { return m_lastRate; }

    // Fired (sender this view, no payload) while the rating changes and when a changed rating is final;
    // unset, they do nothing.
    ns::Ref<IMPAction> RateValueChanging;
    ns::Ref<IMPAction> RateValueChanged;

    void touchesBegan(const ui::Touches& touches) override;
    void touchesMoved(const ui::Touches& touches) override;
    void touchesEnded(const ui::Touches& touches) override;
    void touchesCancelled(const ui::Touches& touches) override;

private:
    // Sets each star's day and night images from the state the function gives for the star.
    template <class StateOf>
    void showStates(StateOf stateOf);
    // Every star at or left of x full, the others empty; currentRate becomes the last full star's tag.
    void rateStarsUpTo(double x);
    // A touch that ends in an edge strip: the rating becomes `rate`, reported as changing and as final.
    void rateFromStrip(double rate);
    ui::Point touchLocation(const ui::Touches& touches);
    void fire(const ns::Ref<IMPAction>& action);
    void applyCurrentTheme();

    double m_margin = 0;
    double m_startSize = 0;
    double m_currentRate = 0;
    double m_lastRate = 0;
    std::string m_imageNameMask;
    // The five stars in subview order; the owner may add subviews of its own beside them.
    std::vector<ns::Ref<UIImageViewTheme>> m_stars;
};
