// Line by line on the standard streams, for the programs that other programs drive: the long game's automatic
// players and the end-to-end tests' scripted player. Commands arrive on standard input, one a line, and are taken
// without ever waiting; reports go out one a line, flushed at once so that the driver sees them as they happen.
#pragma once

#include <cstdio>
#include <iostream>
#include <mutex>
#include <queue>
#include <string>
#include <thread>

class CCommandLines {
public:
    // Starts reading standard input on a thread of its own; the end of input reads as the command "quit".
    void Start()
    {
        std::thread([this] {
            std::string line;
            while (std::getline(std::cin, line))
                Push(line);
            Push("quit");
        }).detach();
    }

    // The next command, or an empty text when none has come.
    std::string Next()
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (lines_.empty())
            return "";
        std::string line = lines_.front();
        lines_.pop();
        return line;
    }

private:
    void Push(const std::string& line)
    {
        std::lock_guard<std::mutex> hold(lock_);
        lines_.push(line);
    }

    std::mutex lock_;
    std::queue<std::string> lines_;
};

// One line of report on standard output.
inline void Say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}
