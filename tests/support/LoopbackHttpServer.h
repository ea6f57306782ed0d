#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The 251 bytes 0 to 250: a body made of them holds line feeds, carriage
// returns and NULs, and no stretch of it repeats at a power of two.
std::string PatternBytes();

// What the server answers for one path.
struct HttpResource {
    std::string path;                    // such as "/map.bsp"
    long long size = 0;                  // length of the body
    std::string content = PatternBytes(); // repeated to make the body
    bool announceSize = true;            // Content-Length in the answers to HEAD and GET
    long long headSize = -1;             // when not -1, the Content-Length of HEAD answers instead
    int headStatus = 0;                  // when not 0, the status of HEAD answers (501: HEAD refused)
    // Validators sent with every answer when not empty; an If-Range that
    // names neither gets the whole body.
    std::string etag;
    std::string lastModified;
    // Answers "Range: bytes=N-" with 206 and the rest of the body (416 when
    // N is not inside it); otherwise every GET gets the whole body.
    bool servesRanges = false;
    // Servers that continue what they should not: a range whatever If-Range
    // names, and 206 answers that carry no validator.
    bool ignoresIfRange = false;
    bool rangesWithoutValidators = false;
    // The body of a GET in these pieces; each after the first is sent only
    // once the client took the one before (PieceTaken). Empty: all at once.
    std::vector<long long> pieces;
    std::string redirectTo; // answer 302 Found with this Location instead
    int status = 200;
    // Servers that fail the client. Requests after the first answeredRequests
    // get no answer: the server holds the connection until the client leaves
    // (or kStallLimitMs pass, so that a client without time limits still
    // ends). -1: every request is answered.
    int answeredRequests = -1;
    // When not 0, the body of a GET goes out one byte per this many ms.
    int trickleMs = 0;
    // When not -1, the connection closes after this many bytes of the body.
    long long closeAfter = -1;

    // The first length bytes of the body.
    std::string Body(long long length = -1) const;
    // The same resource whose body starts at offset of this one's.
    HttpResource From(long long offset) const;
};

// An HTTP/1.1 server on 127.0.0.1, on a port of its own, for tests, the
// demonstration and benchmarks. One thread answers one connection at a time,
// one request per connection; unknown paths get 404.
// How long the server holds a stalled connection at most.
constexpr int kStallLimitMs = 20000;

class LoopbackHttpServer {
public:
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    void Serve(const HttpResource& resource);
    std::string Url(const std::string& path) const;
    // Every request line so far, as "METHOD path".
    std::vector<std::string> Requests() const;
    // The value of the header name in every request so far; "" where absent.
    std::vector<std::string> RequestHeaders(const std::string& name) const;
    // Called by the client when a piece has arrived: releases the next one.
    void PieceTaken();

private:
    void AcceptConnections();
    void Answer(uintptr_t client);
    void SendBody(uintptr_t client, const HttpResource& resource);
    // False when the client leaves first (a download that stopped or
    // refused the answer), the server stops, or 30 seconds pass.
    bool WaitForPiecesTaken(uintptr_t client, int count);
    bool IsStopping() const;
    // Waits until the client sent something (true) or left, the server
    // stops or timeoutMs passed (false).
    bool WaitForClient(uintptr_t client, int timeoutMs) const;
    void Stall(uintptr_t client) const;
    void Trickle(uintptr_t client, const std::string& body, int intervalMs) const;

    uintptr_t mListener;
    int mPort = 0;
    mutable std::mutex mMutex;
    std::condition_variable mPieceTaken;
    std::map<std::string, HttpResource> mResources;
    std::map<std::string, int> mRequestCounts;
    std::vector<std::string> mRequests;
    std::vector<std::string> mRequestHeads;
    int mPiecesTaken = 0;
    bool mStopping = false;
    std::thread mThread;
};

// A loopback port on which nothing listens: connections to it are refused.
int UnusedLoopbackPort();
