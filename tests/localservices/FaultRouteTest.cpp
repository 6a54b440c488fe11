// The fault route of the local services: what each kind of reply declares and sends.

#include "localservices/FaultService.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using localservices::FaultService;
using localservices::ServiceResponse;

// Matches the header name exactly, case included, and returns the first match's value; a reply
// that declares no length gives an empty string.
std::string declaredLength(const ServiceResponse& response)
{
    for (const auto& [name, value] : response.headers) {
        if (name == "Content-Length")
            return value;
    }
    return {};
}

TEST(FaultRouteTest, EachKindAnswersAsItsNameSays)
{
    const ServiceResponse healthy = FaultService::reply("healthy/17");
    EXPECT_EQ(healthy.status, 200);
    EXPECT_EQ(healthy.body, FaultService::healthyBody("17"));
    // The body must depend on the number in the path, so the equality just above shows the number
    // was passed through rather than a fixed body being sent.
    EXPECT_NE(FaultService::healthyBody("17"), FaultService::healthyBody("18"));

    const ServiceResponse truncated = FaultService::reply("truncate/3");
    EXPECT_EQ(truncated.status, 200);
    EXPECT_TRUE(truncated.body.empty());
    // The truncated reply declares kTruncatedLength bytes while its body holds none, so the
    // declared length is never met.
    EXPECT_EQ(declaredLength(truncated), std::to_string(FaultService::kTruncatedLength));

    const ServiceResponse trickle = FaultService::reply("trickle/4");
    EXPECT_EQ(trickle.status, 200);
    ASSERT_TRUE(trickle.producer);
    EXPECT_EQ(trickle.streamLength, FaultService::kTrickleLength);
    // Even when the producer is asked for up to 64 KiB from the start, it hands back one byte.
    EXPECT_EQ(trickle.producer(0, 64 * 1024).size(), 1u) << "one byte per call, however much is asked";
}

TEST(FaultRouteTest, OtherPathsAreNotFound)
{
    // Covers an empty subpath, a kind with no number or an empty one, a number with a letter, a
    // ten-digit number, an unknown kind and an extra segment.
    const char* subpaths[] = { "", "healthy", "healthy/", "healthy/x1", "healthy/1234567890", "slow/1", "trickle/1/2" };
    for (const char* subpath : subpaths)
        EXPECT_EQ(FaultService::reply(subpath).status, 404) << subpath;
}

} // namespace
