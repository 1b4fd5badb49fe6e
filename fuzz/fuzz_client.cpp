// The client's handling of what its endpoint hands out; see session.h for the checks.
#include "session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RunSession(ERole::Client, data, size);
    return 0;
}
