// The zelvano-services program: its first line names the address, it serves there, and it ends on SIGTERM.

#include "support/ChildProcess.h"
#include "support/MainLoopFixture.h"

#include "foundation/FileIO.h"

#include <httplib.h>

#include <filesystem>

using testing_support::ChildProcess;

namespace {

// The services program with the arguments.
std::vector<std::string> servicesCommand(std::vector<std::string> arguments)
{
    // The program path goes first, as argv[0], ahead of the caller's arguments.
    arguments.insert(arguments.begin(), ZELVANO_SERVICES_PROGRAM);
    return arguments;
}

} // namespace

class ProgramTest : public testing_support::MainLoopFixture {
};

TEST_F(ProgramTest, AnnouncesItsAddressServesThereAndEndsOnSIGTERM)
{
    // The fixture's scratch folder holds the config and the clips the program is pointed at.
    const std::string config = container().scratch() + "/config.json";
    ASSERT_TRUE(ns::writeFileAtomically(config, std::string_view(R"({"player_tab": "yes"})")));
    const std::string clips = container().scratch() + "/clips";
    std::filesystem::create_directories(clips);
    ASSERT_TRUE(ns::writeFileAtomically(clips + "/film.mp4", std::string_view("a clip")));
    // Port 0 leaves the choice of port to the program; the test learns the port from the first
    // output line.
    ChildProcess program(servicesCommand({"--port", "0", "--config", config, "--clips", clips}));
    ASSERT_TRUE(program.started());
    // Waits for a whole line, because the port is read from it.
    ASSERT_TRUE(spinUntil([&] { return program.output().find('\n') != std::string::npos; }, "the first line"));

    const std::string prefix = "listening on http://127.0.0.1:";
    const std::string line = program.output().substr(0, program.output().find('\n'));
    ASSERT_TRUE(line.starts_with(prefix)) << line;
    // stoi reads the leading digits and stops at the first character that is not one.
    const int port = std::stoi(line.substr(prefix.size()));
    ASSERT_GT(port, 0);

    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(10);
    client.set_read_timeout(10);
    auto reply = client.Get("/analytics/onlineconfig");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    // The body differs in spacing from the file written above, so the program re-serialises the
    // config rather than sending the file's bytes.
    EXPECT_EQ(reply->body, R"({"player_tab":"yes"})");
    auto clip = client.Get("/videos/film.mp4");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->body, "a clip");

    // Sends SIGTERM; an exit status of 0 shows the program ends normally on it.
    program.terminate();
    ASSERT_TRUE(spinUntil([&] { return program.hasExited(); }, "the program to end"));
    EXPECT_EQ(program.exitStatus(), 0);
}

TEST_F(ProgramTest, BadArgumentsEndWithAUsageStatus)
{
    // Each set must end with status 2: a flag missing its value, a port that is not a number or is
    // above 65535, and an unknown flag.
    for (const auto& arguments : std::vector<std::vector<std::string>> {
             {"--port"}, {"--port", "x"}, {"--port", "70000"}, {"--frobnicate"}, {"--config"}, {"--clips"}}) {
        ChildProcess program(servicesCommand(arguments));
        ASSERT_TRUE(program.started());
        ASSERT_TRUE(spinUntil([&] { return program.hasExited(); }, "the program to refuse its arguments"));
        EXPECT_EQ(program.exitStatus(), 2) << arguments.front();
    }
}
