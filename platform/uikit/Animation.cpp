/*
 * Records animation blocks without animating anything. beginAnimations pushes a block onto a stack
 * of open blocks, the setters change only the innermost one, and commitAnimations pops it into a
 * history of at most 64 records; when a did-stop callback was set, it posts that to the main run
 * loop after the delay plus the duration. The closure-based calls wrap this begin, set, run and
 * commit sequence, running the animations closure synchronously inside the open block. The enabled
 * flag is only stored and read.
 */
#include "uikit/Animation.h"

#include "foundation/RunLoop.h"
#include "foundation/SharedInstance.h"
#include "uikit/View.h"

#include <deque>

namespace ui {

namespace {

// Past this many records the oldest is dropped.
constexpr std::size_t kHistoryLength = 64;

struct Block {
    AnimationRecord record;
    ns::Ref<ns::Object> context;
    Animation::DidStop didStop;
};

// A shared record. Main thread only, like every view change.
struct AnimationState {
    std::vector<Block> open;
    std::deque<AnimationRecord> history;
    bool enabled = true;
};

AnimationState& state()
{
    return ns::SharedInstance<AnimationState>::get();
}

Block* innermost()
{
    auto& open = state().open;
    // Null when no block is open, so every setter called outside begin and commit does nothing.
    return open.empty() ? nullptr : &open.back();
}

AnimationCurve curveOf(AnimationOptions options)
{
    // The curve sits in bits 16 and 17 of the options: options 0x20000 give curve 2.
    return static_cast<AnimationCurve>((options >> 16) & 0x3);
}

void run(double duration, double delay, AnimationOptions options, std::int64_t transition, const ns::Ref<View>& view,
    const std::function<void()>& animations, Animation::Completion completion)
{
    Animation::beginAnimations({});
    Animation::setAnimationDuration(duration);
    Animation::setAnimationDelay(delay);
    Animation::setAnimationCurve(curveOf(options));
    Animation::setAnimationBeginsFromCurrentState((options & AnimationOption::BeginFromCurrentState) != 0);
    if (transition != AnimationTransition::None)
        Animation::setAnimationTransition(transition, view, true);
    // The completion is adapted to the did-stop form, keeping only the finished flag.
    if (completion)
        Animation::setAnimationDidStop(
            [completion = std::move(completion)](const std::string&, bool finished, const ns::Ref<ns::Object>&) { completion(finished); });
    if (animations)
        animations();
    Animation::commitAnimations();
}

} // namespace

void Animation::beginAnimations(const std::string& animationID, const ns::Ref<ns::Object>& context)
{
    Block block;
    block.record.name = animationID;
    block.record.duration = kDefaultDuration;
    block.context = context;
    state().open.push_back(std::move(block));
}

void Animation::commitAnimations()
{
    AnimationState& animations = state();
    // A commit with no open block does nothing; nested blocks commit innermost first.
    if (animations.open.empty())
        return;
    Block block = std::move(animations.open.back());
    animations.open.pop_back();
    animations.history.push_back(block.record);
    if (animations.history.size() > kHistoryLength)
        animations.history.pop_front();
    if (!block.didStop)
        return;
    // A negative delay or duration counts as 0: a delay of 0.5 and a duration of 0.3 post the
    // callback 0.8 seconds later, and it always reports finished.
    const double after = std::max(0.0, block.record.delay) + std::max(0.0, block.record.duration);
    // The name, context and callback are copied into the posted call, since the block ends with
    // this function.
    ns::RunLoop::main()->postAfter(after, [name = block.record.name, context = block.context, didStop = block.didStop] {
        didStop(name, true, context);
    });
}

void Animation::setAnimationDuration(double duration)
{
    if (Block* block = innermost())
        block->record.duration = duration;
}

void Animation::setAnimationDelay(double delay)
{
    if (Block* block = innermost())
        block->record.delay = delay;
}

void Animation::setAnimationCurve(AnimationCurve curve)
{
    if (Block* block = innermost())
        block->record.curve = curve;
}

void Animation::setAnimationBeginsFromCurrentState(bool fromCurrentState)
{
    if (Block* block = innermost())
        block->record.beginsFromCurrentState = fromCurrentState;
}

void Animation::setAnimationTransition(std::int64_t transition, const ns::Ref<View>& view, bool cache)
{
    // The cache flag is not used.
    if (Block* block = innermost()) {
        block->record.transition = transition;
        block->record.transitionView = view;
    }
}

void Animation::setAnimationDidStop(DidStop didStop)
{
    if (Block* block = innermost())
        block->didStop = std::move(didStop);
}

void Animation::animateWithDuration(double duration, const std::function<void()>& animations, Completion completion)
{
    run(duration, 0, 0, AnimationTransition::None, nullptr, animations, std::move(completion));
}

void Animation::animateWithDuration(double duration, double delay, AnimationOptions options,
    const std::function<void()>& animations, Completion completion)
{
    run(duration, delay, options, AnimationTransition::None, nullptr, animations, std::move(completion));
}

void Animation::transitionWithView(const ns::Ref<View>& view, double duration, AnimationOptions options,
    const std::function<void()>& animations, Completion completion)
{
    // The transition sits in bits 20 to 22: options 0x300000 give transition 3.
    const auto transition = static_cast<std::int64_t>((options >> 20) & 0x7);
    run(duration, 0, options, transition, view, animations, std::move(completion));
}

bool Animation::areAnimationsEnabled()
{
    return state().enabled;
}

void Animation::setAnimationsEnabled(bool enabled)
{
    state().enabled = enabled;
}

bool Animation::isInAnimationBlock()
{
    return !state().open.empty();
}

std::vector<AnimationRecord> Animation::history()
{
    // Copied out oldest first, so later commits do not change the answer.
    return { state().history.begin(), state().history.end() };
}

} // namespace ui
