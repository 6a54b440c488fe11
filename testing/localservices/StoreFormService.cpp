#include "localservices/StoreFormService.h"

#include "localservices/StorePictures.h"
#include "localservices/StoreRecords.h"

#include "foundation/MessagePack.h"
#include "foundation/PropertyList.h"

namespace localservices {

namespace {

constexpr const char* kPropertyListType = "application/x-plist";
constexpr const char* kMessagePackType = "application/x-msgpack";
// The body of the "html" broken reply, sent as text/html through ServiceResponse::content.
constexpr const char* kBrokenPage = "<html><head><title>503</title></head><body>service busy</body></html>\n";

// What the "broken" query asks for; nothing for a whole reply.
enum class Broken { None, Empty, HTML, WrongRoot, Blank, Unknown };

// Matches the "broken" query value exactly against the four known words. An absent value is None;
// any other text is Unknown, which commonBrokenReply answers with 400.
Broken brokenOf(const ServiceRequest& request)
{
    const std::optional<std::string> broken = request.queryValue("broken");
    if (!broken)
        return Broken::None;
    if (*broken == "empty")
        return Broken::Empty;
    if (*broken == "html")
        return Broken::HTML;
    if (*broken == "wrongroot")
        return Broken::WrongRoot;
    if (*broken == "blank")
        return Broken::Blank;
    return Broken::Unknown;
}

// The broken reply every list gives alike (no body, an HTML page), or 400 for a kind the list does not
// know; nothing for a whole reply and for the list's own broken kind, which the list makes itself.
std::optional<ServiceResponse> commonBrokenReply(Broken broken, Broken ownKind)
{
    // The list's own kind comes back as nothing so that the caller can build that variant itself.
    // For example, "wrongroot" on the topic list returns nullopt here. On the search keys, whose
    // own kind is Blank, the same value falls through to the final 400.
    if (broken == Broken::None || broken == ownKind)
        return std::nullopt;
    if (broken == Broken::Empty)
        return ServiceResponse::content("text/plain; charset=utf-8", "");
    if (broken == Broken::HTML)
        return ServiceResponse::content("text/html; charset=utf-8", kBrokenPage);
    // Reached by Unknown and by another list's own kind, such as "blank" sent to a category list.
    return ServiceResponse::text(400, "unknown broken reply\n");
}

// A number as the store writes it: as an integer, or for some records as a decimal text.
ns::Value number(std::int64_t value, bool asText) { return asText ? ns::Value(std::to_string(value)) : ns::Value(value); }

// Builds one entry per category of the chosen set, taking the icon address from StorePictures so
// that the named picture exists there. For categories flagged numbersAsText, "id" and "appcount"
// become decimal texts; for example, app category 6002 writes "6002" and "87".
ns::Array categories(const std::string& base, bool games)
{
    ns::Array list;
    for (const StoreCategory& category : StoreRecords::shared().categories(games)) {
        ns::Value entry;
        entry.set("icon", base + StorePictures::categoryIconPath(category.categoryId));
        entry.set("id", number(category.categoryId, category.numbersAsText));
        entry.set("name", category.name);
        entry.set("appcount", number(category.appCount, category.numbersAsText));
        list.push_back(std::move(entry));
    }
    return list;
}

ns::Array topics(const std::string& base)
{
    using Picture = StorePictures::TopicPicture;
    ns::Array list;
    for (const StoreTopic& topic : StoreRecords::shared().topics()) {
        const std::string page = base + "/pages/topic-" + std::to_string(topic.topicId);
        ns::Value entry;
        entry.set("TopicTitle", topic.title);
        entry.set("AppCount", number(topic.appCount, topic.numbersAsText));
        entry.set("IconUrl", base + StorePictures::topicPicturePath(Picture::Banner, topic.topicId));
        entry.set("SmallIconUrl", base + StorePictures::topicPicturePath(Picture::Icon, topic.topicId));
        entry.set("Desc", topic.description);
        entry.set("TopicId", number(topic.topicId, topic.numbersAsText));
        entry.set("UrlPad", page + "-pad.html");
        entry.set("UrlPhone", page + "-phone.html");
        entry.set("CreateTime", "2013-09-01 10:00:00");
        // "IsAds" is written only when the topic holds a value, as 1 or 0. A topic whose
        // advertised is nullopt, such as 303, has no key at all.
        if (topic.advertised)
            entry.set("IsAds", *topic.advertised ? 1 : 0);
        list.push_back(std::move(entry));
    }
    return list;
}

ServiceResponse messagePackReply(const ns::Value& value)
{
    const ns::Data bytes = ns::MessagePack::encode(value);
    return ServiceResponse::content(kMessagePackType, std::string(bytes.begin(), bytes.end()));
}

ServiceResponse propertyListReply(const ns::Value& value)
{
    // When the writer yields nothing, the handler answers 500 instead of sending a partial body.
    const std::optional<ns::Data> bytes = ns::PropertyList::write(value, ns::PropertyList::Format::Xml);
    if (!bytes)
        return ServiceResponse::text(500, "the fixture is no property list\n");
    return ServiceResponse::content(kPropertyListType, std::string(bytes->begin(), bytes->end()));
}

} // namespace

void StoreFormService::addRoutes(Router& router)
{
    router.addExact("GET", kAppCategoryPath,
        [this](const ServiceRequest& request) { return categoryReply(request, false); });
    router.addExact("GET", kGameCategoryPath,
        [this](const ServiceRequest& request) { return categoryReply(request, true); });
    router.addExact("GET", kSearchKeyPath, [this](const ServiceRequest& request) { return searchKeyReply(request); });
    router.addExact("GET", kTopicListPath, [this](const ServiceRequest& request) { return topicListReply(request); });
    // The form path takes both GET and POST, and both go to formReply, so every request to it is
    // recorded.
    for (const char* method : { "GET", "POST" })
        router.addExact(method, kFormPath, [this](const ServiceRequest& request) { return formReply(request); });
}

ServiceResponse StoreFormService::categoryReply(const ServiceRequest& request, bool games) const
{
    const Broken broken = brokenOf(request);
    // WrongRoot is this list's own kind, so it passes the common check and is handled after the
    // list is built.
    if (auto reply = commonBrokenReply(broken, Broken::WrongRoot))
        return *reply;
    const ns::Array list = categories("http://" + request.host(), games);
    if (broken == Broken::WrongRoot)
        return propertyListReply(ns::Value(list));
    ns::Value reply;
    reply.set("category", ns::Value(list));
    return propertyListReply(reply);
}

ServiceResponse StoreFormService::searchKeyReply(const ServiceRequest& request) const
{
    const Broken broken = brokenOf(request);
    if (auto reply = commonBrokenReply(broken, Broken::Blank))
        return *reply;
    // "blank" answers spaces and a tab only; otherwise the reply is the fixed keys joined by ";".
    return ServiceResponse::text(200, broken == Broken::Blank ? "  \t  " : kSearchKeys);
}

ServiceResponse StoreFormService::topicListReply(const ServiceRequest& request) const
{
    const Broken broken = brokenOf(request);
    if (auto reply = commonBrokenReply(broken, Broken::WrongRoot))
        return *reply;
    ns::Array list = topics("http://" + request.host());
    // For "wrongroot", the array itself is the MessagePack root, without the "_items" map that
    // frames the normal reply.
    if (broken == Broken::WrongRoot)
        return messagePackReply(ns::Value(std::move(list)));
    ns::Value reply;
    reply.set("_items", ns::Value(std::move(list)));
    return messagePackReply(reply);
}

ServiceResponse StoreFormService::formReply(const ServiceRequest& request)
{
    {
        std::lock_guard lock(m_lock);
        m_formPosts.push_back({ request.method, request.header("Content-Type"), request.body });
    }
    return ServiceResponse::text(200, "ok\n");
}

std::vector<StoreFormService::FormPost> StoreFormService::formPosts() const
{
    // Returns a copy taken under the lock, so a caller can read it while other threads keep
    // posting.
    std::lock_guard lock(m_lock);
    return m_formPosts;
}

} // namespace localservices
