#pragma once
// A read-only stdio stream over bytes in memory whose reads fail with EIO
// once `failAt` bytes have been delivered, as a disk with a bad sector does.

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include <stdio.h>

struct FailingSource {
    std::vector<uint8_t> bytes;
    size_t failAt = 0;
    size_t position = 0;
};

inline FILE* OpenFailingStream(FailingSource& source)
{
    cookie_io_functions_t io{};
    io.read = [](void* cookie, char* buffer, size_t size) -> ssize_t {
        auto* s = static_cast<FailingSource*>(cookie);
        if (s->position >= s->failAt) {
            errno = EIO;
            return -1;
        }
        const size_t n = std::min({size, s->failAt - s->position, s->bytes.size() - s->position});
        std::memcpy(buffer, s->bytes.data() + s->position, n);
        s->position += n;
        return ssize_t(n);
    };
    return fopencookie(&source, "rb", io);
}
