// An X server in memory (Xvfb) for a benchmark's windows, on a display of its own: where a real
// desktop's costs show (the connection, the graphics drivers), which the offscreen platform has
// none of. Ended with the object.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bench {

class OwnDisplay {
public:
    OwnDisplay() {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 3);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const std::vector<std::string> args = {"Xvfb", "-displayfd", "3", "-nolisten",
                                               "tcp",  "-screen",    "0", "1366x768x24"};
        std::vector<char*> argv;
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        const int spawned = posix_spawnp(&server_, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(pipeEnds[1]);
        if (spawned != 0) {
            server_ = 0;
            close(pipeEnds[0]);
            return;
        }
        // The server writes its display's number once it takes connections.
        char digits[16] = {};
        const ssize_t got = read(pipeEnds[0], digits, sizeof digits - 1);
        close(pipeEnds[0]);
        if (got > 0 && digits[0] >= '0' && digits[0] <= '9')
            display_.assign(1, ':').append(std::to_string(std::atoi(digits)));
    }
    ~OwnDisplay() {
        if (server_ > 0) {
            kill(server_, SIGTERM);
            waitpid(server_, nullptr, 0);
        }
    }
    OwnDisplay(const OwnDisplay&) = delete;
    OwnDisplay& operator=(const OwnDisplay&) = delete;

    // ":N", or empty when no server could be started (Xvfb not installed).
    const std::string& display() const { return display_; }

private:
    pid_t server_ = 0;
    std::string display_;
};

} // namespace bench
