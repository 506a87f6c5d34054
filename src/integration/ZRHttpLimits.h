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
    // Writing an answer: how long the peer may take no byte at all, counted from the last one
    // it took, so a stream whose reader stalls is dropped, however long it has run.
    std::chrono::milliseconds WriteDeadline{5000};
    int RequestsPerConnection = 1000;
    int ConnectionsPerAddress = 32;
    int Connections = 512;
    // Of Connections, kept for the device addresses: other peers together never take more than
    // the rest, so however many of them hold on, presses still get in.
    int ConnectionsReserved = 128;
    // The kernel's send buffer of a streamed answer (an event stream, say): a reader that stalls
    // fills it soon and meets the write deadline, instead of megabytes of buffer first.
    int StreamSendBuffer = 16 * 1024;
    std::size_t HeaderBytes = 16 * 1024;
    // A request thread takes a request only once its whole body is in; larger bodies are refused.
    std::size_t BodyBytes = 64 * 1024;
};
