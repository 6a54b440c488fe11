#include "console/ScreenRenderer.h"

#include "console/ControllerChain.h"
#include "foundation/Text.h"
#include "framework/ImageView.h"
#include "framework/LauncherItem.h"
#include "framework/LauncherView.h"
#include "sdk/SharingClient.h"
#include "sdk/StatusBarOverlay.h"
#include "uikit/ActionSheet.h"
#include "uikit/ActivityIndicatorView.h"
#include "uikit/AlertView.h"
#include "uikit/Application.h"
#include "uikit/ApplicationDelegate.h"
#include "uikit/BarButtonItem.h"
#include "uikit/Button.h"
#include "uikit/EventDispatch.h"
#include "uikit/Image.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/MailComposeViewController.h"
#include "uikit/MessageComposeViewController.h"
#include "uikit/NavigationBar.h"
#include "uikit/NavigationController.h"
#include "uikit/NavigationItem.h"
#include "uikit/PageControl.h"
#include "uikit/ProgressView.h"
#include "uikit/ScrollView.h"
#include "uikit/SearchBar.h"
#include "uikit/SegmentedControl.h"
#include "uikit/Slider.h"
#include "uikit/Switch.h"
#include "uikit/TabBar.h"
#include "uikit/TabBarController.h"
#include "uikit/TabBarItem.h"
#include "uikit/TableView.h"
#include "uikit/TableViewCell.h"
#include "uikit/TapGestureRecognizer.h"
#include "uikit/TextField.h"
#include "uikit/TextView.h"
#include "uikit/Toolbar.h"
#include "uikit/WebView.h"
#include "uikit/Window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace console {

namespace {

// How much of a web page's or a composer's text the screen shows.
constexpr std::size_t kWebTextCodePoints = 200;

// One thing the walk found: where it is in the window, what it shows, and what a tap on it does.
struct Piece {
    ui::Rect frame;
    std::string text;
    std::function<void()> tap;
    // Shown after the text and its number, not matched by `tap TEXT` (a badge, the selected mark).
    std::string suffix;
    // A control's piece (what may stand over a hidden tab bar).
    bool control = false;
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

// Text on one line: line breaks and tabs become spaces.
std::string oneLine(std::string_view text)
{
    std::string line(text);
    std::replace_if(line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
    return ns::trimWhitespace(line);
}

ui::Rect intersection(const ui::Rect& a, const ui::Rect& b)
{
    double left = std::max(a.minX(), b.minX());
    double top = std::max(a.minY(), b.minY());
    double right = std::min(a.maxX(), b.maxX());
    double bottom = std::min(a.maxY(), b.maxY());
    if (right < left || bottom < top)
        return ui::Rect(left, top, 0, 0);
    return ui::Rect(left, top, right - left, bottom - top);
}

// Whether a rectangle in the window shows inside the clip (a point-sized view counts by its origin).
bool showsIn(const ui::Rect& frame, const ui::Rect& clip)
{
    if (frame.isEmpty())
        return clip.contains(frame.origin);
    return frame.intersects(clip);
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
        if (!lines.empty()) {
            const auto& first = lines.back().front();
            double middle = piece.frame.midY();
            if (middle >= first.frame.minY() && middle < std::max(first.frame.maxY(), first.frame.minY() + 1)) {
                lines.back().push_back(std::move(piece));
                continue;
            }
        }
        lines.push_back({ std::move(piece) });
    }
    for (auto& line : lines) {
        std::stable_sort(line.begin(), line.end(), [](const Piece& a, const Piece& b) { return a.frame.minX() < b.frame.minX(); });
    }
    return lines;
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

    std::string item(const std::string& text, std::function<void()> tap)
    {
        if (!tap || !numbering)
            return text;
        int number = static_cast<int>(m_screen.elements.size()) + 1;
        m_screen.elements.push_back({ number, text, std::move(tap) });
        return "[" + std::to_string(number) + "] " + text;
    }

    void line(const std::string& text) { m_screen.text += text + "\n"; }

    void pieces(std::vector<Piece> pieces)
    {
        for (auto& line : readingOrder(std::move(pieces))) {
            std::vector<std::string> texts;
            for (auto& piece : line)
                texts.push_back(item(piece.text, std::move(piece.tap)) + piece.suffix);
            this->line(joined(texts, "  "));
        }
    }

private:
    RenderedScreen& m_screen;
};

// What a bar item shows: the custom view's text, the title, the image's name or the system item.
std::string systemItemName(ui::BarButtonSystemItem item)
{
    static const char* const kNames[] = { "Done", "Cancel", "Edit", "Save", "Add", "", "", "Compose", "Reply",
        "Action", "Organize", "Bookmarks", "Search", "Refresh", "Stop", "Camera", "Trash", "Play", "Pause",
        "Rewind", "FastForward" };
    auto index = static_cast<std::size_t>(item);
    return index < std::size(kNames) ? kNames[index] : "";
}


std::string imageName(const ns::Ref<ui::Image>& image)
{
    return image ? image->name() : std::string();
}

std::string barItemText(const ns::Ref<ui::BarButtonItem>& item, const std::function<std::string(const ns::Ref<ui::View>&)>& textOf)
{
    if (item->customView) {
        std::string text = textOf(item->customView);
        if (!text.empty())
            return text;
    }
    if (!item->title.empty())
        return item->title;
    if (item->image && !item->image->name().empty())
        return item->image->name();
    if (item->isSystemItem())
        return systemItemName(item->systemItem());
    return "item";
}

bool isSpace(const ns::Ref<ui::BarButtonItem>& item)
{
    return item->isSystemItem()
        && (item->systemItem() == ui::BarButtonSystemItem::FixedSpace || item->systemItem() == ui::BarButtonSystemItem::FlexibleSpace);
}

// The characters of a text, one code point each (invalid bytes made valid first).
std::vector<std::string> characters(const std::string& text)
{
    std::string valid = ns::makeValidUTF8(text);
    std::vector<std::string> result;
    for (std::size_t i = 0; i < valid.size();) {
        auto lead = static_cast<unsigned char>(valid[i]);
        std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        length = std::min(length, valid.size() - i);
        result.push_back(valid.substr(i, length));
        i += length;
    }
    return result;
}

// A text input the console types into: one character at a time, as a keyboard does, so that the delegate
// sees every change; and its return (search) key.
template <class Input>
TextInput textInput(const ns::Ref<Input>& input, bool isFirstResponder, void (Input::*pressReturn)())
{
    ns::Weak<Input> weak(input);
    return { isFirstResponder,
        [weak](const std::string& typed) {
            for (const auto& character : characters(typed)) {
                auto strong = weak.lock();
                if (!strong)
                    return;
                strong->insertText(character);
            }
        },
        [weak, pressReturn] {
            if (auto strong = weak.lock())
                ((*strong).*pressReturn)();
        } };
}

// A tap as the user's finger makes it: a touch that begins and ends at the middle of the view.
std::function<void()> fingerTap(const ns::Ref<ui::View>& view)
{
    return [weak = ns::Weak<ui::View>(view)] {
        if (auto strong = weak.lock()) {
            ui::Rect bounds = strong->bounds();
            ui::EventDispatch::tap(strong, ui::Point { bounds.midX(), bounds.midY() });
        }
    };
}

// Walks a view tree in paint order and collects what shows.
class Walker {
public:
    Walker(RenderedScreen& screen, const ns::Ref<ui::TabBarController>& tabs)
        : m_screen(screen)
        , m_tabs(tabs)
    {
    }

    std::vector<Piece> pieces;
    // Views left out of the walk (the bar the header renders).
    std::vector<const ui::View*> skipped;

    void visit(const ns::Ref<ui::View>& view, const ui::Rect& clip, bool interactive)
    {
        if (!view || view->isHidden() || view->alpha() <= 0.01)
            return;
        if (std::find(skipped.begin(), skipped.end(), view.get()) != skipped.end())
            return;
        // Alerts and sheets are rendered after the screen, whatever view they were shown in.
        if (std::dynamic_pointer_cast<ui::AlertView>(view) || std::dynamic_pointer_cast<ui::ActionSheet>(view))
            return;
        interactive = interactive && view->userInteractionEnabled;
        // The bounds with their origin: a scroll view shows the part of its content at its offset.
        ui::Rect frame = view->convertRectToView(view->bounds(), nullptr);
        bool shown = showsIn(frame, clip);
        // What shows of the view decides its line: a row half under a bar is read above the bar.
        if (shown && !frame.isEmpty())
            frame = intersection(frame, clip);

        if (auto cell = std::dynamic_pointer_cast<ui::TableViewCell>(view)) {
            if (shown)
                group(cell, frame, clip, interactive ? tapOnCell(cell) : nullptr, "(row)");
            return;
        }
        if (auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(view)) {
            if (shown)
                noteScrollView(scroll);
            descend(view, intersection(clip, frame), interactive);
            return;
        }
        if (shown && describe(view, frame, interactive))
            return;
        if (shown && interactive && hasTapRecognizer(view)) {
            group(view, frame, clip, fingerTap(view), "(tap area)");
            return;
        }
        descend(view, view->clipsToBounds ? intersection(clip, frame) : clip, interactive);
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

private:
    // A view shown as one tappable piece with the texts inside it; the controls inside it keep their own
    // numbers and follow it on its line.
    void group(const ns::Ref<ui::View>& view, const ui::Rect& frame, const ui::Rect& clip, std::function<void()> tap,
        const std::string& emptyText)
    {
        Walker inner(m_screen, m_tabs);
        inner.skipped = skipped;
        inner.descend(view, intersection(clip, frame), static_cast<bool>(tap));
        std::vector<std::string> texts;
        std::vector<Piece> controls;
        for (auto& line : readingOrder(std::move(inner.pieces))) {
            for (auto& piece : line) {
                if (piece.tap)
                    controls.push_back(std::move(piece));
                else
                    texts.push_back(piece.text + piece.suffix);
            }
        }
        std::string text = joined(texts, "  ");
        add(frame, text.empty() ? emptyText : text, std::move(tap));
        double step = 0;
        for (auto& control : controls) {
            step += 0.001;
            control.frame = ui::Rect(frame.minX() + step, frame.minY(), 0, frame.height());
            pieces.push_back(std::move(control));
        }
    }

    void noteScrollView(const ns::Ref<ui::ScrollView>& scrollView)
    {
        if (!scrollView->scrollEnabled)
            return;
        m_screen.scroll = [weak = ns::Weak<ui::ScrollView>(scrollView)](bool up) {
            if (auto strong = weak.lock()) {
                double page = strong->bounds().height();
                strong->drag(ui::Point { 0, up ? -page : page });
            }
        };
    }

    static bool hasTapRecognizer(const ns::Ref<ui::View>& view)
    {
        for (const auto& recognizer : view->gestureRecognizers()) {
            if (recognizer->enabled && std::dynamic_pointer_cast<ui::TapGestureRecognizer>(recognizer))
                return true;
        }
        return false;
    }

    static std::function<void()> tapOnCell(const ns::Ref<ui::TableViewCell>& cell)
    {
        return [weak = ns::Weak<ui::TableViewCell>(cell)] {
            auto strong = weak.lock();
            if (!strong)
                return;
            for (auto view = strong->superview(); view; view = view->superview()) {
                if (auto table = std::dynamic_pointer_cast<ui::TableView>(view)) {
                    if (auto indexPath = table->indexPathForCell(strong))
                        table->tapRowAtIndexPath(*indexPath);
                    return;
                }
            }
        };
    }

    // The kinds of view the screen shows in their own way; false for a view whose subviews show it.
    bool describe(const ns::Ref<ui::View>& view, const ui::Rect& frame, bool interactive)
    {
        if (auto label = std::dynamic_pointer_cast<ui::Label>(view)) {
            std::string text = oneLine(ns::join(label->displayedLines(), " "));
            if (!text.empty())
                add(frame, text);
            return true;
        }
        if (auto field = std::dynamic_pointer_cast<ui::TextField>(view)) {
            describeTextField(field, frame, interactive);
            return true;
        }
        if (auto bar = std::dynamic_pointer_cast<ui::SearchBar>(view)) {
            describeSearchBar(bar, frame, interactive);
            return true;
        }
        if (auto toggle = std::dynamic_pointer_cast<ui::Switch>(view)) {
            bool tappable = interactive && toggle->isEnabled();
            add(frame, toggle->isOn() ? "switch on" : "switch off", tappable ? fingerTap(toggle) : nullptr, {}, true);
            return true;
        }
        if (auto slider = std::dynamic_pointer_cast<ui::Slider>(view)) {
            char value[32];
            std::snprintf(value, sizeof value, "slider %.2f", static_cast<double>(slider->value()));
            add(frame, value);
            return true;
        }
        if (auto segments = std::dynamic_pointer_cast<ui::SegmentedControl>(view)) {
            describeSegments(segments, frame, interactive);
            return true;
        }
        if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) {
            describeButton(button, frame, interactive);
            return true;
        }
        if (auto pager = std::dynamic_pointer_cast<ui::PageControl>(view)) {
            if (pager->numberOfPages() > 1)
                add(frame, "page " + std::to_string(pager->currentPage() + 1) + "/" + std::to_string(pager->numberOfPages()));
            return true;
        }
        if (auto progress = std::dynamic_pointer_cast<ui::ProgressView>(view)) {
            add(frame, "progress " + std::to_string(std::lround(progress->progress() * 100)) + "%");
            return true;
        }
        if (auto indicator = std::dynamic_pointer_cast<ui::ActivityIndicatorView>(view)) {
            if (indicator->isAnimating())
                add(frame, "(loading…)");
            return true;
        }
        if (auto text = std::dynamic_pointer_cast<ui::TextView>(view)) {
            std::string shown = oneLine(text->text());
            if (!shown.empty())
                add(frame, shown);
            return true;
        }
        if (auto image = std::dynamic_pointer_cast<ui::ImageView>(view)) {
            describeImage(view, frame, imageName(image->displayedImage()), interactive);
            return true;
        }
        if (auto image = std::dynamic_pointer_cast<fw::ImageView>(view)) {
            describeImage(view, frame, imageName(image->displayedImage()), interactive);
            return true;
        }
        if (auto web = std::dynamic_pointer_cast<ui::WebView>(view)) {
            add(frame, webText(*web));
            return true;
        }
        if (auto launcher = std::dynamic_pointer_cast<fw::LauncherView>(view)) {
            describeLauncher(launcher, frame, interactive);
            return true;
        }
        if (auto tabBar = std::dynamic_pointer_cast<ui::TabBar>(view)) {
            describeTabBar(tabBar, frame, interactive);
            return true;
        }
        if (auto toolbar = std::dynamic_pointer_cast<ui::Toolbar>(view)) {
            auto frames = toolbar->itemFrames();
            const auto& items = toolbar->items();
            for (std::size_t i = 0; i < items.size() && i < frames.size(); ++i) {
                if (isSpace(items[i]))
                    continue;
                ui::Rect itemFrame = toolbar->convertRectToView(frames[i], nullptr);
                add(itemFrame, barItemText(items[i], [this](const auto& v) { return textOf(v); }),
                    interactive && items[i]->enabled ? tapOnBarItem(items[i]) : nullptr);
            }
            return true;
        }
        if (auto bar = std::dynamic_pointer_cast<ui::NavigationBar>(view)) {
            // A bar of its own (not a navigation stack's, which the header shows): its top item.
            if (auto item = bar->topItem()) {
                std::string title = item->titleView ? textOf(item->titleView) : item->title;
                addBar(item->leftBarButtonItems(), title, item->rightBarButtonItems(), interactive, frame);
            }
            return true;
        }
        return false;
    }

    void describeButton(const ns::Ref<ui::Button>& button, const ui::Rect& frame, bool interactive)
    {
        std::string text = button->currentTitle().value_or("");
        if (text.empty())
            text = imageName(button->currentImage());
        if (text.empty())
            text = imageName(button->currentBackgroundImage());
        if (text.empty())
            text = "button";
        bool tappable = interactive && button->isEnabled();
        if (!tappable)
            text = "[" + text + "]";
        add(frame, text, tappable ? fingerTap(button) : nullptr, button->isSelected() ? " *" : "", true);
    }

    void describeImage(const ns::Ref<ui::View>& view, const ui::Rect& frame, const std::string& name, bool interactive)
    {
        bool tappable = interactive && hasTapRecognizer(view);
        if (name.empty() && !tappable)
            return;
        add(frame, name.empty() ? "(picture)" : name, tappable ? fingerTap(view) : nullptr);
    }

    void describeTextField(const ns::Ref<ui::TextField>& field, const ui::Rect& frame, bool interactive)
    {
        std::string text = field->text().empty() ? "(" + field->placeholder + ")" : oneLine(field->displayedText());
        bool usable = interactive && field->isEnabled();
        add(frame, "field: " + text, usable ? fingerTap(field) : nullptr, {}, true);
        if (usable)
            m_screen.textInputs.push_back(textInput(field, field->isFirstResponder(), &ui::TextField::returnKey));
    }

    void describeSearchBar(const ns::Ref<ui::SearchBar>& bar, const ui::Rect& frame, bool interactive)
    {
        std::string text = bar->text().empty() ? "(" + bar->placeholder() + ")" : oneLine(bar->text());
        ns::Weak<ui::SearchBar> weak(bar);
        add(frame, "search: " + text,
            interactive ? std::function<void()>([weak] {
                if (auto strong = weak.lock())
                    strong->becomeFirstResponder();
            })
                        : nullptr,
            {}, true);
        if (auto cancel = bar->cancelButton(); cancel && bar->showsCancelButton() && !cancel->isHidden()) {
            ui::Rect cancelFrame = cancel->convertRectToView(cancel->bounds(), nullptr);
            describeButton(cancel, cancelFrame, interactive);
        }
        if (interactive)
            m_screen.textInputs.push_back(textInput(bar, bar->isEditing(), &ui::SearchBar::clickSearchButton));
    }

    void describeSegments(const ns::Ref<ui::SegmentedControl>& segments, const ui::Rect& frame, bool interactive)
    {
        std::size_t count = segments->numberOfSegments();
        double x = frame.minX();
        for (std::size_t i = 0; i < count; ++i) {
            double width = count ? frame.width() / static_cast<double>(count) : 0;
            std::string text = segments->titleForSegmentAtIndex(i).value_or("");
            if (text.empty())
                text = imageName(segments->imageForSegmentAtIndex(i));
            if (text.empty())
                text = "segment " + std::to_string(i + 1);
            bool tappable = interactive && segments->isEnabled() && segments->isEnabledForSegmentAtIndex(i);
            std::function<void()> tap;
            if (tappable) {
                // The finger lands on the segment's own part of the control.
                tap = [weak = ns::Weak<ui::SegmentedControl>(segments), i, count] {
                    if (auto strong = weak.lock()) {
                        ui::Rect bounds = strong->bounds();
                        double segmentWidth = bounds.width() / static_cast<double>(count);
                        ui::EventDispatch::tap(strong, ui::Point { bounds.minX() + segmentWidth * (static_cast<double>(i) + 0.5), bounds.midY() });
                    }
                };
            }
            add(ui::Rect(x, frame.minY(), width, frame.height()), text, std::move(tap),
                static_cast<std::int64_t>(i) == segments->selectedSegmentIndex() ? " *" : "", true);
            x += width;
        }
    }

    void describeLauncher(const ns::Ref<fw::LauncherView>& launcher, const ui::Rect& frame, bool interactive)
    {
        const auto& pages = launcher->pages();
        auto index = static_cast<std::size_t>(std::max<std::int64_t>(0, launcher->currentPageIndex()));
        if (index >= pages.size())
            return;
        std::int64_t columns = std::max<std::int64_t>(1, launcher->columnCount());
        ns::Weak<fw::LauncherView> weak(launcher);
        const auto& page = pages[index];
        for (std::size_t i = 0; i < page.size(); ++i) {
            const auto& item = page[i];
            // One line per row of the grid, the items of a row left to right.
            double row = static_cast<double>(static_cast<std::int64_t>(i) / columns);
            double column = static_cast<double>(static_cast<std::int64_t>(i) % columns);
            ui::Rect itemFrame(frame.minX() + column, frame.minY() + row, 0.5, 0.5);
            auto badge = item->badgeText();
            ns::Weak<fw::LauncherItem> weakItem(item);
            add(itemFrame, item->title(),
                interactive && !launcher->isEditing() ? std::function<void()>([weak, weakItem] {
                    auto strong = weak.lock();
                    auto strongItem = weakItem.lock();
                    if (strong && strongItem)
                        strong->selectItem(strongItem);
                })
                                                      : nullptr,
                badge && !badge->empty() ? " (" + *badge + ")" : "");
            if (launcher->isEditing() && item->canDelete && interactive) {
                add(ui::Rect(itemFrame.minX() + 0.1, itemFrame.minY(), 0.1, 0.5), "✕ " + item->title(), [weak, weakItem] {
                    auto strong = weak.lock();
                    auto strongItem = weakItem.lock();
                    if (strong && strongItem)
                        strong->closeItem(strongItem);
                });
            }
        }
        if (pages.size() > 1)
            add(ui::Rect(frame.minX(), frame.maxY() - 1, 0.5, 0.5), "page " + std::to_string(index + 1) + "/" + std::to_string(pages.size()));
    }

    void describeTabBar(const ns::Ref<ui::TabBar>& tabBar, const ui::Rect& frame, bool interactive)
    {
        const auto& items = tabBar->items();
        if (items.empty())
            return;
        bool ownBar = m_tabs && m_tabs->tabBar() == tabBar;
        double width = frame.width() / static_cast<double>(items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            const auto& item = items[i];
            std::string text = !item->title.empty() ? item->title : imageName(item->image);
            if (text.empty())
                text = "tab " + std::to_string(i + 1);
            std::string suffix;
            if (item->badgeValue)
                suffix += " (" + *item->badgeValue + ")";
            if (tabBar->selectedItem() == item)
                suffix += " *";
            std::function<void()> tap;
            if (interactive && item->enabled) {
                if (ownBar) {
                    tap = [weak = ns::Weak<ui::TabBarController>(m_tabs), i] {
                        if (auto strong = weak.lock())
                            strong->tapTabAtIndex(i);
                    };
                } else {
                    tap = [weak = ns::Weak<ui::TabBar>(tabBar), i] {
                        if (auto strong = weak.lock())
                            strong->tapItemAtIndex(i);
                    };
                }
                if (ownBar)
                    m_screen.tabs.push_back(tap);
            }
            add(ui::Rect(frame.minX() + width * static_cast<double>(i), frame.minY(), width, frame.height()), text, tap, suffix);
        }
    }

public:
    // A navigation bar's line: left items, the title, right items.
    void addBar(const std::vector<ns::Ref<ui::BarButtonItem>>& left, const std::string& title,
        const std::vector<ns::Ref<ui::BarButtonItem>>& right, bool interactive, const ui::Rect& frame)
    {
        double x = frame.minX();
        auto addItems = [&](const std::vector<ns::Ref<ui::BarButtonItem>>& items) {
            for (const auto& item : items) {
                if (!item || isSpace(item))
                    continue;
                x += 0.01;
                add(ui::Rect(x, frame.minY(), 0, frame.height()), barItemText(item, [this](const auto& v) { return textOf(v); }),
                    interactive && item->enabled ? tapOnBarItem(item) : nullptr);
            }
        };
        addItems(left);
        x += 0.01;
        if (!title.empty())
            add(ui::Rect(x, frame.minY(), 0, frame.height()), "« " + title + " »");
        addItems(right);
    }

    static std::function<void()> tapOnBarItem(const ns::Ref<ui::BarButtonItem>& item)
    {
        return [weak = ns::Weak<ui::BarButtonItem>(item)] {
            if (auto strong = weak.lock())
                strong->tap();
        };
    }

    static std::string webText(const ui::WebView& web)
    {
        std::string text = "web: " + oneLine(web.pageTitle());
        if (!web.requestURL().empty())
            text += " <" + web.requestURL() + ">";
        if (web.isLoading())
            text += " (loading)";
        std::string body = oneLine(web.pageText());
        if (!body.empty()) {
            std::string start = ns::substringToIndex(body, kWebTextCodePoints);
            text += " " + start + (start.size() < body.size() ? "…" : "");
        }
        return text;
    }

private:
    RenderedScreen& m_screen;
    ns::Ref<ui::TabBarController> m_tabs;
};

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
    for (const auto& element : elements) {
        if (element.text == text)
            return &element;
    }
    for (const auto& element : elements) {
        if (element.text.find(text) != std::string::npos)
            return &element;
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
    auto& overlay = sdk::StatusBarOverlay::sharedInstance();
    if (const auto& message = overlay.currentMessage())
        writer.line("(status) " + oneLine(message->text));

    // Alerts and sheets in front take every tap; the screen behind them is shown without numbers.
    auto alerts = ui::AlertView::shownAlerts();
    auto sheets = ui::ActionSheet::shownSheets();
    const auto* share = sdk::SharingClient::currentSheet();
    writer.numbering = alerts.empty() && sheets.empty() && !share;

    // The tab bar controller of the front layer, whose tabs `tab N` selects.
    ns::Ref<ui::TabBarController> tabs;
    auto presented = chain.frontPresented();
    for (const auto& controller : chain.controllers()) {
        if (controller == presented)
            tabs = nullptr;
        if (auto found = std::dynamic_pointer_cast<ui::TabBarController>(controller))
            tabs = found;
    }

    Walker walker(screen, tabs);
    ui::Rect windowBounds = window->bounds();

    // The navigation bar of the front stack, as the header of the screen.
    auto navigation = chain.frontNavigationController();
    if (navigation && navigation->isViewLoaded()) {
        auto bar = navigation->navigationBar();
        if (bar)
            walker.skipped.push_back(bar.get());
        if (bar && !navigation->isNavigationBarHidden() && !bar->isHidden()) {
            Walker header(screen, tabs);
            auto top = navigation->topViewController();
            auto item = top ? top->navigationItem() : nullptr;
            ui::Rect frame(0, -1, windowBounds.width(), 1);
            if (item) {
                const auto& stack = navigation->viewControllers();
                if (stack.size() > 1 && item->leftBarButtonItems().empty() && !item->hidesBackButton) {
                    auto previous = stack[stack.size() - 2]->navigationItem();
                    std::string back = previous->backBarButtonItem && !previous->backBarButtonItem->title.empty()
                        ? previous->backBarButtonItem->title
                        : (!previous->title.empty() ? previous->title : "Back");
                    header.add(ui::Rect(-1, -1, 0, 1), "‹ " + back, [weak = ns::Weak<ui::NavigationController>(navigation)] {
                        if (auto strong = weak.lock())
                            strong->popViewControllerAnimated(true);
                    });
                }
                std::string title = item->titleView ? header.textOf(item->titleView) : item->title;
                if (title.empty() && top)
                    title = top->title();
                header.addBar(item->leftBarButtonItems(), title, item->rightBarButtonItems(), true, frame);
                if (!item->prompt.empty())
                    header.add(ui::Rect(-2, -2, 0, 1), oneLine(item->prompt));
            }
            writer.pieces(std::move(header.pieces));
        }
    }
    writer.line("--");

    // The views of the front layer: a presented controller's view covers everything behind it.
    std::vector<ns::Ref<ui::View>> roots;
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
    writer.pieces(std::move(walker.pieces));
    // A composer shows what is being written (its cancel and send items are on its bar above).
    if (auto mail = std::dynamic_pointer_cast<ui::MailComposeViewController>(presented)) {
        const auto& written = mail->mail();
        writer.line("-- mail to: " + ns::join(written.toRecipients, ", ") + (written.ccRecipients.empty() ? "" : " cc: " + ns::join(written.ccRecipients, ", ")));
        writer.line("subject: " + oneLine(written.subject));
        writer.line(oneLine(ns::substringToIndex(written.body, kWebTextCodePoints)) + (written.attachments.empty() ? "" : " (" + std::to_string(written.attachments.size()) + " attachments)"));
    } else if (auto message = std::dynamic_pointer_cast<ui::MessageComposeViewController>(presented)) {
        writer.line("-- message to: " + ns::join(message->recipients, ", "));
        writer.line(oneLine(ns::substringToIndex(message->body, kWebTextCodePoints)));
    }
    if (!writer.numbering) {
        // Nothing behind an alert or a sheet takes a finger or the keyboard.
        screen.tabs.clear();
        screen.textInputs.clear();
        screen.scroll = nullptr;
    }

    // What stands in front of the screen, the front one last; only the front one takes taps.
    if (share) {
        writer.numbering = alerts.empty() && sheets.empty();
        writer.line("-- share: " + oneLine(share->text) + (share->image ? " (with picture)" : ""));
        std::vector<std::string> choices;
        for (auto platform : share->platforms) {
            choices.push_back(writer.item(std::string(sdk::sharePlatformName(platform)), [platform] { sdk::SharingClient::choosePlatform(platform); }));
        }
        choices.push_back(writer.item("close", [] { sdk::SharingClient::closeShareSheet(); }));
        writer.line(joined(choices, "  "));
    }
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        writer.numbering = alerts.empty() && i + 1 == sheets.size();
        const auto& sheet = sheets[i];
        writer.line("-- sheet: " + oneLine(sheet->title));
        std::vector<std::string> buttons;
        for (std::int64_t b = 0; b < sheet->numberOfButtons(); ++b) {
            buttons.push_back(writer.item(sheet->buttonTitleAtIndex(b), [weak = ns::Weak<ui::ActionSheet>(sheet), b] {
                if (auto strong = weak.lock())
                    strong->tapButtonAtIndex(b);
            }));
        }
        writer.line(joined(buttons, "  "));
    }
    for (std::size_t i = 0; i < alerts.size(); ++i) {
        writer.numbering = i + 1 == alerts.size();
        const auto& alert = alerts[i];
        writer.line("-- alert: " + oneLine(alert->title));
        if (!alert->message.empty())
            writer.line(oneLine(alert->message));
        for (std::size_t f = 0;; ++f) {
            auto field = alert->textFieldAtIndex(f);
            if (!field)
                break;
            writer.line("field: " + (field->text().empty() ? "(" + field->placeholder + ")" : oneLine(field->displayedText())));
            if (writer.numbering)
                screen.textInputs.push_back(textInput(field, field->isFirstResponder(), &ui::TextField::returnKey));
        }
        std::vector<std::string> buttons;
        for (std::int64_t b = 0; b < alert->numberOfButtons(); ++b) {
            buttons.push_back(writer.item(alert->buttonTitleAtIndex(b), [weak = ns::Weak<ui::AlertView>(alert), b] {
                if (auto strong = weak.lock())
                    strong->tapButtonAtIndex(b);
            }));
        }
        writer.line(joined(buttons, "  "));
    }
    return screen;
}

RenderedScreen ScreenRenderer::renderKeyWindow()
{
    return render(keyWindow());
}

} // namespace console
