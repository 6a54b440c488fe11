// The zelvano-services program: its first line names the address, it serves there, and it ends on SIGTERM.

#include "support/MainLoopFixture.h"

#include "foundation/FileIO.h"

#include <httplib.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

class Program {
public:
    explicit Program(std::vector<std::string> arguments)
    {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        arguments.insert(arguments.begin(), ZELVANO_SERVICES_PROGRAM);
        std::vector<char*> argv;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(pipeEnds[1]);
        m_output = pipeEnds[0];
        fcntl(m_output, F_SETFL, fcntl(m_output, F_GETFL) | O_NONBLOCK);
    }

    ~Program()
    {
        if (m_pid > 0 && !m_exited) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_output >= 0)
            close(m_output);
    }

    bool started() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }

    // Reads what is there without waiting; true once a whole first line has arrived.
    bool hasFirstLine()
    {
        char buffer[256];
        ssize_t count;
        while ((count = read(m_output, buffer, sizeof buffer)) > 0)
            m_text.append(buffer, static_cast<std::size_t>(count));
        return m_text.find('\n') != std::string::npos;
    }
    std::string firstLine() const { return m_text.substr(0, m_text.find('\n')); }

    // True once the program has ended; its exit status is then in status().
    bool hasExited()
    {
        if (!m_exited && waitpid(m_pid, &m_status, WNOHANG) == m_pid)
            m_exited = true;
        return m_exited;
    }
    int status() const { return m_status; }

private:
    pid_t m_pid = -1;
    int m_output = -1;
    std::string m_text;
    bool m_exited = false;
    int m_status = 0;
};

} // namespace

class ProgramTest : public testing_support::MainLoopFixture {
};

TEST_F(ProgramTest, AnnouncesItsAddressServesThereAndEndsOnSIGTERM)
{
    const std::string config = container().scratch() + "/config.json";
    ASSERT_TRUE(ns::writeFileAtomically(config, std::string_view(R"({"player_tab": "yes"})")));
    Program program({"--port", "0", "--config", config});
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(spinUntil([&] { return program.hasFirstLine(); }, "the first line"));

    const std::string prefix = "listening on http://127.0.0.1:";
    const std::string line = program.firstLine();
    ASSERT_TRUE(line.starts_with(prefix)) << line;
    const int port = std::stoi(line.substr(prefix.size()));
    ASSERT_GT(port, 0);

    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(10);
    client.set_read_timeout(10);
    auto reply = client.Get("/analytics/onlineconfig");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->body, R"({"player_tab":"yes"})");

    ASSERT_EQ(kill(program.pid(), SIGTERM), 0);
    ASSERT_TRUE(spinUntil([&] { return program.hasExited(); }, "the program to end"));
    EXPECT_TRUE(WIFEXITED(program.status()));
    EXPECT_EQ(WEXITSTATUS(program.status()), 0);
}

TEST_F(ProgramTest, BadArgumentsEndWithAUsageStatus)
{
    for (const auto& arguments : std::vector<std::vector<std::string>> {
             {"--port"}, {"--port", "x"}, {"--port", "70000"}, {"--frobnicate"}, {"--config"}}) {
        Program program(arguments);
        ASSERT_TRUE(program.started());
        ASSERT_TRUE(spinUntil([&] { return program.hasExited(); }, "the program to refuse its arguments"));
        EXPECT_TRUE(WIFEXITED(program.status()));
        EXPECT_EQ(WEXITSTATUS(program.status()), 2) << arguments.front();
    }
}
