#include "platform/os_random.h"

#include <sys/random.h>

#include <cerrno>
#include <cstddef>
#include <random>

uint64_t OsRandom64()
{
    for (;;) {
        uint64_t value = 0;
        auto* bytes = reinterpret_cast<unsigned char*>(&value);
        size_t got = 0;
        // The kernel's generator is ready once the machine has booted; a signal may cut a read short.
        while (got < sizeof value) {
            const ssize_t n = getrandom(bytes + got, sizeof value - got, 0);
            if (n > 0)
                got += static_cast<size_t>(n);
            else if (n < 0 && errno != EINTR) {
                // A kernel without the call: the standard library's device reads the same generator.
                std::random_device device;
                value = static_cast<uint64_t>(device()) << 32 | device();
                break;
            }
        }
        if (value != 0)
            return value;
    }
}
