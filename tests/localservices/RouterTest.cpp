// The router: exact paths before prefixes, the longest prefix, the method, and failing handlers.

#include "localservices/Router.h"

#include "foundation/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>

using localservices::Router;
using localservices::ServiceRequest;
using localservices::ServiceResponse;

namespace {

Router::Handler answer(std::string name)
{
    // The body names the route and the subpath left after the route's path, so a test sees which
    // route won and what was stripped; exact routes leave the subpath empty.
    return [name](const ServiceRequest& request) { return ServiceResponse::text(200, name + "|" + request.subpath); };
}

} // namespace

TEST(Router, ChoosesTheRouteOfThePath)
{
    Router router;
    // Two overlapping prefixes and an exact path under both, so the longer prefix and the exact
    // path must win over /files/.
    router.addPrefix("GET", "/files/", answer("files"));
    router.addPrefix("GET", "/files/sample/", answer("sample"));
    router.addExact("GET", "/files/sample/exact", answer("exact"));
    router.addExact("POST", "/form", answer("form"));

    struct Case {
        std::string method;
        std::string path;
        int status;
        std::string body;
    };
    // HEAD is served by a GET route, a known path with the wrong method gets 405 rather than 404,
    // and /file is shorter than every route and matches none.
    const std::vector<Case> cases = {
        {"GET", "/files/a.txt", 200, "files|a.txt"},
        {"GET", "/files/sample/1.bin", 200, "sample|1.bin"},
        {"GET", "/files/sample/exact", 200, "exact|"},
        {"HEAD", "/files/sample/1.bin", 200, "sample|1.bin"},
        {"POST", "/form", 200, "form|"},
        {"GET", "/form", 405, "method not allowed\n"},
        {"POST", "/files/a.txt", 405, "method not allowed\n"},
        {"GET", "/nothing", 404, "not found\n"},
        {"GET", "/file", 404, "not found\n"},
    };
    for (const auto& c : cases) {
        ServiceRequest request;
        request.method = c.method;
        request.path = c.path;
        const ServiceResponse response = router.dispatch(request);
        EXPECT_EQ(response.status, c.status) << c.method << " " << c.path;
        EXPECT_EQ(response.body, c.body) << c.method << " " << c.path;
    }
}

TEST(Router, AHandlerThatThrowsAnswers500)
{
    Router router;
    // dispatch catches the handler's exception and answers 500.
    router.addExact("GET", "/boom", [](const ServiceRequest&) -> ServiceResponse { throw std::runtime_error("boom"); });
    // Captures log output from here on, so the exception's text logged during dispatch can be
    // checked.
    ns::LogCapture capture;
    ServiceRequest request;
    // The method is left unset, yet the request reaches the GET route and gets 500 rather than
    // 405.
    request.path = "/boom";
    EXPECT_EQ(router.dispatch(request).status, 500);
    EXPECT_TRUE(capture.contains("boom"));
}

TEST(ServiceRequest, ReadsRepeatedParametersAndHeadersWithoutCase)
{
    ServiceRequest request;
    // fq appears twice with q between its two entries; queryValues keeps their order and
    // queryValue returns the first.
    request.query = {{"fq", "a"}, {"q", "b"}, {"fq", "c"}};
    request.headers = {{"Content-Range", "x"}};
    EXPECT_EQ(request.queryValues("fq"), (std::vector<std::string> {"a", "c"}));
    EXPECT_EQ(request.queryValue("fq"), "a");
    EXPECT_FALSE(request.queryValue("rows").has_value());
    // Header names match without regard to case but only in full; a prefix of a name finds
    // nothing.
    EXPECT_EQ(request.header("content-range"), "x");
    EXPECT_FALSE(request.header("content").has_value());
}
