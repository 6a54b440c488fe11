#include "localservices/StoreFormService.h"

#include "foundation/MessagePack.h"
#include "foundation/PropertyList.h"


namespace localservices {

namespace {

constexpr const char* kPropertyListType = "application/x-plist";
constexpr const char* kMessagePackType = "application/x-msgpack";
constexpr const char* kBrokenPage = "<html><head><title>503</title></head><body>service busy</body></html>\n";

// What the "broken" query asks for; nothing for a whole reply.
enum class Broken { None, Empty, HTML, WrongRoot, Blank, Unknown };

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
    if (broken == Broken::None || broken == ownKind)
        return std::nullopt;
    if (broken == Broken::Empty)
        return ServiceResponse::content("text/plain; charset=utf-8", "");
    if (broken == Broken::HTML)
        return ServiceResponse::content("text/html; charset=utf-8", kBrokenPage);
    return ServiceResponse::text(400, "unknown broken reply\n");
}

ns::Value category(const std::string& base, ns::Value id, const char* name, ns::Value count)
{
    ns::Value entry;
    entry.set("icon", base + "/store/icons/category-" + id.description() + ".png");
    entry.set("id", std::move(id));
    entry.set("name", name);
    entry.set("appcount", std::move(count));
    return entry;
}

ns::Array categories(const std::string& base, bool games)
{
    if (games)
        return { category(base, 7001, "动作", 45), category(base, "7003", "休闲", "150") };
    return { category(base, 6000, "商务", 120), category(base, "6002", "工具", "87"), category(base, 6005, "社交", 64) };
}

ns::Value topic(const std::string& base, ns::Value id, const char* title, ns::Value appCount, std::optional<int> isAds)
{
    const std::string page = base + "/store/topics/" + id.description();
    ns::Value entry;
    entry.set("TopicTitle", title);
    entry.set("AppCount", std::move(appCount));
    entry.set("IconUrl", page + "/banner.png");
    entry.set("SmallIconUrl", page + "/icon.png");
    entry.set("Desc", std::string(title) + "：精选应用");
    entry.set("TopicId", std::move(id));
    entry.set("UrlPad", page + "/pad.html");
    entry.set("UrlPhone", page + "/phone.html");
    entry.set("CreateTime", "2013-09-01 10:00:00");
    if (isAds)
        entry.set("IsAds", *isAds);
    return entry;
}

ns::Array topics(const std::string& base)
{
    return {
        topic(base, 301, "开学必备", 12, 1),
        topic(base, "302", "效率办公", "8", 0),
        topic(base, 303, "旅行好帮手", 15, std::nullopt),
        topic(base, 304, "本周限免", 6, 1),
        topic(base, 305, "摄影达人", 20, 0),
    };
}

ServiceResponse messagePackReply(const ns::Value& value)
{
    const ns::Data bytes = ns::MessagePack::encode(value);
    return ServiceResponse::content(kMessagePackType, std::string(bytes.begin(), bytes.end()));
}

ServiceResponse propertyListReply(const ns::Value& value)
{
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
    for (const char* method : { "GET", "POST" })
        router.addExact(method, kFormPath, [this](const ServiceRequest& request) { return formReply(request); });
}

ServiceResponse StoreFormService::categoryReply(const ServiceRequest& request, bool games) const
{
    const Broken broken = brokenOf(request);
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
    return ServiceResponse::text(200, broken == Broken::Blank ? "  \t  " : kSearchKeys);
}

ServiceResponse StoreFormService::topicListReply(const ServiceRequest& request) const
{
    const Broken broken = brokenOf(request);
    if (auto reply = commonBrokenReply(broken, Broken::WrongRoot))
        return *reply;
    ns::Array list = topics("http://" + request.host());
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
    std::lock_guard lock(m_lock);
    return m_formPosts;
}

} // namespace localservices
