/*
 * Shows the picture at an address and draws it plainly or through a style. setUrlPath and reload
 * choose a source by scheme: bundle and Documents files are read at once, and http or https goes
 * through one tracked URLRequest. Every request callback is compared with m_request, so a detached
 * load is ignored. Success and failure both go through imageDidLoad or imageDidFail, which set the
 * picture or log, then tell the delegate. drawRect either places displayedImage by the content
 * mode, or runs the style into a private context and replays its records clipped to clippedRect.
 */
#include "framework/ImageView.h"

#include "foundation/FileIO.h"
#include "foundation/Log.h"
#include "foundation/Sandbox.h"
#include "framework/ImageStyle.h"
#include "framework/ImageViewDelegate.h"
#include "framework/Style.h"
#include "framework/URLImageResponse.h"
#include "framework/URLRequest.h"
#include "uikit/Drawing.h"
#include "uikit/Image.h"
#include "uikit/ViewDescription.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace fw {

namespace {

// Both file schemes are matched by plain prefix; the rest of the address after the prefix is taken
// as the file name.
constexpr std::string_view kBundleScheme = "bundle://";
constexpr std::string_view kDocumentsScheme = "documents://";

bool hasPrefix(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// A file name from an address names one file of its folder, nothing else.
bool isSingleComponent(std::string_view name)
{
    // Rejects "", ".", "..", any name with a slash and any embedded NUL; "a/b" and "../x" fail,
    // while "..x" or "logo.png" pass.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos
        && name.find('\0') == std::string_view::npos;
}

// Hands one record on with its rectangle cut to the clip; nothing of it is left when the clip misses it.
void replayClipped(ui::GraphicsContext& graphics, const ui::DrawingRecord& record, const ui::Rect& clip)
{
    // A record outside the clip is dropped whole; for example a 0..200 wide fill under a 0..100
    // clip keeps only 0..100.
    const ui::Rect rect = record.rect.intersection(clip);
    if (rect.isEmpty())
        return;
    switch (record.kind) {
    case ui::DrawingRecord::Kind::Image:
        // A picture keeps its size and is cut, as a clipped drawing would cut it.
        graphics.drawImageClipped(record.image, record.rect, rect);
        break;
    case ui::DrawingRecord::Kind::Fill:
        // A fill or stroke recorded without a colour is replayed with a default-constructed Color.
        graphics.fillRect(record.color.value_or(ui::Color()), rect);
        break;
    case ui::DrawingRecord::Kind::Stroke:
        graphics.strokeRect(record.color.value_or(ui::Color()), rect);
        break;
    case ui::DrawingRecord::Kind::Text:
        // Text keeps its optional colour as recorded and only its rectangle is cut.
        graphics.drawText(record.text, rect, record.color);
        break;
    }
}

} // namespace

ImageView::ImageView() = default;

// A load in flight is left to run: the queue keeps it, its picture still fills the URL cache, and the
// delegates are held weakly, so it calls nothing here.
ImageView::~ImageView() = default;

ns::Ref<ui::View> ImageView::initWithFrame(const ui::Rect& frame)
{
    ui::View::initWithFrame(frame);
    // Each view made through initWithFrame starts drawing its full width under a style.
    m_cliprectscale = 1.0;
    return self<ui::View>();
}

void ImageView::setUrlPath(const std::string& urlPath)
{
    // Setting the same address again is a no-op only while a picture is shown or a load runs;
    // after a failure the same address tries again.
    if (urlPath == m_urlPath && (isLoaded() || isLoading()))
        return;
    // The old load is detached before the picture is dropped, so a late reply for the old address
    // cannot set a picture.
    stopLoading();
    m_image = nullptr;
    m_urlPath = urlPath;
    setNeedsDisplay();
    // reload may finish before returning: a file address, or a reply the URL cache answers, calls
    // imageDidLoad at once. An empty address returns straight away, leaving the default image.
    reload();
}

void ImageView::setDefaultImage(const ns::Ref<ui::Image>& image)
{
    m_defaultImage = image;
    setNeedsDisplay();
}

void ImageView::setImage(const ns::Ref<ui::Image>& image)
{
    m_image = image;
    // Only a non-null picture resizes the view; the origin is kept and the size becomes the
    // picture's size.
    if (image && autoresizesToImage) {
        const ui::Rect frame = this->frame();
        setFrame(ui::Rect(frame.origin, image->size()));
    }
    setNeedsDisplay();
}

ns::Ref<ui::Image> ImageView::displayedImage() const
{
    return m_image ? m_image : m_defaultImage;
}

void ImageView::setStyle(const ns::Ref<Style>& style)
{
    m_style = style;
    setNeedsDisplay();
}

void ImageView::setCliprectscale(double scale)
{
    m_cliprectscale = scale;
    setNeedsDisplay();
}

bool ImageView::isLoading() const
{
    return m_request && m_request->isLoading();
}

bool ImageView::isFileURL(const std::string& url)
{
    return hasPrefix(url, kBundleScheme) || hasPrefix(url, kDocumentsScheme);
}

ns::Ref<ui::Image> ImageView::imageFromFileURL(const std::string& url, std::string* error)
{
    // Every failure path returns null and writes its reason only when the caller passed an error
    // string.
    auto fail = [error](const char* text) -> ns::Ref<ui::Image> {
        if (error)
            *error = text;
        return nullptr;
    };
    const std::string_view address = url;
    if (hasPrefix(address, kBundleScheme)) {
        const std::string_view name = address.substr(kBundleScheme.size());
        // A bundle name that is not a single component is never looked up.
        auto image = isSingleComponent(name) ? ui::Image::imageNamed(std::string(name)) : nullptr;
        return image ? image : fail("no such picture in the bundle");
    }
    if (hasPrefix(address, kDocumentsScheme)) {
        const std::string_view name = address.substr(kDocumentsScheme.size());
        if (!isSingleComponent(name))
            return fail("the file name is not a single name");
        const std::string path = ns::Sandbox::documentsPath() + "/" + std::string(name);
        // The read first tells a missing file apart from one that exists but does not decode, so
        // each gets its own reason.
        if (!ns::readFile(path))
            return fail("the picture file is missing");
        auto image = ui::Image::imageWithContentsOfFile(path);
        return image ? image : fail("the file is not a PNG or JPEG picture");
    }
    return fail("the address is not a file address");
}

void ImageView::reload()
{
    // This guard makes reload idempotent: once a picture is shown or a request is in flight,
    // nothing new starts.
    if (m_urlPath.empty() || isLoaded() || isLoading())
        return;
    if (isFileURL(m_urlPath)) {
        std::string error;
        if (auto image = imageFromFileURL(m_urlPath, &error))
            imageDidLoad(image);
        else
            imageDidFail(error);
    } else if (hasPrefix(m_urlPath, "http://") || hasPrefix(m_urlPath, "https://")) {
        // The view is the request's delegate.
        auto request = ns::alloc<URLRequest>()->initWithURL(m_urlPath, self<ImageView>());
        request->setResponse(ns::alloc<URLImageResponse>());
        // m_request is set before send, because a cached reply can call requestDidFinishLoad
        // during send, and that callback only acts when the request equals m_request.
        m_request = request;
        request->send();
    } else {
        // Any other address, such as one with no scheme, fails at once, with a log line and a
        // delegate call.
        imageDidFail("the address has no scheme this view reads");
    }
}

void ImageView::stopLoading()
{
    if (!m_request)
        return;
    // Detached, not cancelled: the load goes on and its picture still fills the URL cache.
    auto request = std::move(m_request);
    request->removeDelegate(self<ImageView>());
}

void ImageView::unsetImage()
{
    stopLoading();
    m_image = nullptr;
    setNeedsDisplay();
}

void ImageView::imageDidLoad(const ns::Ref<ui::Image>& image)
{
    // The picture is set, and the view possibly resized, before the delegate hears of it, so the
    // delegate sees the new state.
    setImage(image);
    if (auto delegate = this->delegate())
        delegate->didLoadImage(self<ImageView>(), image);
}

void ImageView::imageDidFail(const std::string& error)
{
    ns::log("Image view: no picture for \"" + m_urlPath + "\": " + error);
    if (auto delegate = this->delegate())
        delegate->didFailLoadWithError(self<ImageView>(), error);
}

void ImageView::requestDidStartLoad(const ns::Ref<URLRequest>& request)
{
    // Callbacks from a request that was detached or replaced are ignored.
    if (request != m_request)
        return;
    if (auto delegate = this->delegate())
        delegate->imageViewDidStartLoad(self<ImageView>());
}

void ImageView::requestDidFinishLoad(const ns::Ref<URLRequest>& request)
{
    if (request != m_request)
        return;
    // The request is forgotten before the picture is handed on, so isLoading is already false when
    // setImage and the delegate run.
    m_request = nullptr;
    // A response of another type, or one with no picture, counts as a failure.
    auto response = std::dynamic_pointer_cast<URLImageResponse>(request->response());
    if (response && response->image())
        imageDidLoad(response->image());
    else
        imageDidFail("the reply held no picture");
}

void ImageView::didFailLoadWithError(const ns::Ref<URLRequest>& request, const std::string& error)
{
    if (request != m_request)
        return;
    m_request = nullptr;
    imageDidFail(error);
}

void ImageView::requestDidCancelLoad(const ns::Ref<URLRequest>& request)
{
    // A cancelled load only stops being tracked; no delegate is told.
    if (request == m_request)
        m_request = nullptr;
}

ui::Rect ImageView::clippedRect() const
{
    double scale = m_cliprectscale;
    // The negated comparison also catches NaN, since every comparison with NaN is false; 1.7
    // becomes 1, so a 200-wide view with 0.5 clips to 100.
    if (!(scale >= 0)) // negative or not a number
        scale = 0;
    if (scale > 1)
        scale = 1;
    const ui::Size size = bounds().size;
    // The strip starts at the bounds' origin and keeps the full height; only the width shrinks.
    return ui::Rect(0, 0, size.width * scale, size.height);
}

void ImageView::drawLayer(const ui::Rect& rect, const Style& style)
{
    // Called back by a content style through StyleContext::delegate; with no picture or no current
    // context it draws nothing.
    auto image = displayedImage();
    auto* graphics = ui::GraphicsContext::current();
    if (!image || !graphics)
        return;
    const auto* imageStyle = dynamic_cast<const ImageStyle*>(&style);
    // An ImageStyle's own content mode wins over the view's own.
    const ui::ContentMode mode = imageStyle ? imageStyle->contentMode : contentMode;
    graphics->drawImage(image, ImageStyle::rectForImage(image->size(), rect, mode));
}

void ImageView::drawRect(const ui::Rect& rect)
{
    auto* graphics = ui::GraphicsContext::current();
    if (!graphics)
        return;
    if (m_style) {
        // The style draws over the whole rectangle into a context of its own; what it drew is then
        // clipped to the narrowed rectangle and handed on.
        std::vector<ui::DrawingRecord> drawn;
        {
            // The style draws into its own recording context sized to the rectangle. Its records
            // are taken before the scope ends, and only then replayed clipped.
            ui::GraphicsContext styleContext(rect.size);
            StyleContext context;
            context.frame = rect;
            context.contentFrame = rect;
            // Setting the view as the style's delegate is what routes content styles back to
            // drawLayer.
            context.delegate = this;
            m_style->draw(context);
            drawn = styleContext.takeRecords();
        }
        // The clip is computed from the bounds, not from the rectangle being drawn.
        const ui::Rect clip = clippedRect();
        for (const auto& record : drawn)
            replayClipped(*graphics, record, clip);
        return;
    }
    if (auto image = displayedImage())
        graphics->drawImage(image, ImageStyle::rectForImage(image->size(), rect, contentMode));
}

ui::Size ImageView::sizeThatFits(ui::Size size) const
{
    (void)size;
    // The proposed size is ignored: the shown picture's size, else the current bounds' size.
    if (auto image = displayedImage())
        return image->size();
    return bounds().size;
}

ui::ViewDescription ImageView::describe() const
{
    ui::ViewDescription description = ui::View::describe();
    // Whether the base description carried a tap decides between a tappable element and a plain
    // reading one.
    const bool tapRecognizer = static_cast<bool>(description.tap);
    description.role = ui::ViewRole::Picture;
    description.readOwnElementsOnly();
    const ns::Ref<ui::Image> image = displayedImage();
    // An explicit accessibility label overrides the picture's name.
    const std::string name = accessibilityLabel.value_or(ui::imageNameOf(image));
    if (tapRecognizer)
        description.elements.push_back(ui::ViewElement { .frame = bounds(), .text = name.empty() ? "(picture)" : name, .inertText = name, .tap = ui::fingerTap(*this) });
    else if (!name.empty())
        description.elements.push_back(ui::ViewElement { .frame = bounds(), .text = name });
    // Without a style, the base drawings are replaced by the one placed picture, or by none. With
    // a style, the base description's drawings stay.
    if (!m_style) {
        description.drawings.clear();
        if (image)
            description.drawings.push_back(ui::PictureDrawing { ImageStyle::rectForImage(image->size(), bounds(), contentMode), image });
    }
    return description;
}

} // namespace fw
