#include "console/ScreenRenderer.h"

#include "console/ControllerChain.h"
#include "foundation/Text.h"
#include "uikit/Application.h"
#include "uikit/ApplicationDelegate.h"
#include "uikit/ComposeViewController.h"
#include "uikit/NavigationBar.h"
#include "uikit/NavigationController.h"
#include "uikit/Overlays.h"
#include "uikit/TabBar.h"
#include "uikit/TabBarController.h"
#include "uikit/ViewDescription.h"
#include "uikit/Window.h"

#include <algorithm>
#include <optional>

namespace console {

namespace {

// The scroll view a piece is in: what drags it, and the way that fits it.
struct Scroller {
    std::function<void(ui::ScrollDirection)> scroll;
    ui::ScrollDirection direction = ui::ScrollDirection::Down;
};

// One thing the walk found: where it is in the window, what it shows, and what a finger does with it.
struct Piece {
    ui::Rect frame;
    std::string text;
    std::function<void()> tap;
    // Shown after the text and its number, not matched by `tap TEXT` (a badge, the selected mark).
    std::string suffix;
    // A control's piece (what may stand over a hidden tab bar).
    bool control = false;
    std::function<void(double)> slide = {};
    std::function<void()> swipe = {};
    std::optional<Scroller> scroller = {};

    // Whether a finger does anything with it (what gets a number).
    bool actionable() const { return tap || slide || swipe; }
};

std::string joined(const std::vector<std::string>& texts, std::string_view separator)
{
    std::vector<std::string> shown;
    for (const auto& text : texts) {
        if (!text.empty())
            shown.push_back(text);
    }
    return ns::join(shown, separator);
}

// Whether a rectangle in the window shows inside the clip (a point-sized view counts by its origin).
bool showsIn(const ui::Rect& frame, const ui::Rect& clip)
{
    if (frame.isEmpty())
        return clip.contains(frame.origin);
    return frame.intersects(clip);
}

// Whether the middle of one frame lies within the height of another (a flat frame counts as a point high).
bool middleWithin(const ui::Rect& frame, const ui::Rect& other)
{
    const double middle = frame.midY();
    return middle >= other.minY() && middle < std::max(other.maxY(), other.minY() + 1);
}

// Pieces in reading order: top to bottom; pieces whose middle lies within the first piece's height share its
// line, left to right.
std::vector<std::vector<Piece>> readingOrder(std::vector<Piece> pieces)
{
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
        return a.frame.minY() != b.frame.minY() ? a.frame.minY() < b.frame.minY() : a.frame.minX() < b.frame.minX();
    });
    std::vector<std::vector<Piece>> lines;
    for (auto& piece : pieces) {
        // Two pieces share a line when each one's middle lies within the other's height, so a tall piece (a
        // strip down the side of a list) stands on a line of its own instead of joining the rows beside it.
        if (!lines.empty() && middleWithin(piece.frame, lines.back().front().frame) && middleWithin(lines.back().front().frame, piece.frame)) {
            lines.back().push_back(std::move(piece));
            continue;
        }
        lines.push_back({ std::move(piece) });
    }
    for (auto& line : lines) {
        std::stable_sort(line.begin(), line.end(), [](const Piece& a, const Piece& b) { return a.frame.minX() < b.frame.minX(); });
    }
    return lines;
}

// Where an element is read in the window, the view showing at `shown` (what shows of its bounds).
ui::Rect placeInWindow(const ui::View& view, const ui::ViewDescription& description, const ui::ViewElement& element, const ui::Rect& shown)
{
    const ui::Rect& bounds = description.bounds;
    const ui::Rect& frame = element.frame;
    switch (element.placement) {
    case ui::ViewElement::Placement::Fixed:
        return view.convertRectToView(frame, nullptr);
    case ui::ViewElement::Placement::Anchored:
        return ui::Rect(shown.minX() + frame.minX() - bounds.minX(), shown.minY() + frame.minY() - bounds.minY(), frame.width(), frame.height());
    case ui::ViewElement::Placement::Spread:
        break;
    }
    if (frame == bounds)
        return shown;
    double scaleX = bounds.width() > 0 ? shown.width() / bounds.width() : 1;
    double scaleY = bounds.height() > 0 ? shown.height() / bounds.height() : 1;
    return ui::Rect(shown.minX() + (frame.minX() - bounds.minX()) * scaleX, shown.minY() + (frame.minY() - bounds.minY()) * scaleY,
        frame.width() * scaleX, frame.height() * scaleY);
}

bool isSameView(const ns::Ref<ui::TabBar>& bar, const ui::View& view)
{
    return static_cast<const ui::View*>(bar.get()) == &view;
}

TextInput textInputOf(const ui::TextEntry& entry)
{
    return { entry.isFirstResponder, entry.type, entry.pressReturn };
}

// Builds the rendering: numbers the tappable pieces in the order they are written.
class Writer {
public:
    explicit Writer(RenderedScreen& screen)
        : m_screen(screen)
    {
    }

    // Numbers are given only while taps are allowed (an alert in front takes them all).
    bool numbering = true;

    std::string item(Piece& piece)
    {
        if (!piece.actionable() || !numbering)
            return piece.text;
        int number = static_cast<int>(m_screen.elements.size()) + 1;
        ScreenElement element;
        element.number = number;
        element.text = piece.text;
        element.mark = piece.suffix;
        element.tap = std::move(piece.tap);
        element.slide = std::move(piece.slide);
        element.swipe = std::move(piece.swipe);
        if (piece.scroller) {
            element.scroll = piece.scroller->scroll;
            element.scrollDirection = piece.scroller->direction;
        }
        m_screen.elements.push_back(std::move(element));
        return "[" + std::to_string(number) + "] " + piece.text;
    }

    void line(const std::string& text) { m_screen.text += text + "\n"; }

    void pieces(std::vector<Piece> pieces)
    {
        for (auto& line : readingOrder(std::move(pieces))) {
            std::vector<std::string> texts;
            for (auto& piece : line)
                texts.push_back(item(piece) + piece.suffix);
            this->line(joined(texts, "  "));
        }
    }

private:
    RenderedScreen& m_screen;
};

// Walks a view tree in paint order and collects what the views' descriptions show.
class Walker {
public:
    // A walker with a window finds what a finger reaches in it; one without (reading a view's texts) does not.
    Walker(RenderedScreen& screen, const ns::Ref<ui::TabBarController>& tabs, const ns::Ref<ui::Window>& window = nullptr)
        : m_screen(screen)
        , m_tabs(tabs)
        , m_window(window)
    {
    }

    std::vector<Piece> pieces;
    // Views left out of the walk (the bar the header renders).
    std::vector<const ui::View*> skipped;

    // Leaves out the pieces a person cannot see: those whose middle lies under an opaque view painted after
    // them (a results list laid over the list it searches, a sheet over the rows behind it).
    void dropCoveredPieces()
    {
        std::vector<Piece> seen;
        for (std::size_t index = 0; index < pieces.size(); ++index) {
            const ui::Rect& frame = pieces[index].frame;
            const ui::Point middle { frame.midX(), frame.midY() };
            const bool covered = std::any_of(m_covers.begin(), m_covers.end(),
                [&](const Cover& cover) { return index < cover.firstPieceAbove && cover.frame.contains(middle); });
            if (!covered)
                seen.push_back(std::move(pieces[index]));
        }
        pieces = std::move(seen);
    }

    // Whether a finger somewhere on the area (in the window) reaches the view: the window's hit test lands
    // on the view or inside it at the area's middle, or else at one of the eight points around it (a sixth
    // of the area in from its edges and corners: a row half under a sheet is tapped on its free half).
    // Always, for a walker without a window.
    bool reaches(const ui::View& view, const ui::Rect& area) const
    {
        if (!m_window)
            return true;
        auto reachedAt = [&](ui::Point point) {
            for (auto hit = m_window->hitTest(point); hit; hit = hit->superview()) {
                if (hit.get() == &view)
                    return true;
            }
            return false;
        };
        if (reachedAt({ area.midX(), area.midY() }))
            return true;
        for (double down : { 1.0 / 6, 0.5, 5.0 / 6 }) {
            for (double across : { 1.0 / 6, 0.5, 5.0 / 6 }) {
                if (down != 0.5 || across != 0.5) {
                    if (reachedAt({ area.minX() + area.width() * across, area.minY() + area.height() * down }))
                        return true;
                }
            }
        }
        return false;
    }

    // The scroll views a finger reaches, in paint order, each with the part of it that shows.
    struct ScrollCandidate {
        std::function<void(ui::ScrollDirection)> scroll;
        ui::Rect shown;
        bool sideways = false;
        bool vertically = false;
    };
    std::vector<ScrollCandidate> scrollCandidates;

    void visit(const ns::Ref<ui::View>& view, const ui::Rect& clip, bool interactive)
    {
        if (!view || std::find(skipped.begin(), skipped.end(), view.get()) != skipped.end())
            return;
        const ui::ViewDescription description = view->describe();
        // Overlays are rendered after the screen, whatever view they were shown in.
        if (description.hidden || description.alpha <= 0.01 || description.overlay)
            return;
        interactive = interactive && description.userInteractionEnabled;
        // The bounds with their origin: a scroll view shows the part of its content at its offset.
        ui::Rect frame = view->convertRectToView(description.bounds, nullptr);
        bool shown = showsIn(frame, clip);
        // What shows of the view decides its line: a row half under a bar is read above the bar.
        if (shown && !frame.isEmpty())
            frame = frame.intersection(clip);
        if (shown) {
            // An opaque view hides what was painted before it; its own pieces and those after it lie above.
            if (description.backgroundColor && description.backgroundColor->alpha() >= 0.99 && description.alpha >= 0.99 && !frame.isEmpty())
                m_covers.push_back({ frame, pieces.size() });
            if (description.scroll && interactive && reaches(*view, frame))
                scrollCandidates.push_back({ description.scroll, frame, description.scrollsSideways, description.scrollsVertically });
            addElements(*view, description, frame, clip, interactive);
            if (interactive && (description.textEntries.empty() || reaches(*view, frame))) {
                for (const auto& entry : description.textEntries)
                    m_screen.textInputs.push_back(textInputOf(entry));
            }
        }
        // What is inside a scroll view a finger drags is dragged with it.
        const std::optional<Scroller> enclosing = m_scroller;
        if (description.scroll && interactive) {
            const bool onlySideways = description.scrollsSideways && !description.scrollsVertically;
            m_scroller = Scroller { description.scroll, onlySideways ? ui::ScrollDirection::Right : ui::ScrollDirection::Down };
        }
        walkChildren(view, description, frame, clip, shown, interactive);
        m_scroller = enclosing;
    }

    void walkChildren(const ns::Ref<ui::View>& view, const ui::ViewDescription& description, const ui::Rect& frame, const ui::Rect& clip,
        bool shown, bool interactive)
    {
        ui::Rect inside = description.clipsToBounds ? clip.intersection(frame) : clip;
        switch (description.children) {
        case ui::ChildrenReading::Walk:
            break;
        case ui::ChildrenReading::Skip:
            if (shown)
                return;
            break;
        case ui::ChildrenReading::Group:
            if (shown)
                group(view, description, frame, clip, interactive);
            return;
        case ui::ChildrenReading::GroupWhenTappable:
            if (shown && interactive) {
                group(view, description, frame, clip, true);
                return;
            }
            break;
        }
        descend(view, inside, interactive);
    }

    void descend(const ns::Ref<ui::View>& view, const ui::Rect& clip, bool interactive)
    {
        auto subviews = view->subviews();
        for (const auto& subview : subviews)
            visit(subview, clip, interactive);
    }

    void add(const ui::Rect& frame, std::string text, std::function<void()> tap = {}, std::string suffix = {}, bool control = false)
    {
        pieces.push_back({ frame, std::move(text), std::move(tap), std::move(suffix), control });
        pieces.back().scroller = m_scroller;
    }

    // The texts of a view and what is inside it, in reading order, on one line.
    std::string textOf(const ns::Ref<ui::View>& view)
    {
        RenderedScreen scratch;
        Walker inner(scratch, nullptr);
        ui::Rect everywhere(-1e9, -1e9, 2e9, 2e9);
        inner.visit(view, everywhere, true);
        std::vector<std::string> texts;
        for (auto& line : readingOrder(std::move(inner.pieces))) {
            for (auto& piece : line)
                texts.push_back(piece.text);
        }
        return joined(texts, " ");
    }

    // What an element reads as: its text, or the texts of the view it reads from when they are not empty.
    std::string elementText(const ui::ViewElement& element)
    {
        if (element.textFrom) {
            std::string text = textOf(element.textFrom);
            if (!text.empty())
                return text;
        }
        return element.text;
    }

    // An overlay's elements where it places them (it stands in no window); every tap is offered.
    void addOverlayElements(const ui::ViewDescription& description)
    {
        for (const auto& element : description.elements)
            add(element.frame, elementText(element), element.tap, element.mark);
    }

private:
    // The view's elements, where they are read in the window. The back button and prompt of a bar are read
    // only in the screen's header, where `back` acts on the navigation stack. An element a finger does not
    // reach (something above it takes the touch) is read without its actions.
    void addElements(const ui::View& view, const ui::ViewDescription& description, const ui::Rect& frame, const ui::Rect& clip,
        bool interactive)
    {
        for (const auto& element : description.elements) {
            if (element.kind == ui::ViewElement::Kind::Back || element.kind == ui::ViewElement::Kind::Prompt)
                continue;
            std::string text = elementText(element);
            if (element.kind == ui::ViewElement::Kind::Title) {
                if (text.empty())
                    continue;
                text = "« " + text + " »";
            }
            std::function<void()> tap = interactive ? element.tap : nullptr;
            if (!tap && element.inertText) {
                if (element.inertText->empty())
                    continue;
                text = *element.inertText;
            }
            ui::Rect place = placeInWindow(view, description, element, frame);
            std::function<void(double)> slide = interactive ? description.slide : nullptr;
            if (tap || slide) {
                // Where a finger touches it, as much of it as shows.
                ui::Rect touched = element.touchFrame ? view.convertRectToView(*element.touchFrame, nullptr) : place;
                if (showsIn(touched, clip) && !touched.isEmpty())
                    touched = touched.intersection(clip);
                if (!reaches(view, touched)) {
                    tap = nullptr;
                    slide = nullptr;
                }
            }
            if (element.kind == ui::ViewElement::Kind::Tab && tap && m_tabs && isSameView(m_tabs->tabBar(), view))
                m_screen.tabs.push_back(tap);
            add(place, std::move(text), std::move(tap), element.mark, element.kind == ui::ViewElement::Kind::Control);
            pieces.back().slide = std::move(slide);
        }
    }

    // A view shown as one tappable piece with the texts inside it (tapped and swiped as its description
    // says while `interactive` and a finger reaches it); the controls inside it keep their own numbers and
    // follow it on its line.
    void group(const ns::Ref<ui::View>& view, const ui::ViewDescription& description, const ui::Rect& frame, const ui::Rect& clip,
        bool interactive)
    {
        const bool reached = interactive && reaches(*view, frame);
        std::function<void()> tap = reached ? description.tap : nullptr;
        Walker inner(m_screen, m_tabs, m_window);
        inner.skipped = skipped;
        inner.m_scroller = m_scroller;
        inner.descend(view, clip.intersection(frame), interactive && static_cast<bool>(description.tap));
        scrollCandidates.insert(scrollCandidates.end(), inner.scrollCandidates.begin(), inner.scrollCandidates.end());
        std::vector<std::string> texts;
        std::vector<Piece> controls;
        for (auto& line : readingOrder(std::move(inner.pieces))) {
            for (auto& piece : line) {
                if (piece.actionable())
                    controls.push_back(std::move(piece));
                else
                    texts.push_back(piece.text + piece.suffix);
            }
        }
        std::string text = joined(texts, "  ");
        add(frame, text.empty() ? description.groupPlaceholder : text, std::move(tap));
        if (reached)
            pieces.back().swipe = description.swipe;
        double step = 0;
        for (auto& control : controls) {
            step += 0.001;
            control.frame = ui::Rect(frame.minX() + step, frame.minY(), 0, frame.height());
            pieces.push_back(std::move(control));
        }
    }

    // An opaque view in the window and the number of pieces painted before it.
    struct Cover {
        ui::Rect frame;
        std::size_t firstPieceAbove;
    };

    RenderedScreen& m_screen;
    ns::Ref<ui::TabBarController> m_tabs;
    ns::Ref<ui::Window> m_window;
    std::vector<Cover> m_covers;
    // The scroll view the walk is inside now.
    std::optional<Scroller> m_scroller;
};

// What `scroll` and `scroll left|right` drag (see RenderedScreen), from the scroll views a finger reaches.
void chooseScrollViews(RenderedScreen& screen, const std::vector<Walker::ScrollCandidate>& candidates)
{
    auto area = [](const ui::Rect& rect) { return rect.width() * rect.height(); };
    const Walker::ScrollCandidate* main = nullptr;
    for (const auto& candidate : candidates) {
        if (candidate.vertically && (!main || area(candidate.shown) >= area(main->shown)))
            main = &candidate;
    }
    if (!main) {
        for (const auto& candidate : candidates) {
            if (!candidate.sideways)
                main = &candidate;
        }
    }
    if (main) {
        auto scroll = main->scroll;
        screen.scroll = [scroll](bool up) { scroll(up ? ui::ScrollDirection::Up : ui::ScrollDirection::Down); };
    }
    for (const auto& candidate : candidates) {
        if (!candidate.sideways)
            continue;
        auto scroll = candidate.scroll;
        screen.scrollSideways = [scroll](bool left) { scroll(left ? ui::ScrollDirection::Left : ui::ScrollDirection::Right); };
    }
}

// The header: the front navigation stack's bar, read from its description on a line of its own above the
// screen. Its back button pops the stack; an empty title is the top controller's. Answers false when the bar
// shows a back button that a finger does not reach.
bool readNavigationBar(Walker& header, const ns::Ref<ui::NavigationController>& navigation, const ns::Ref<ui::NavigationBar>& bar)
{
    // The bar takes no touches at all while it (or what holds it) does not.
    bool interactive = true;
    for (ns::Ref<ui::View> view = bar; view; view = view->superview())
        interactive = interactive && view->userInteractionEnabled;
    auto top = navigation->topViewController();
    if (!top)
        return true;
    bool backReached = true;
    const ui::ViewDescription description = bar->describe();
    for (const auto& element : description.elements) {
        // One line above the screen, the elements in the bar's order.
        ui::Rect place(element.frame.minX() - description.bounds.minX(), element.frame.minY() - description.bounds.minY() - 1, 0, 1);
        std::string text = header.elementText(element);
        std::function<void()> tap = element.tap;
        switch (element.kind) {
        case ui::ViewElement::Kind::Back:
            tap = [weak = ns::Weak<ui::NavigationController>(navigation)] {
                if (auto strong = weak.lock())
                    strong->popViewControllerAnimated(true);
            };
            break;
        case ui::ViewElement::Kind::Title:
            if (text.empty())
                text = top->title();
            if (text.empty())
                continue;
            text = "« " + text + " »";
            break;
        default:
            break;
        }
        if (tap && (!interactive || !header.reaches(*bar, bar->convertRectToView(element.touchFrame.value_or(element.frame), nullptr)))) {
            tap = nullptr;
            if (element.kind == ui::ViewElement::Kind::Back)
                backReached = false;
        }
        header.add(place, std::move(text), std::move(tap), element.mark);
    }
    return backReached;
}

} // namespace

const ScreenElement* RenderedScreen::element(int number) const
{
    if (number < 1 || static_cast<std::size_t>(number) > elements.size())
        return nullptr;
    return &elements[static_cast<std::size_t>(number) - 1];
}

const ScreenElement* RenderedScreen::find(std::string_view text) const
{
    if (text.empty())
        return nullptr;
    const std::function<bool(const ScreenElement&)> matches[] = {
        [text](const ScreenElement& element) { return element.text == text; },
        [text](const ScreenElement& element) { return element.text + element.mark == text; },
        [text](const ScreenElement& element) { return element.text.find(text) != std::string::npos; },
        [text](const ScreenElement& element) { return (element.text + element.mark).find(text) < element.text.size(); },
    };
    for (const auto& match : matches) {
        auto found = std::find_if(elements.begin(), elements.end(), match);
        if (found != elements.end())
            return &*found;
    }
    return nullptr;
}

bool RenderedScreen::shows(std::string_view fragment) const
{
    return text.find(fragment) != std::string::npos;
}

const TextInput* RenderedScreen::typingTarget() const
{
    for (const auto& input : textInputs) {
        if (input.isFirstResponder)
            return &input;
    }
    return textInputs.empty() ? nullptr : &textInputs.front();
}

ns::Ref<ui::Window> ScreenRenderer::keyWindow()
{
    auto& application = ui::Application::sharedApplication();
    if (auto window = application.keyWindow())
        return window;
    if (auto window = ui::Window::keyWindow())
        return window;
    auto delegate = application.delegate();
    return delegate ? delegate->window() : nullptr;
}

RenderedScreen ScreenRenderer::render(const ns::Ref<ui::Window>& window)
{
    RenderedScreen screen;
    Writer writer(screen);
    if (!window) {
        writer.line("== (no window)");
        return screen;
    }
    // What a screen refresh does first: views that asked for layout get it (a table loads its rows).
    window->layoutIfNeeded();
    auto chain = ControllerChain::of(window);
    writer.line("== " + (chain.controllers().empty() ? std::string("(no controller)") : chain.description()));
    for (const auto& overlay : ui::Overlays::overStatusBar())
        writer.line("(status) " + overlay->describe().heading);

    // Alerts and sheets in front take every tap; the screen behind them is shown without numbers.
    const auto inFront = ui::Overlays::inFront();
    writer.numbering = inFront.empty();
    if (auto composer = std::dynamic_pointer_cast<ui::ComposeViewController>(chain.frontPresented()))
        screen.backCover = ControllerChain::nameOf(*composer) + " (it closes with its own buttons)";

    // The tab bar controller of the front layer, whose tabs `tab N` selects.
    auto tabs = chain.frontTabBarController();
    Walker walker(screen, tabs, window);
    ui::Rect windowBounds = window->bounds();

    auto navigation = chain.frontNavigationController();
    if (navigation && navigation->isViewLoaded()) {
        auto bar = navigation->navigationBar();
        if (bar)
            walker.skipped.push_back(bar.get());
        if (bar && !navigation->isNavigationBarHidden() && !bar->isHidden()) {
            Walker header(screen, tabs, window);
            if (!readNavigationBar(header, navigation, bar))
                screen.backCover = "what lies over the navigation bar";
            writer.pieces(std::move(header.pieces));
        }
    }
    writer.line("--");

    // The views of the front layer: a presented controller's view covers everything behind it.
    std::vector<ns::Ref<ui::View>> roots;
    auto presented = chain.frontPresented();
    auto presentedView = presented && presented->isViewLoaded() ? presented->view() : nullptr;
    if (presentedView && presentedView->window() == window) {
        auto subviews = window->subviews();
        auto front = std::find_if(subviews.begin(), subviews.end(), [&](const auto& v) { return presentedView == v || presentedView->isDescendantOfView(v); });
        roots.assign(front, subviews.end());
    } else {
        roots = window->subviews();
    }
    for (const auto& root : roots)
        walker.visit(root, windowBounds, true);

    // Buttons laid over a hidden tab bar's area stand for the tabs, left to right.
    if (tabs && screen.tabs.empty() && tabs->isViewLoaded()) {
        auto tabView = tabs->view();
        ui::Rect area = tabView->convertRectToView(tabView->bounds(), nullptr);
        area = ui::Rect(area.minX(), area.maxY() - ui::TabBarController::kTabBarHeight, area.width(), ui::TabBarController::kTabBarHeight);
        std::vector<const Piece*> overlaid;
        for (const auto& piece : walker.pieces) {
            if (piece.control && piece.tap && piece.frame.minY() >= area.minY() - 0.5 && piece.frame.maxY() <= area.maxY() + 0.5)
                overlaid.push_back(&piece);
        }
        std::stable_sort(overlaid.begin(), overlaid.end(), [](const Piece* a, const Piece* b) { return a->frame.minX() < b->frame.minX(); });
        for (const auto* piece : overlaid)
            screen.tabs.push_back(piece->tap);
    }
    walker.dropCoveredPieces();
    chooseScrollViews(screen, walker.scrollCandidates);
    writer.pieces(std::move(walker.pieces));
    if (!writer.numbering) {
        // Nothing behind an alert or a sheet takes a finger or the keyboard.
        screen.tabs.clear();
        screen.textInputs.clear();
        screen.scroll = nullptr;
        screen.scrollSideways = nullptr;
    }

    // What stands in front of the screen, the front one last; only the front one takes taps and typing.
    for (std::size_t i = 0; i < inFront.size(); ++i) {
        writer.numbering = i + 1 == inFront.size();
        const ui::ViewDescription description = inFront[i]->describe();
        writer.line("-- " + description.heading);
        screen.backCover = description.heading;
        Walker reader(screen, nullptr);
        reader.addOverlayElements(description);
        writer.pieces(std::move(reader.pieces));
        if (writer.numbering) {
            for (const auto& entry : description.textEntries)
                screen.textInputs.push_back(textInputOf(entry));
        }
    }
    return screen;
}

RenderedScreen ScreenRenderer::renderKeyWindow()
{
    return render(keyWindow());
}

} // namespace console
