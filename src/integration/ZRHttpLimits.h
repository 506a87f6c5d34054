#pragma once

#include <chrono>
#include <cstddef>

// What every connection of the HTTP server is held to, whatever route it asks for.
struct ZRHttpLimits
{
    // The request line and headers, from the connection (or the first byte of a kept one's next
    // request) to the blank line.
    std::chrono::milliseconds HeaderDeadline{5000};
    // The body, from the end of the headers.
    std::chrono::milliseconds BodyDeadline{10000};
    // A kept connection waiting for its next request.
    std::chrono::milliseconds IdleTimeout{30000};
    // Writing one answer.
    std::chrono::milliseconds WriteDeadline{5000};
    int RequestsPerConnection = 1000;
    int ConnectionsPerAddress = 32;
    int Connections = 512;
    std::size_t HeaderBytes = 16 * 1024;
    // Bodies up to this size are read in full before a request thread takes the request.
    std::size_t BodyBytes = 64 * 1024;
};
