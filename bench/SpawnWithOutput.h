#pragma once
// Starts a child program of a benchmark with its standard output on a pipe that the caller reads: the
// first word is the program (looked up in PATH unless it holds a "/"), the rest its arguments. The caller
// reads `output` to its end, closes it and reaps `pid`. Main thread.

#include <spawn.h>
#include <string>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace bench {

struct SpawnedChild {
    pid_t pid = 0;
    int output = -1;
    explicit operator bool() const { return pid > 0; }
};

// An empty child (no pid, no pipe) when the program could not be started.
inline SpawnedChild spawnWithOutput(std::vector<std::string> words)
{
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    if (words.empty() || pipe(pipeFds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    SpawnedChild child;
    const int spawned = posix_spawnp(&child.pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return {};
    }
    child.output = pipeFds[0];
    return child;
}

} // namespace bench
