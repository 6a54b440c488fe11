/*
 * Loads a page into a web view and keeps what can be read of it (title, text and links) plus a
 * back-and-forward history. A load starts in start or loadHTML, which first ask the delegate and
 * cancel any load under way. It then fetches over HTTP(S) through a Loader, reads one file from
 * the bundle, or posts the given markup. Every outcome ends in finish or fail, which parse the
 * markup with readPage and then move the history. A load number, the pending-local flag and the
 * identity of the current connection keep a stale or cancelled load from delivering. describe
 * presents the result as a page's drawings plus one readable element.
 */
#include "uikit/WebView.h"

#include "foundation/Bundle.h"
#include "foundation/FileIO.h"
#include "foundation/HTMLEntities.h"
#include "foundation/RunLoop.h"
#include "foundation/Text.h"
#include "http/Error.h"
#include "http/URLConnection.h"
#include "http/URLConnectionDelegate.h"
#include "uikit/ViewDescription.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace ui {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Character references decoded, runs of white space made one space, the ends trimmed.
std::string cleanText(std::string_view raw)
{
    std::string decoded = ns::stringByDecodingHTMLEntities(raw);
    std::string out;
    out.reserve(decoded.size());
    bool pendingSpace = false;
    for (char c : decoded) {
        if (isSpace(c)) {
            // A space is only remembered once some text has been written, and it is only written
            // before the next non-space character. Leading and trailing white space therefore
            // vanish, and "  a \n b " becomes "a b".
            pendingSpace = !out.empty();
            continue;
        }
        if (pendingSpace)
            out += ' ';
        pendingSpace = false;
        out += c;
    }
    return out;
}

// The scheme of an address in lower case ("http"), empty when it has none.
std::string schemeOf(std::string_view url)
{
    for (std::size_t i = 0; i < url.size(); ++i) {
        char c = url[i];
        if (c == ':')
            return i == 0 ? std::string() : ns::lowercase(url.substr(0, i));
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'))
            return {};
    }
    return {};
}

// A link address made absolute against the page's address.
std::string resolveURL(const std::string& base, const std::string& ref)
{
    if (ref.empty())
        return base;
    if (!schemeOf(ref).empty())
        return ref;
    std::string baseScheme = schemeOf(base);
    // A relative link on a page without a scheme (such as one loaded from a bare name) stays as
    // written.
    if (baseScheme.empty())
        return ref;
    // Bundle addresses have no directories, so a relative link names another top-level file in the
    // bundle.
    if (baseScheme == "bundle")
        return "bundle://" + ref;
    if (ref.rfind("//", 0) == 0)
        return baseScheme + ":" + ref;
    std::size_t authorityStart = base.find("://");
    authorityStart = authorityStart == std::string::npos ? baseScheme.size() + 1 : authorityStart + 3;
    std::size_t pathStart = base.find_first_of("/?#", authorityStart);
    std::string origin = base.substr(0, pathStart);
    std::string path = pathStart == std::string::npos ? "/" : base.substr(pathStart);
    if (ref[0] == '/')
        return origin + ref;
    std::size_t end = path.find_first_of("?#");
    std::string pathOnly = path.substr(0, end);
    if (pathOnly.empty())
        pathOnly = "/";
    if (ref[0] == '#' || ref[0] == '?')
        return origin + pathOnly + ref;
    return origin + pathOnly.substr(0, pathOnly.rfind('/') + 1) + ref;
}

bool startsWithNoCase(std::string_view text, std::size_t at, std::string_view prefix)
{
    if (text.size() - at < prefix.size())
        return false;
    // The prefix must already be lower case, because only the text's characters are folded.
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != prefix[i])
            return false;
    return true;
}

// The value of an attribute inside a tag's text, when present.
std::optional<std::string> attributeValue(std::string_view tag, std::string_view name)
{
    std::size_t i = 0;
    while (i < tag.size()) {
        // The scan skips to the next letter, so quotes, '/' and stray characters between
        // attributes are passed over.
        while (i < tag.size() && !std::isalpha(static_cast<unsigned char>(tag[i])))
            ++i;
        std::size_t nameStart = i;
        while (i < tag.size() && !isSpace(tag[i]) && tag[i] != '=' && tag[i] != '>' && tag[i] != '/')
            ++i;
        std::string attribute = ns::lowercase(tag.substr(nameStart, i - nameStart));
        while (i < tag.size() && isSpace(tag[i]))
            ++i;
        // An attribute with no '=' (such as "disabled") has no value, so the scan moves on to the
        // next name.
        if (i >= tag.size() || tag[i] != '=')
            continue;
        ++i;
        while (i < tag.size() && isSpace(tag[i]))
            ++i;
        std::string value;
        if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) {
            char quote = tag[i++];
            std::size_t close = tag.find(quote, i);
            // An unclosed quote takes the rest of the tag as the value. The index then moves past
            // the end, which ends the loop.
            if (close == std::string_view::npos)
                close = tag.size();
            value = tag.substr(i, close - i);
            i = close + 1;
        } else {
            std::size_t start = i;
            while (i < tag.size() && !isSpace(tag[i]) && tag[i] != '>')
                ++i;
            value = tag.substr(start, i - start);
        }
        // The attribute names are lower-cased, so `name` must be given in lower case: "HREF='x'"
        // matches "href".
        if (attribute == name)
            return value;
    }
    return std::nullopt;
}

bool isBlockTag(std::string_view name)
{
    static constexpr std::string_view blocks[] = { "br", "p", "div", "li", "ul", "ol", "tr", "td", "th", "table", "h1", "h2",
        "h3", "h4", "h5", "h6", "hr", "section", "article", "header", "footer", "nav", "dd", "dt", "dl", "blockquote", "pre",
        "form", "option", "body", "head", "html", "title" };
    for (auto block : blocks)
        if (name == block)
            return true;
    return false;
}

struct PageContent {
    std::string title;
    std::string text;
    std::vector<WebView::Link> links;
};

// One pass over the markup: linear in its length, whatever its shape.
PageContent readPage(std::string_view html, const std::string& pageURL)
{
    PageContent page;
    std::string text;
    std::string title;
    std::optional<std::string> linkURL;
    std::string linkText;
    bool inTitle = false;
    bool titleSeen = false;
    std::size_t i = 0;
    auto endLink = [&] {
        if (linkURL)
            page.links.push_back({ cleanText(linkText), resolveURL(pageURL, ns::stringByDecodingHTMLEntities(*linkURL)) });
        linkURL.reset();
        linkText.clear();
    };
    while (i < html.size()) {
        char c = html[i];
        if (c != '<') {
            // Characters of the first title go to the title only, and later titles are dropped, so
            // no title text shows in the body.
            if (inTitle) {
                if (!titleSeen)
                    title += c;
            } else {
                text += c;
                if (linkURL)
                    linkText += c;
            }
            ++i;
            continue;
        }
        if (html.compare(i, 4, "<!--") == 0) {
            std::size_t close = html.find("-->", i + 4);
            // An unclosed comment hides the rest of the markup.
            i = close == std::string_view::npos ? html.size() : close + 3;
            continue;
        }
        std::size_t nameStart = i + 1;
        bool closing = nameStart < html.size() && html[nameStart] == '/';
        if (closing)
            ++nameStart;
        std::size_t nameEnd = nameStart;
        while (nameEnd < html.size() && std::isalnum(static_cast<unsigned char>(html[nameEnd])))
            ++nameEnd;
        // Markup declarations such as "<!DOCTYPE html>" or "<?xml ...?>" go through as tags with
        // an empty name, so they are skipped without adding text.
        if (nameEnd == nameStart && !(nameStart < html.size() && (html[nameStart] == '!' || html[nameStart] == '?'))) {
            // A "<" that starts no tag is text.
            if (inTitle) {
                if (!titleSeen)
                    title += c;
            } else
                text += c;
            ++i;
            continue;
        }
        std::string name = ns::lowercase(html.substr(nameStart, nameEnd - nameStart));
        std::size_t tagEnd = nameEnd;
        char quote = 0;
        // A '>' inside a quoted attribute value does not end the tag, so `<a title="x>y" href=z>`
        // is read as one tag.
        while (tagEnd < html.size() && (quote || html[tagEnd] != '>')) {
            if (quote && html[tagEnd] == quote)
                quote = 0;
            else if (!quote && (html[tagEnd] == '"' || html[tagEnd] == '\''))
                quote = html[tagEnd];
            ++tagEnd;
        }
        std::string_view tag = html.substr(nameEnd, tagEnd - nameEnd);
        i = tagEnd < html.size() ? tagEnd + 1 : html.size();

        if (!closing && (name == "script" || name == "style")) {
            // Raw text up to the matching end tag, dropped.
            std::string endTag = "</" + name;
            std::size_t close = html.find('<', i);
            // The end tag is matched case-insensitively, so "</SCRIPT>" closes "<script>". With no
            // end tag, the rest of the markup is dropped.
            while (close != std::string_view::npos && !startsWithNoCase(html, close, endTag))
                close = html.find('<', close + 1);
            std::size_t after = close == std::string_view::npos ? close : html.find('>', close);
            i = after == std::string_view::npos ? html.size() : after + 1;
            continue;
        }
        if (name == "title") {
            // Only the first title names the page; none is shown as text.
            inTitle = !closing;
            if (closing)
                titleSeen = true;
            continue;
        }
        if (name == "a") {
            // Every <a> or </a> closes the open link first, so an anchor left open ends where the
            // next one starts. An <a> without href starts no link.
            endLink();
            if (!closing)
                if (auto href = attributeValue(tag, "href"))
                    linkURL = *href;
        }
        if (isBlockTag(name)) {
            text += ' ';
            if (linkURL)
                linkText += ' ';
        }
    }
    // A link still open at the end of the markup is kept, with the text it had gathered.
    endLink();
    page.title = cleanText(title);
    page.text = cleanText(text);
    return page;
}

WebViewError errorFor(const http::Error& error, const std::string& url)
{
    // Error kinds without a code of their own, such as a file write failure, report the resource
    // as unavailable. An empty message is replaced by the kind's own description.
    std::int64_t code = WebViewError::kResourceUnavailable;
    switch (error.kind) {
    case http::ErrorKind::ConnectionFailure:
        code = WebViewError::kCannotConnectToHost;
        break;
    case http::ErrorKind::NotConnectedToInternet:
        code = WebViewError::kNotConnectedToInternet;
        break;
    case http::ErrorKind::TimedOut:
        code = WebViewError::kTimedOut;
        break;
    case http::ErrorKind::Cancelled:
        code = WebViewError::kCancelled;
        break;
    case http::ErrorKind::BodyTooLarge:
        code = WebViewError::kDataLengthExceedsMaximum;
        break;
    case http::ErrorKind::FileWriteFailure:
        break;
    }
    return { code, url, error.message.empty() ? http::describe(error.kind) : error.message };
}

} // namespace

// Receives one page for the web view, on the main loop. Holds the web view weakly: a connection that
// outlives it delivers to nobody.
class WebView::Loader : public http::URLConnectionDelegate {
public:
    explicit Loader(const ns::Ref<WebView>& view)
        : m_view(view)
    {
    }

    void didReceiveResponse(const std::shared_ptr<http::URLConnection>&, const http::URLResponse& response) override
    {
        // Each response starts the body afresh, so only the data after the last response counts.
        m_status = response.statusCode;
        m_body.clear();
    }

    void didReceiveData(const std::shared_ptr<http::URLConnection>& connection, const ns::Data& data) override
    {
        // Data that would take the body past kMaximumPageBytes cancels the connection and fails
        // the load instead of growing the buffer.
        if (m_body.size() + data.size() > kMaximumPageBytes) {
            connection->cancel();
            if (auto view = owner(connection))
                view->fail({ WebViewError::kDataLengthExceedsMaximum, view->m_request.url, "the page is too large" });
            return;
        }
        m_body.append(data.begin(), data.end());
    }

    void didFailWithError(const std::shared_ptr<http::URLConnection>& connection, const http::Error& error) override
    {
        if (auto view = owner(connection))
            view->fail(errorFor(error, view->m_request.url));
    }

    void connectionDidFinishLoading(const std::shared_ptr<http::URLConnection>& connection) override
    {
        if (auto view = owner(connection))
            view->finish(m_body, m_status);
    }

private:
    // The web view, while this connection is still the one it waits for.
    ns::Ref<WebView> owner(const std::shared_ptr<http::URLConnection>& connection) const
    {
        auto view = m_view.lock();
        // After a stop or a newer load the view holds another connection or none, so the callbacks
        // of a superseded connection find no owner and do nothing.
        return view && view->m_connection == connection ? view : nullptr;
    }

    ns::Weak<WebView> m_view;
    std::string m_body;
    int m_status = 0;
};

WebView::WebView()
{
    // A page's ground is white until the page says otherwise, as in a browser.
    setBackgroundColor(Color::whiteColor());
}

WebView::~WebView()
{
    // A connection still running when the view goes away is cancelled, so it stops fetching for a
    // view that is gone.
    if (m_connection)
        m_connection->cancel();
}

void WebView::loadRequest(const std::string& url)
{
    loadRequest(http::URLRequest::requestWithURL(url, http::URLRequestCachePolicy::UseProtocolCachePolicy, http::kDefaultURLRequestTimeout));
}

void WebView::loadRequest(const http::URLRequest& request)
{
    start(request, WebViewNavigationType::Other, HistoryMove::NewPage);
}

void WebView::followLink(const std::string& url)
{
    std::string absolute = resolveURL(m_request.url, url);
    start(http::URLRequest::requestWithURL(absolute, http::URLRequestCachePolicy::UseProtocolCachePolicy, http::kDefaultURLRequestTimeout),
        WebViewNavigationType::LinkClicked, HistoryMove::NewPage);
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL)
{
    loadHTML(html, baseURL, WebViewNavigationType::Other);
}

void WebView::loadHTML(const std::string& html, const std::string& baseURL, WebViewNavigationType type)
{
    // Markup with no base address is known as "about:blank". Relative links in it are then
    // resolved against that address.
    std::string url = baseURL.empty() ? "about:blank" : baseURL;
    auto me = self<WebView>();
    if (auto listener = delegate(); listener && !listener->shouldStartLoadWithRequest(me, url, type))
        return;
    // A load still under way is cancelled, and the delegate is told (kCancelled) before the new
    // load begins.
    cancelCurrent(true);
    m_request = http::URLRequest {};
    m_request.url = url;
    // The markup is kept so that reload can show it again without fetching anything.
    m_htmlSource = html;
    // Shown markup leaves the history as it is.
    m_pendingMove = HistoryMove::Stay;
    ++m_loadNumber;
    // The markup is handed over through the main loop rather than shown now, and the delegate
    // hears of the start right after.
    postLocal(html, 0, {});
    if (auto listener = delegate())
        listener->webViewDidStartLoad(me);
}

void WebView::reload()
{
    if (m_request.url.empty())
        return;
    if (m_htmlSource) {
        std::string html = *m_htmlSource;
        // "about:blank" is passed back as an empty base, so loadHTML names the page the same way
        // again.
        loadHTML(html, m_request.url == "about:blank" ? std::string() : m_request.url, WebViewNavigationType::Reload);
        return;
    }
    // A fetched page is loaded again with the same request, and the history stays where it is.
    start(m_request, WebViewNavigationType::Reload, HistoryMove::Stay);
}

void WebView::stopLoading()
{
    cancelCurrent(true);
}

bool WebView::canGoBack() const
{
    // The index is checked only with a history present; before the first finished page it means
    // nothing.
    return !m_history.empty() && m_historyIndex > 0;
}

bool WebView::canGoForward() const
{
    return !m_history.empty() && m_historyIndex + 1 < m_history.size();
}

void WebView::goBack()
{
    if (!canGoBack())
        return;
    // The history index moves only when the page finishes (see finish), so a back load that fails
    // or is stopped leaves the position unchanged.
    start(http::URLRequest::requestWithURL(m_history[m_historyIndex - 1], http::URLRequestCachePolicy::UseProtocolCachePolicy,
              http::kDefaultURLRequestTimeout),
        WebViewNavigationType::BackForward, HistoryMove::Back);
}

void WebView::goForward()
{
    if (!canGoForward())
        return;
    start(http::URLRequest::requestWithURL(m_history[m_historyIndex + 1], http::URLRequestCachePolicy::UseProtocolCachePolicy,
              http::kDefaultURLRequestTimeout),
        WebViewNavigationType::BackForward, HistoryMove::Forward);
}

void WebView::start(const http::URLRequest& request, WebViewNavigationType type, HistoryMove move)
{
    auto me = self<WebView>();
    // The delegate may refuse the load, and then nothing changes: the current page and any load
    // under way go on.
    if (auto listener = delegate(); listener && !listener->shouldStartLoadWithRequest(me, request.url, type))
        return;
    cancelCurrent(true);
    m_request = request;
    m_htmlSource.reset();
    m_pendingMove = move;
    // Raising the load number makes any local result already posted for an earlier load ignore
    // itself (see postLocal).
    ++m_loadNumber;

    std::string scheme = schemeOf(request.url);
    if (scheme == "http" || scheme == "https") {
        auto loader = std::make_shared<Loader>(me);
        // The connection is made without starting it. A request it cannot take fails the load
        // through the main loop, with no start message sent.
        auto connection = ns::alloc<http::URLConnection>()->initWithRequest(request, loader, false);
        if (!connection) {
            postLocal({}, WebViewError::kBadURL, "bad address");
            return;
        }
        m_loader = loader;
        m_connection = connection;
        if (auto listener = delegate())
            listener->webViewDidStartLoad(me);
        // Started after the delegate heard of it, so a connection that fails at once cannot overtake.
        if (m_connection == connection)
            connection->start();
        return;
    }
    if (scheme == "bundle") {
        loadBundleFile(request.url.compare(6, 3, "://") == 0 ? request.url.substr(9) : std::string());
        if (auto listener = delegate())
            listener->webViewDidStartLoad(me);
        return;
    }
    // Any other scheme fails through the main loop, with no start message sent.
    postLocal({}, WebViewError::kUnsupportedURL, "unsupported URL");
}

void WebView::loadBundleFile(const std::string& name)
{
    // A bundle address names one file at the top of the bundle, never a path out of it.
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "." || name == "..") {
        postLocal({}, WebViewError::kBadURL, "not a bundle file name");
        return;
    }
    // The name can hold no separator and is not "." or "..", so the path always stays inside the
    // bundle's resource folder.
    auto text = ns::readTextFile(ns::Bundle::mainBundle().resourcePath() + "/" + name);
    if (!text) {
        postLocal({}, WebViewError::kFileDoesNotExist, "no such file in the bundle");
        return;
    }
    if (text->size() > kMaximumPageBytes) {
        postLocal({}, WebViewError::kDataLengthExceedsMaximum, "the page is too large");
        return;
    }
    postLocal(std::move(*text), 0, {});
}

void WebView::postLocal(std::string body, std::int64_t errorCode, std::string message)
{
    // This flag marks a local load as under way. cancelCurrent clears it, so a posted result that
    // arrives after a stop is dropped.
    m_pendingLocal = true;
    std::uint64_t number = m_loadNumber;
    ns::Weak<WebView> weak = self<WebView>();
    ns::RunLoop::main()->post([weak, number, body = std::move(body), errorCode, message = std::move(message)] {
        auto view = weak.lock();
        // The result is dropped if the view is gone, the load was stopped, or a newer load has
        // raised the number since this was posted.
        if (!view || !view->m_pendingLocal || view->m_loadNumber != number)
            return;
        view->m_pendingLocal = false;
        // Error code 0 means success, and the body is shown with status 0.
        if (errorCode != 0)
            view->fail({ errorCode, view->m_request.url, message });
        else
            view->finish(body, 0);
    });
}

void WebView::cancelCurrent(bool tell)
{
    // With nothing loading there is nothing to cancel, so the delegate is not told of a
    // cancellation.
    if (!isLoading())
        return;
    if (m_connection)
        m_connection->cancel();
    m_connection.reset();
    m_loader.reset();
    m_pendingLocal = false;
    if (tell)
        if (auto listener = delegate())
            listener->didFailLoadWithError(self<WebView>(), { WebViewError::kCancelled, m_request.url, "cancelled" });
}

void WebView::finish(const std::string& body, int statusCode)
{
    m_connection.reset();
    m_loader.reset();
    m_statusCode = statusCode;
    showPage(body);
    switch (m_pendingMove) {
    case HistoryMove::NewPage:
        // A new page drops every entry after the current one before it is added. For history [A,
        // B, C] at index 0, loading D gives [A, D] at index 1.
        if (!m_history.empty())
            m_history.resize(m_historyIndex + 1);
        m_history.push_back(m_request.url);
        m_historyIndex = m_history.size() - 1;
        break;
    case HistoryMove::Back:
        // Back and forward moves are applied only here, once the page has arrived, so a failed
        // move leaves the history position unchanged.
        if (m_historyIndex > 0)
            --m_historyIndex;
        break;
    case HistoryMove::Forward:
        if (m_historyIndex + 1 < m_history.size())
            ++m_historyIndex;
        break;
    case HistoryMove::Stay:
        break;
    }
    if (auto listener = delegate())
        listener->webViewDidFinishLoad(self<WebView>());
}

void WebView::fail(const WebViewError& error)
{
    // A failure leaves the last page's title, text, links and history as they were.
    m_connection.reset();
    m_loader.reset();
    if (auto listener = delegate())
        listener->didFailLoadWithError(self<WebView>(), error);
}

void WebView::showPage(const std::string& html)
{
    PageContent page = readPage(html, m_request.url);
    m_title = std::move(page.title);
    m_text = std::move(page.text);
    m_links = std::move(page.links);
}

std::string WebView::stringByEvaluatingJavaScriptFromString(const std::string& script) const
{
    // Only a read of the page's title is answered: " document.title;; " trims to "document.title"
    // and gives the title. Any other script gives an empty string.
    std::string trimmed = ns::trim(script);
    while (!trimmed.empty() && trimmed.back() == ';')
        trimmed.pop_back();
    return trimmed == "document.title" ? m_title : std::string();
}

ViewDescription WebView::describe() const
{
    // How much of the page's text the screen reads.
    constexpr std::size_t kWebReadCodePoints = 200;
    constexpr double kWebPageMargin = 8;
    // The web view reads as one element over its whole bounds, and its subviews are not read.
    ViewDescription description = View::describe();
    description.role = ViewRole::WebPage;
    description.readOwnElementsOnly();
    std::string text = "web: " + oneLineText(m_title);
    if (!m_request.url.empty())
        text += " <" + m_request.url + ">";
    if (isLoading())
        text += " (loading)";
    const std::string body = oneLineText(m_text);
    if (!body.empty()) {
        const std::string start = ns::substringToIndex(body, kWebReadCodePoints);
        // The text is cut to its first 200 code points. The "…" is added only when that cut left
        // some of the text out.
        text += " " + start + (start.size() < body.size() ? "…" : "");
    }
    description.elements.push_back(ViewElement { .frame = bounds(), .text = text });
    // With bounds of 320 by 480, the page is (8, 8, 304, 464): the title is drawn at y 8, and the
    // body text 30 points lower at y 38.
    const Rect page = bounds().insetBy(kWebPageMargin, kWebPageMargin);
    double top = page.minY();
    if (!m_title.empty()) {
        TextDrawing title;
        title.frame = Rect(page.minX(), top, page.width(), 22);
        title.text = oneLineText(m_title);
        title.bold = true;
        // Made in place: a temporary drawing moved in makes gcc 12 warn of the picture kind's unset pointer.
        description.drawings.emplace_back(std::move(title));
        top += 30;
    }
    if (!m_text.empty()) {
        TextDrawing words;
        words.fontSize = 14;
        const auto lines = TextMetrics::wrap(m_text, words.fontSize, page.width(), LineBreakMode::WordWrap);
        // Lines of a painted face stand taller than the measuring metrics' lines.
        const double height = static_cast<double>(lines.size()) * words.fontSize * 1.5;
        // The text's height is its wrapped line count times 1.5 times the font size, held between
        // 0 and the room left on the page. Ten 14-point lines take 210 of the 434 points left
        // below y 38.
        words.frame = Rect(page.minX(), top, page.width(), std::clamp(page.maxY() - top, 0.0, height));
        words.text = m_text;
        words.maxLines = 0;
        description.drawings.emplace_back(std::move(words));
    }
    return description;
}

} // namespace ui
