// The lossy relay as a program of its own, for the end-to-end tests: a real game joins the relay's port and the
// relay passes everything on to the host's.
//
//   lossy_relay PORT HOST_PORT [DROP]
//
// It says "relay PORT" once it listens, then takes commands on its standard input, one a line: "dark" (nothing
// gets through), "clear" (the air clears), "quit". It ends at the end of its input too.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "support/lossy_relay.h"

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: lossy_relay PORT HOST_PORT [DROP]\n");
        return 2;
    }
    const int port = std::atoi(argv[1]), hostPort = std::atoi(argv[2]);
    const double drop = argc > 3 ? std::atof(argv[3]) : 0.0;
    if (port < 1 || port > 65535 || hostPort < 1 || hostPort > 65535 || drop < 0 || drop > 1) {
        std::fprintf(stderr, "lossy_relay: ports from 1 to 65535 and a share from 0 to 1\n");
        return 2;
    }
    play::CLossyRelay relay(static_cast<unsigned short>(port), static_cast<unsigned short>(hostPort), drop, 1);
    if (!relay.Ok()) {
        std::fprintf(stderr, "lossy_relay: cannot listen on port %d\n", port);
        return 1;
    }
    std::printf("relay %u\n", relay.Port());
    std::fflush(stdout);
    for (std::string line; std::getline(std::cin, line);) {
        if (line == "dark")
            relay.SetDark(true);
        else if (line == "clear")
            relay.SetDark(false);
        else if (line == "quit")
            break;
        else
            continue;
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
    return 0;
}
