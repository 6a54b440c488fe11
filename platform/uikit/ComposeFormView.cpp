/*
 * Builds the composer's description anew on each call. describe asks the form callback for a form
 * and hands it to a FormPage. The page moves a shared top cursor down the bounds, adding drawings
 * and readable elements to the description as it goes. The fields come first. Then comes either
 * the entry box alone, or the wrapped text followed by the attachments.
 */
#include "uikit/ComposeFormView.h"

#include "uikit/Font.h"
#include "uikit/Image.h"
#include "uikit/ViewDescription.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

const Color kCaptionColor(0.56, 0.56, 0.58);
const Color kRuleColor(0.8, 0.8, 0.82);
const Color kEntryBarColor(0.94, 0.94, 0.95);
const Color kAttachmentColor(0.9, 0.9, 0.92);
// The rule under each field is this tall, and the entry box outline is this wide.
constexpr double kRuleWidth = 0.5;
constexpr double kCaptionGap = 6;
constexpr double kTextGap = 10;
constexpr double kEntryBoxInset = 6;
constexpr double kEntryBoxRadius = 6;
constexpr double kFileBoxSide = 60;

// What a view of the form shows and reads, built from the top down.
class FormPage {
public:
    // The page writes into the caller's description, which must outlive it.
    FormPage(ViewDescription& description, const Rect& area)
        : m_description(description)
        , m_area(area)
        , m_font(Font::systemFontOfSize(ComposeFormView::kFontSize))
    {
    }

    double top() const { return m_top; }
    void setTop(double top) { m_top = top; }

    void addField(const ComposeForm::Field& field)
    {
        // Each row has a fixed height; the next item starts at the row's bottom.
        const Rect row(m_area.minX(), m_top, m_area.width(), ComposeFormView::kFieldHeight);
        // Rounded up so the value never overlaps the caption: a width of 39.2 gives 40.
        const double captionWidth = std::ceil(TextMetrics::widthOfLine(field.caption, m_font->pointSize()));
        const Rect caption(row.minX() + ComposeFormView::kMargin, row.minY(), captionWidth, row.height());
        const double valueLeft = caption.maxX() + kCaptionGap;
        // With an area 320 wide and a caption 40 wide, the caption spans 10 to 50 and the value
        // starts at 56, 254 wide. A caption too wide for the row gives the value width 0.
        const Rect value(valueLeft, row.minY(), std::max(0.0, row.maxX() - ComposeFormView::kMargin - valueLeft), row.height());
        addText(caption, field.caption, kCaptionColor);
        addText(value, TextMetrics::fitLine(oneLineText(field.value), m_font->pointSize(), value.width(), LineBreakMode::TailTruncation),
            Color::blackColor());
        // The rule starts under the caption, not at the row's left edge, and runs to the row's
        // right edge.
        m_description.drawings.push_back(ShapeDrawing { Rect(caption.minX(), row.maxY() - kRuleWidth, row.maxX() - caption.minX(), kRuleWidth), kRuleColor });
        const std::string reading = oneLineText(field.caption + " " + field.value);
        m_description.elements.push_back(ViewElement { .frame = row, .text = reading });
        m_top = row.maxY();
    }

    // The lines of the text wrapped to the width that fit between the top and `bottom`.
    std::vector<std::string> linesAbove(const std::string& text, double width, double bottom) const
    {
        std::vector<std::string> lines = TextMetrics::wrap(text, m_font->pointSize(), width, LineBreakMode::WordWrap);
        // Counts whole lines only, and room above the top gives 0. For example, 100 points of room
        // and a line height of 18 give 5 lines.
        const auto fitting = static_cast<std::size_t>(std::max(0.0, std::floor((bottom - m_top) / m_font->lineHeight())));
        if (lines.size() > fitting)
            lines.resize(fitting);
        return lines;
    }

    void addLines(const std::vector<std::string>& lines, double left, double width)
    {
        for (const auto& line : lines) {
            const Rect frame(left, m_top, width, m_font->lineHeight());
            addText(frame, line, Color::blackColor());
            // Blank lines take up space and are drawn, but they add no readable element.
            if (const std::string reading = oneLineText(line); !reading.empty())
                m_description.elements.push_back(ViewElement { .frame = frame, .text = reading });
            m_top = frame.maxY();
        }
    }

    // An attachment under the text: a picture at its size (narrowed to the width), or a box with its name.
    void addAttachment(const ComposeForm::Attachment& attachment)
    {
        const double width = m_area.width() - 2 * ComposeFormView::kMargin;
        Size size { kFileBoxSide, kFileBoxSide };
        // A picture with no width or height keeps the 60 by 60 box size but is still drawn as a
        // picture.
        if (attachment.picture && attachment.picture->size().width > 0 && attachment.picture->size().height > 0) {
            size = attachment.picture->size();
            // Keeps the aspect ratio: 600 by 400 in a width of 300 becomes 300 by 200.
            if (size.width > width)
                size = Size { width, size.height * width / size.width };
        }
        const Rect frame(m_area.minX() + ComposeFormView::kMargin, m_top, size.width, size.height);
        // An attachment that runs past the bottom is skipped without moving the top, so a later,
        // shorter one can still fit.
        if (frame.maxY() > m_area.maxY())
            return;
        if (attachment.picture) {
            m_description.drawings.push_back(PictureDrawing { frame, attachment.picture });
        } else {
            m_description.drawings.push_back(ShapeDrawing { frame, kAttachmentColor, kEntryBoxRadius });
            // The name is inset 4 on each side and truncated in the middle to the box's width less
            // 8.
            addText(frame.insetBy(4, 0), TextMetrics::fitLine(attachment.fileName, m_font->pointSize(), frame.width() - 8, LineBreakMode::MiddleTruncation),
                Color::darkGrayColor(), TextAlignment::Center);
        }
        m_description.elements.push_back(ViewElement { .frame = frame, .text = oneLineText(attachment.fileName) });
        m_top = frame.maxY() + kTextGap;
    }

    // The text in the entry box at the foot of the area, over the entry bar, as tall as its lines (at most
    // as tall as the room under the fields).
    void addEntryBox(const std::string& text)
    {
        const double lineHeight = m_font->lineHeight();
        const double textWidth = m_area.width() - 2 * (ComposeFormView::kMargin + kEntryBoxInset);
        // At least one line, so empty text still gets a box one line tall.
        const std::size_t wrapped = std::max<std::size_t>(1, TextMetrics::wrap(text, m_font->pointSize(), textWidth, LineBreakMode::WordWrap).size());
        const double roomHeight = m_area.maxY() - m_top - kTextGap - 4 * kEntryBoxInset;
        // The box is at most the room under the fields, and never less than one line. With a line
        // height of 18, three wrapped lines and room for 10 give a box 3 × 18 + 12 = 66 tall, and
        // a bar 78 tall at the foot.
        const auto room = static_cast<std::size_t>(std::max(1.0, std::floor(roomHeight / lineHeight)));
        const double boxHeight = static_cast<double>(std::min(wrapped, room)) * lineHeight + 2 * kEntryBoxInset;
        const Rect bar(m_area.minX(), m_area.maxY() - boxHeight - 2 * kEntryBoxInset, m_area.width(), boxHeight + 2 * kEntryBoxInset);
        const Rect box = bar.insetBy(ComposeFormView::kMargin, kEntryBoxInset);
        m_description.drawings.push_back(ShapeDrawing { bar, kEntryBarColor });
        m_description.drawings.push_back(ShapeDrawing { box, Color::whiteColor(), kEntryBoxRadius });
        m_description.drawings.push_back(ShapeDrawing { box, kRuleColor, 0, kRuleWidth });
        // The text starts one inset inside the box. It is cut to the lines that end one inset
        // above the box's bottom.
        m_top = box.minY() + kEntryBoxInset;
        addLines(linesAbove(text, textWidth, box.maxY() - kEntryBoxInset), box.minX() + kEntryBoxInset, textWidth);
    }

private:
    void addText(const Rect& frame, const std::string& text, const Color& color, TextAlignment alignment = TextAlignment::Left)
    {
        TextDrawing drawing;
        drawing.frame = frame;
        drawing.text = text;
        // Every text uses the page's single system font size.
        drawing.fontSize = m_font->pointSize();
        drawing.color = color;
        drawing.alignment = alignment;
        m_description.drawings.push_back(std::move(drawing));
    }

    ViewDescription& m_description;
    Rect m_area;
    ns::Ref<Font> m_font;
    double m_top = 0;
};

} // namespace

ns::Ref<ComposeFormView> ComposeFormView::initWithForm(const Rect& frame, std::function<ComposeForm()> form)
{
    // The frame must be set up first; the settings below apply to the view it made.
    initWithFrame(frame);
    m_form = std::move(form);
    setBackgroundColor(Color::whiteColor());
    autoresizingMask = Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight;
    return self<ComposeFormView>();
}

ViewDescription ComposeFormView::describe() const
{
    ViewDescription description = View::describe();
    description.readOwnElementsOnly();
    // Without a form callback, only the plain view description is given.
    if (!m_form)
        return description;
    const ComposeForm form = m_form();
    const Rect area = bounds();
    FormPage page(description, area);
    page.setTop(area.minY());
    for (const auto& field : form.fields)
        page.addField(field);
    // An entry-box form shows only its fields and the box; its attachments are not drawn.
    if (form.textPlace == ComposeForm::TextPlace::EntryBox) {
        page.addEntryBox(form.text);
        return description;
    }
    // The text starts one gap below the last field and is cut at the area's bottom. The
    // attachments start one more gap below the text.
    page.setTop(page.top() + kTextGap);
    const double width = area.width() - 2 * kMargin;
    page.addLines(page.linesAbove(form.text, width, area.maxY()), area.minX() + kMargin, width);
    page.setTop(page.top() + kTextGap);
    for (const auto& attachment : form.attachments)
        page.addAttachment(attachment);
    return description;
}

} // namespace ui
