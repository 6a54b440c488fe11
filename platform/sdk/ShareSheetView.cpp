#include "sdk/ShareSheetView.h"

#include "sdk/SharingClient.h"
#include "uikit/Image.h"
#include "uikit/Overlays.h"
#include "uikit/Screen.h"
#include "uikit/TextMetrics.h"
#include "uikit/ViewDescription.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace sdk {

namespace {

constexpr double kShareMargin = 8;
constexpr double kSharePictureSide = 52;
constexpr double kShareTextFontSize = 13;
// The share's text shows whole up to this many lines, each given the room a Chinese font's line takes.
constexpr std::size_t kShareTextMaxLines = 6;
constexpr double kShareTextLineHeight = 1.5 * kShareTextFontSize;
constexpr double kShareButtonHeight = 44;
constexpr double kShareButtonInset = 3;
constexpr double kShareTitlePadding = 2;
constexpr double kShareTitleFontSize = 14;
constexpr int kShareColumns = 4;

struct Choice {
    std::string title;
    std::function<void()> tap;
};

// The sheet's choices: its platforms by the names people know them by, then its cancel button.
std::vector<Choice> choicesOf(const SharingClient::Sheet& sheet)
{
    std::vector<Choice> choices;
    for (auto platform : sheet.platforms)
        choices.push_back(Choice { std::string(sharePlatformTitle(platform)), [platform] { SharingClient::choosePlatform(platform); } });
    choices.push_back(Choice { ShareSheetView::kCancelTitle, [] { SharingClient::closeShareSheet(); } });
    return choices;
}

// One size for every button's title, the largest up to 14 points at which the longest fits whole.
double titleFontSize(const std::vector<Choice>& choices, double buttonWidth)
{
    double widest = 0;
    for (const Choice& choice : choices)
        widest = std::max(widest, ui::TextMetrics::widthOfLine(choice.title, 1));
    const double room = buttonWidth - 2 * (kShareButtonInset + kShareTitlePadding);
    return widest > 0 ? std::min(kShareTitleFontSize, room / widest) : kShareTitleFontSize;
}

} // namespace

void ShareSheetView::addOverlaySource()
{
    ui::Overlays::setSource(ui::Overlays::Layer::Sheet, "sdk.ShareSheet", []() -> std::vector<ns::Ref<ui::View>> {
        if (!SharingClient::currentSheet())
            return {};
        return { ns::alloc<ShareSheetView>()->init() };
    });
}

ui::ViewDescription ShareSheetView::describe() const
{
    ui::ViewDescription description = ui::View::describe();
    description.role = ui::ViewRole::ShareSheet;
    description.overlay = true;
    description.readOwnElementsOnly();
    const SharingClient::Sheet* sheet = SharingClient::currentSheet();
    if (!sheet)
        return description;
    description.heading = "share: " + ui::oneLineText(sheet->text) + (sheet->image ? " (with picture)" : "");

    // The choices read on one line; they paint in rows of buttons with the cancel button under them.
    const std::vector<Choice> choices = choicesOf(*sheet);
    for (std::size_t i = 0; i < choices.size(); ++i) {
        description.elements.push_back(ui::ViewElement { .frame = ui::Rect(0.01 * static_cast<double>(i), 1000, 0, 0),
            .text = choices[i].title,
            .tap = choices[i].tap });
    }

    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    const double width = screen.width() - 2 * kShareMargin;
    const double textLeft = kShareMargin + (sheet->image ? kSharePictureSide + kShareMargin : 0);
    const double textWidth = width - kShareMargin - textLeft;
    const auto textLines = std::min(kShareTextMaxLines,
        ui::TextMetrics::wrap(sheet->text, kShareTextFontSize, textWidth, ui::LineBreakMode::WordWrap).size());
    const double textHeight = std::max(kSharePictureSide, kShareTextLineHeight * static_cast<double>(textLines));
    const auto platformRows = (sheet->platforms.size() + kShareColumns - 1) / kShareColumns;
    const double height = textHeight + kShareButtonHeight * static_cast<double>(platformRows + 1) + 3 * kShareMargin;
    const ui::Rect box(kShareMargin, screen.maxY() - height - kShareMargin, width, height);
    auto& drawings = description.drawings;
    // The drawings are made in place in the list, not as temporary variants moved in: an optimising gcc
    // cannot follow such a move past the alternatives it does not hold and warns of uninitialised reads.
    drawings.emplace_back(ui::ShapeDrawing { screen, ui::Color(0, 0, 0, 0.4) });
    drawings.emplace_back(ui::ShapeDrawing { box, ui::Color(0.97, 0.97, 0.97), 10 });
    if (sheet->image) {
        drawings.emplace_back(ui::PictureDrawing {
            ui::Rect(box.minX() + kShareMargin, box.minY() + kShareMargin, kSharePictureSide, kSharePictureSide), sheet->image });
    }
    drawings.emplace_back(ui::TextDrawing { .frame = ui::Rect(box.minX() + textLeft, box.minY() + kShareMargin, textWidth, textHeight),
        .text = sheet->text,
        .fontSize = kShareTextFontSize,
        .maxLines = static_cast<int>(kShareTextMaxLines) });
    const double buttonWidth = width / kShareColumns;
    const double fontSize = titleFontSize(choices, buttonWidth);
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const bool cancel = i + 1 == choices.size();
        const double row = cancel ? static_cast<double>(platformRows) : static_cast<double>(i / kShareColumns);
        const double column = cancel ? 0 : static_cast<double>(i % kShareColumns);
        const ui::Rect cell(box.minX() + buttonWidth * column, box.minY() + textHeight + 2 * kShareMargin + kShareButtonHeight * row,
            cancel ? width : buttonWidth, kShareButtonHeight);
        const ui::Rect button = cell.insetBy(kShareButtonInset, kShareButtonInset);
        drawings.emplace_back(ui::ShapeDrawing { button, ui::Color::whiteColor(), 6 });
        drawings.emplace_back(ui::TextDrawing { .frame = button,
            .text = choices[i].title,
            .fontSize = fontSize,
            .color = cancel ? ui::Color::redColor() : ui::Color(0, 0.48, 1),
            .alignment = ui::TextAlignment::Center });
    }
    return description;
}

} // namespace sdk
