/*
 * Serves the app-deals routes. addRoutes binds each method and path to a reply method. Each reply
 * first checks its request, then reads the answer chosen for its kind under m_lock, and then
 * either returns a shared broken reply or builds its JSON from constant tables. Posts are answered
 * first and then recorded with their final status under the same lock. answerControl changes the
 * per-kind answer that later requests read, and postsReply reports the recorded posts.
 */
#include "localservices/AppDealsService.h"

#include "localservices/FormFields.h"

#include "foundation/Format.h"
#include "foundation/JSON.h"

#include <cstdio>

namespace localservices {

namespace {

constexpr const char* kJSONType = "application/json; charset=utf-8";
// Sent through ServiceResponse::content for the html answer, so the client gets a page where it
// expects JSON.
constexpr const char* kBrokenPage = "<html><head><title>502</title></head><body>bad gateway</body></html>\n";
// Not a genre of kGenreIds; categories() puts it first and gives it the sums of the other twenty.
constexpr const char* kAllGenresId = "10000";

// The 20 genres of the app store, in the order of the genre screen.
constexpr int kGenreIds[] = { 6002, 6014, 6016, 6018, 6007, 6012, 6011, 6005, 6017, 6010, 6000, 6008, 6003, 6006,
    6009, 6015, 6013, 6020, 6004, 6001 };

// A formula instead of a table of counts: the three lists differ only in these three numbers.
struct CategoryList {
    const char* name;
    // The offers of genre i: (i * step + offset) % modulus, so that some genres have none.
    int step;
    int offset;
    int modulus;
};
// Each list has a genre with no offers. For "limited", genre 7 gives 7*7+3 = 52, and 52 % 13 = 0.
// For "sales", genre 5 gives 27 % 9 = 0. For "free", genres 7 and 18 give 22 % 11 = 0 and 55 % 11
// = 0.
constexpr CategoryList kCategoryLists[] = { { "limited", 7, 3, 13 }, { "sales", 5, 2, 9 }, { "free", 3, 1, 11 } };

std::string amountText(double amount)
{
    char text[32];
    // Always two decimals, so 120 becomes "120.00" and the client must parse price texts.
    std::snprintf(text, sizeof text, "%.2f", amount);
    return text;
}

// Every other genre gives its id and count as decimal texts, the others as numbers.
ns::Value categoryEntry(std::size_t index, ns::Value id, std::int64_t count, double lessen)
{
    ns::Value entry;
    entry.set("categoryId", std::move(id));
    // An odd index writes the count as text, so a client has to accept both forms for the same
    // key.
    entry.set("count", index % 2 ? ns::Value(std::to_string(count)) : ns::Value(count));
    entry.set("lessenPrice", amountText(lessen));
    return entry;
}

ns::Value categories(const CategoryList& list)
{
    ns::Array entries;
    std::int64_t totalCount = 0;
    double totalLessen = 0;
    for (std::size_t index = 0; index < std::size(kGenreIds); ++index) {
        // Example for "limited": genre 1 (6014) gets (1*7+3) % 13 = 10 offers.
        const std::int64_t count = (static_cast<std::int64_t>(index) * list.step + list.offset) % list.modulus;
        // The per-offer saving cycles through 6, 12, 18 and 24 by index % 4, so genre 1's 10
        // offers save 10*12 = 120.
        const double lessen = static_cast<double>(count) * (6 + static_cast<double>(index % 4) * 6);
        totalCount += count;
        totalLessen += lessen;
        const int id = kGenreIds[index];
        // The id follows the same odd/even rule as the count: genre 0 sends 6002 as a number and
        // genre 1 sends "6014" as text.
        entries.push_back(categoryEntry(index, index % 2 ? ns::Value(std::to_string(id)) : ns::Value(std::int64_t(id)), count, lessen));
    }
    // Inserted after the loop because it needs the totals. Index 1 makes its count a text,
    // matching its text id.
    entries.insert(entries.begin(), categoryEntry(1, ns::Value(std::string(kAllGenresId)), totalCount, totalLessen));
    ns::Value reply;
    reply.set("category", ns::Value(std::move(entries)));
    return reply;
}

ServiceResponse jsonReply(const ns::Value& value)
{
    return ServiceResponse::content(kJSONType, ns::JSON::write(value));
}

// The broken answers every kind gives alike; nothing for Ok and WrongRoot, which the kind makes itself.
std::optional<ServiceResponse> brokenReply(AppDealsService::Answer answer)
{
    // Ok and WrongRoot fall to the default, because their bodies depend on the kind.
    switch (answer) {
    case AppDealsService::Answer::ServerError:
        return ServiceResponse::text(500, "service failed\n");
    case AppDealsService::Answer::HTML:
        return ServiceResponse::content("text/html; charset=utf-8", kBrokenPage);
    case AppDealsService::Answer::Empty:
        // Status comes from content(), so the client sees an answer with an empty body rather than
        // an error status.
        return ServiceResponse::content(ServiceResponse::kPlainTextType, "");
    default:
        return std::nullopt;
    }
}

// The names match the kind values of the testing answer query.
std::optional<AppDealsService::Kind> kindNamed(const std::string& name)
{
    using Kind = AppDealsService::Kind;
    if (name == "categories")
        return Kind::Categories;
    if (name == "follows")
        return Kind::Follows;
    if (name == "unfollow")
        return Kind::Unfollow;
    if (name == "download")
        return Kind::Download;
    if (name == "notice")
        return Kind::Notice;
    return std::nullopt;
}

std::optional<AppDealsService::Answer> answerNamed(const std::string& name)
{
    using Answer = AppDealsService::Answer;
    if (name == "ok")
        return Answer::Ok;
    if (name == "500")
        return Answer::ServerError;
    if (name == "html")
        return Answer::HTML;
    if (name == "wrongroot")
        return Answer::WrongRoot;
    if (name == "empty")
        return Answer::Empty;
    return std::nullopt;
}

// Whether the post's fields are the ones its kind needs.
bool wellFormed(AppDealsService::Kind kind, const FormFields& form)
{
    // A missing field and an empty field both count as not filled.
    const auto filled = [&](const char* name) { return form.text(name).value_or("") != ""; };
    switch (kind) {
    case AppDealsService::Kind::Unfollow:
        // An absent "edit" field compares unequal to "delete", so it fails too.
        return filled("application_id") && filled("udid") && form.text("edit") == "delete";
    case AppDealsService::Kind::Download:
        return filled("application_id");
    case AppDealsService::Kind::Notice: {
        const std::string type = form.text("type").value_or("");
        const std::string value = form.text("value").value_or("");
        return filled("udid") && (type == "recommend" || type == "follow") && (value == "yes" || value == "no");
    }
    // Categories and Follows are never posted, so they never pass.
    default:
        return false;
    }
}

} // namespace

void AppDealsService::addRoutes(Router& router)
{
    router.addPrefix("GET", kCategoriesPrefix, [this](const ServiceRequest& request) { return categoriesReply(request); });
    router.addExact("GET", kFollowsPath, [this](const ServiceRequest& request) { return followsReply(request); });
    // Shares kFollowsPath with the GET above; the router tells them apart only by method.
    router.addExact("POST", kFollowsPath, [this](const ServiceRequest& request) { return postReply(request, Kind::Unfollow); });
    router.addExact("POST", kDownloadsPath, [this](const ServiceRequest& request) { return postReply(request, Kind::Download); });
    router.addExact("POST", kNoticePath, [this](const ServiceRequest& request) { return postReply(request, Kind::Notice); });
    router.addExact("GET", kAnswerPath, [this](const ServiceRequest& request) { return answerControl(request); });
    router.addExact("GET", kPostsPath, [this](const ServiceRequest&) { return postsReply(); });
}

void AppDealsService::setAnswer(Kind kind, Answer answer)
{
    std::lock_guard lock(m_lock);
    // Indexed by the Kind's position in its enum, which needs m_answers to hold one slot per Kind.
    // The value-initialised slots start as Ok, the first enumerator.
    m_answers[static_cast<std::size_t>(kind)] = answer;
}

AppDealsService::Answer AppDealsService::answerFor(Kind kind) const
{
    std::lock_guard lock(m_lock);
    return m_answers[static_cast<std::size_t>(kind)];
}

std::vector<AppDealsService::Post> AppDealsService::posts() const
{
    std::lock_guard lock(m_lock);
    // Returns a copy, so callers read it without holding m_lock.
    return m_posts;
}

ServiceResponse AppDealsService::categoriesReply(const ServiceRequest& request) const
{
    const CategoryList* list = nullptr;
    // Needs an exact match of the text after the prefix, so "limited/" or an unknown name ends up
    // at the 404 below.
    for (const auto& candidate : kCategoryLists)
        if (request.subpath == candidate.name)
            list = &candidate;
    if (!list)
        return ServiceResponse::text(404, "no such list\n");
    // Read only after the list is found: an unknown list answers 404 whatever broken answer is
    // set.
    const Answer answer = answerFor(Kind::Categories);
    if (auto broken = brokenReply(answer))
        return *broken;
    ns::Value reply = categories(*list);
    // The bare array that would sit under "category", without its object.
    if (answer == Answer::WrongRoot)
        return jsonReply(reply["category"]);
    return jsonReply(reply);
}

ServiceResponse AppDealsService::followsReply(const ServiceRequest& request) const
{
    // Checked before the answer, so a missing udid answers 400 even when a broken answer is set.
    if (request.queryValue("udid").value_or("").empty())
        return ServiceResponse::text(400, "udid missing\n");
    const Answer answer = answerFor(Kind::Follows);
    if (auto broken = brokenReply(answer))
        return *broken;
    // The icon addresses point back at the requesting host's image route.
    const std::string host = "http://" + request.host();
    ns::Array applications;
    for (const FollowedApp& app : kFollowedApps) {
        ns::Value entry;
        entry.set("applicationId", app.applicationId);
        entry.set("name", app.name);
        entry.set("iconUrl", host + "/spiderImageServer/appdeals/icons/" + app.applicationId + ".png");
        entry.set("itunesUrl", ns::format(kStoreLinkFormat, app.applicationId));
        entry.set("currentPrice", app.currentPrice);
        entry.set("lastPrice", app.lastPrice);
        entry.set("priceTrend", app.priceTrend);
        applications.push_back(std::move(entry));
    }
    if (answer == Answer::WrongRoot)
        return jsonReply(ns::Value(std::move(applications)));
    ns::Value reply;
    reply.set("applications", ns::Value(std::move(applications)));
    return jsonReply(reply);
}

ServiceResponse AppDealsService::postReply(const ServiceRequest& request, Kind kind)
{
    const FormFields form(request.body);
    const Answer answer = answerFor(kind);
    // The reply for every well-formed post that no later branch replaces (unfollow and notice with
    // Ok).
    ServiceResponse reply = ServiceResponse::text(200, "ok\n");
    // The order matters: a malformed post always answers 400, and only well-formed ones see the
    // chosen broken answer.
    if (!wellFormed(kind, form))
        reply = ServiceResponse::text(400, "form fields missing or wrong\n");
    else if (auto broken = brokenReply(answer))
        reply = *broken;
    else if (answer == Answer::WrongRoot)
        reply = jsonReply(ns::Value(ns::Array {}));
    else if (kind == Kind::Download)
        reply = ServiceResponse::content(ServiceResponse::kPlainTextType, ns::format(kStoreLinkFormat, *form.text("application_id")));
    // Taken only after the reply is built, so that posts with a 400 or a broken answer are
    // recorded too, with the status they got.
    std::lock_guard lock(m_lock);
    m_posts.push_back({ request.path, request.header("Content-Type"), request.header("Accept-Charset"), request.body, reply.status });
    return reply;
}

ServiceResponse AppDealsService::answerControl(const ServiceRequest& request)
{
    const auto kind = kindNamed(request.queryValue("kind").value_or(""));
    const auto answer = answerNamed(request.queryValue("answer").value_or(""));
    // Both names must be known; otherwise nothing changes and the answer is 400.
    if (!kind || !answer)
        return ServiceResponse::text(400, "unknown kind or answer\n");
    // Stays in force for later requests of that kind until it is set again.
    setAnswer(*kind, *answer);
    return ServiceResponse::text(200, "ok\n");
}

ServiceResponse AppDealsService::postsReply() const
{
    ns::Array list;
    // Iterates a copy from posts(), so m_lock is not held while the JSON is built.
    for (const Post& post : posts()) {
        ns::Value entry;
        entry.set("path", post.path);
        // An absent header is written as a default ns::Value instead of an empty text, so tests
        // can tell missing from empty.
        entry.set("contentType", post.contentType ? ns::Value(*post.contentType) : ns::Value());
        entry.set("acceptCharset", post.acceptCharset ? ns::Value(*post.acceptCharset) : ns::Value());
        entry.set("body", post.body);
        entry.set("status", std::int64_t(post.status));
        list.push_back(std::move(entry));
    }
    return jsonReply(ns::Value(std::move(list)));
}

} // namespace localservices
