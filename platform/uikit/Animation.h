#pragma once
// View animations, as the platform has them: a block of changes between beginAnimations and
// commitAnimations with a name, a context, a duration, a delay, a curve, a transition and a delegate told
// when it stops; or animateWithDuration with the changes and a completion. The changes take effect at once
// (nothing moves on a headless screen); what arrives later is the stop: the did-stop member and the
// completion run through the main run loop delay + duration clock seconds after the commit (never inside
// it, also for a zero duration). With animations disabled (setAnimationsEnabled(false)) the stop still
// arrives the same way. Each committed animation is recorded (the last 64) for the console and the tests.
// The delegate is not retained: a delegate that has ended is not called. Open blocks, record and the enabled
// switch are a shared record: a reset for tests drops them (stops already scheduled are left to the run
// loop, whose reset drops them). Main thread only.

#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ui {

class View;

enum class AnimationCurve : std::int64_t { EaseInOut = 0, EaseIn = 1, EaseOut = 2, Linear = 3 };

// The platform's transition values; other numbers (private transitions) pass through as they are.
namespace AnimationTransition {
constexpr std::int64_t None = 0;
constexpr std::int64_t FlipFromLeft = 1;
constexpr std::int64_t FlipFromRight = 2;
constexpr std::int64_t CurlUp = 3;
constexpr std::int64_t CurlDown = 4;
}

// The platform's animation option bits for animateWithDuration.
using AnimationOptions = std::uint32_t;
namespace AnimationOption {
constexpr AnimationOptions LayoutSubviews = 1 << 0;
constexpr AnimationOptions AllowUserInteraction = 1 << 1;
constexpr AnimationOptions BeginFromCurrentState = 1 << 2;
constexpr AnimationOptions Repeat = 1 << 3;
constexpr AnimationOptions Autoreverse = 1 << 4;
constexpr AnimationOptions CurveEaseInOut = 0 << 16;
constexpr AnimationOptions CurveEaseIn = 1 << 16;
constexpr AnimationOptions CurveEaseOut = 2 << 16;
constexpr AnimationOptions CurveLinear = 3 << 16;
constexpr AnimationOptions TransitionFlipFromLeft = 1 << 20;
constexpr AnimationOptions TransitionFlipFromRight = 2 << 20;
constexpr AnimationOptions TransitionCurlUp = 3 << 20;
constexpr AnimationOptions TransitionCurlDown = 4 << 20;
constexpr AnimationOptions TransitionCrossDissolve = 5 << 20;
}

// One committed animation, as recorded.
struct AnimationRecord {
    std::string name;
    double duration = 0;
    double delay = 0;
    AnimationCurve curve = AnimationCurve::EaseInOut;
    std::int64_t transition = AnimationTransition::None;
    ns::Weak<View> transitionView;
    bool beginsFromCurrentState = false;
};

class Animation {
public:
    static constexpr double kDefaultDuration = 0.2;
    // The stop as the platform reports it: the animation's name, whether it finished, the context.
    using DidStop = std::function<void(const std::string& animationID, bool finished, const ns::Ref<ns::Object>& context)>;
    using Completion = std::function<void(bool finished)>;

    // Opens a block; blocks nest, and each commit closes the innermost one.
    static void beginAnimations(const std::string& animationID, const ns::Ref<ns::Object>& context = nullptr);
    // Closes the innermost block and schedules its stop. Nothing happens without an open block.
    static void commitAnimations();
    // Settings of the innermost open block; nothing happens without one.
    static void setAnimationDuration(double duration);
    static void setAnimationDelay(double delay);
    static void setAnimationCurve(AnimationCurve curve);
    static void setAnimationBeginsFromCurrentState(bool fromCurrentState);
    static void setAnimationTransition(std::int64_t transition, const ns::Ref<View>& view, bool cache);
    // The delegate and its did-stop member (animationDidStop(name, finished, context) on the platform).
    template <class T>
    static void setAnimationDelegate(const ns::Ref<T>& delegate,
        void (T::*didStop)(const std::string& animationID, bool finished, const ns::Ref<ns::Object>& context))
    {
        ns::Weak<T> weak = delegate;
        setAnimationDidStop([weak, didStop](const std::string& animationID, bool finished, const ns::Ref<ns::Object>& context) {
            if (auto strong = weak.lock())
                ((*strong).*didStop)(animationID, finished, context);
        });
    }
    // The same with a function (which should hold its objects weakly).
    static void setAnimationDidStop(DidStop didStop);

    static void animateWithDuration(double duration, const std::function<void()>& animations, Completion completion = nullptr);
    static void animateWithDuration(double duration, double delay, AnimationOptions options,
        const std::function<void()>& animations, Completion completion = nullptr);
    // A transition of the view (flip, curl, cross-dissolve by the options) around the changes.
    static void transitionWithView(const ns::Ref<View>& view, double duration, AnimationOptions options,
        const std::function<void()>& animations, Completion completion = nullptr);

    static bool areAnimationsEnabled();
    static void setAnimationsEnabled(bool enabled);
    // Whether a block is open.
    static bool isInAnimationBlock();

    // The latest committed animations, oldest first.
    static std::vector<AnimationRecord> history();
};

} // namespace ui
